/*
 * Sends a bunny across a park while two hunters wait, run out and shoot at it, with a tree between
 * them and the player. The bunny is built first because both hunters take it as their victim.
 * logic follows the hunters' positions, hides the second one when he runs back behind the tree,
 * and latches whether each has left cover; checkAchievement reads those latches. draw replaces the
 * usual list-driven order so that the tree falls between hunters and bunny.
 */
#include "game/missions/events/Level_EasterHunters.h"

#include <typeinfo>

#include "game/behaviors/Behavior_Death.h"
#include "game/behaviors/Behavior_Running_Desperate_Back_AK47.h"
#include "game/engine/Aim.h"
#include "game/engine/GameLogic.h"
#include "game/engine/Human.h"
#include "game/engine/ImageManager.h"
#include "game/missions/story/StoryCast.h"
#include "game/records/RecordsManager.h"

namespace qm {
namespace {

using IM = ImageManager;
constexpr int32_t kStyleBunny = 41, kStyleHunter = 1;
constexpr float kHunterY = -0.68f, kHunterSize = 0.38f;

StoryMissionInfo huntersInfo() {
    return {QM_STORY_RECORD_KEY(easterHunters),
            "EasterHunters",
            {"Bunny Hunters", "2 hunters",
             "Let's see if we can find Easter Bunny in the park today... but wait, there are some suspicious guys "
             "looking for him too...",
             "Save Easter Bunny!", "Safe and sound... Happy Easter!!", "Hunters use to hide behind trees...",
             "Kill the hunters before they run"},
            150,
            300};
}

// above[0] is the bunny, so its row must stay first in the cast. The first duration is 2.0 for one
// hunter and 4.0 for the other, followed by a shared 5.0, which puts the second hunter 2.0 behind
// the first.
StoryCastMember hunter(float x, double stands, int32_t phoneDir, float runTo, float speed) {
    return {.make = [=](const StoryCastMember::People& above) {
                return Human::
                    standingCellPhoneRunningDesperateBackShootingAK47RunningBackStandingDurCellDurDirCellToSpeedDirSizeVictimNShotsToKill(
                        {x, kHunterY}, stands, 5.0, phoneDir, {runTo, kHunterY}, speed, Behavior::East, kHunterSize,
                        above[0], 2);
            },
            .style = kStyleHunter,
            .deathMode = Behavior_Death::kModeFallback,
            .wallBlood = false,
            .groundBlood = true,
            .blockReaction = true,
            .target = true};
}

}  // namespace

Level_EasterHunters::Level_EasterHunters() : form_(huntersInfo()) {
    setWind(0);
    setDistance(0);
    const StoryCastMember cast[] = {
        {.make = [](const auto&) {
             // Hops: the walk scales a bunny's speed frame by frame.
             return Human::walkingFromToSpeedDirSize({-1.7f, -0.92f}, {3.0f, -0.72f}, 0.3f, Behavior::East, 0.44f);
         },
         .style = kStyleBunny,
         .deathMode = Behavior_Death::kModeFallback,
         .wallBlood = false,
         .groundBlood = true,
         .growTarget = 2.0f},
        hunter(-0.536f, 2.0, Behavior::West, 0.4f, 0.55f),
        hunter(-0.616f, 4.0, Behavior::East, 0.26f, 0.52f),
    };
    const auto people = StoryCast::build(*this, cast);
    bunny_ = people[0];
    hunterA_ = people[1];
    hunterB_ = people[2];
    // The hunters act and are listed first.
    charactersList_ = {hunterA_, hunterB_, bunny_};
    // These assignments replace the lists' earlier contents, so a person added to the cast must be
    // added here by hand, and to draw() as well.
    killList_ = {hunterA_, hunterB_};
    drawList_ = {hunterA_, hunterB_, bunny_};
}

void Level_EasterHunters::modifyAim() {
    if (auto aim = GameLogic::getAim()) aim->setIsSilenced(true);
}

std::vector<std::string> Level_EasterHunters::texturesArray() const {
    return StoryMissionForm::textures(
        {&IM::park, &IM::park_back, &IM::park_tree, StoryMissionForm::kAimTexture, &IM::blood_ground,
         &IM::rocket_explosion, &IM::hurt, &IM::windowFrame, &IM::dying_fallback, &IM::standing, &IM::walking,
         &IM::running_desperate, &IM::running_desperate_back, &IM::standing_cellphone, &IM::dying_fallback_cellphone,
         &IM::running_desperate_back_ak47, &IM::shooting_ak47, &IM::dying_fallback_ak47, &IM::standing_ak47,
         &IM::walking_coelho, &IM::dying_coelho});
}

float Level_EasterHunters::zoom0() { return GameLogic::getGameMode() == 1 ? 1.4f : 1.0f; }

void Level_EasterHunters::logic(double) {
    const Behavior* now = hunterB_->curBehavior().get();
    // typeid compares the exact dynamic type, so a subclass would not match. The null test comes
    // first because typeid on a dereferenced null pointer throws.
    const bool runsBack = now && typeid(*now) == typeid(Behavior_Running_Desperate_Back_AK47);
    // Set on each call, so he reappears once either condition ends. Waiting at -0.616 he is
    // already west of the limit, but the behaviour test keeps him visible there.
    hunterB_->setInvisible(runsBack && hunterB_->pos().x < kBehindTreeX);
    // The flags are never cleared, since a hunter who ran out may come back west. The starting
    // points, -0.536 and -0.616, both lie west of -0.53; the first has just 0.006 to spare.
    if (!hunterAstartedRunning_ && hunterA_->pos().x > kStartedRunningX) hunterAstartedRunning_ = true;
    if (!hunterBstartedRunning_ && hunterB_->pos().x > kStartedRunningX) hunterBstartedRunning_ = true;
}

void Level_EasterHunters::checkAchievement() {
    // Both hunters must be dead with neither flag set, so a single one crossing the line forfeits
    // the reward for good.
    if (!hunterA_->isAlive() && !hunterB_->isAlive() && !hunterAstartedRunning_ && !hunterBstartedRunning_)
        provideAchievementReward();
    StoryMissionForm::dismissAchievementViewAfter(timeOfAchievement_);
}

// The call order is the depth order: hunters, tree, bunny, then the frame and the aim over them.
// Moving drawMasks would put the tree in front of the bunny or behind the hunters.
void Level_EasterHunters::draw() {
    drawBackGround();
    hunterA_->draw();
    hunterB_->draw();
    drawMasks();
    bunny_->draw();
    drawWindowFrame();
    if (auto aim = GameLogic::getAim()) aim->drawAtLevel();
    drawPlayerDeath();
    drawWindDistanceHelper();
}

void Level_EasterHunters::drawBackGround() {
    StoryMissionForm::drawSceneQuad(&IM::bind_park, bg_origin(), bg_size());
    StoryMissionForm::drawSceneQuad(&IM::bind_park_back, bg_origin(), bg_size());
}

void Level_EasterHunters::drawMasks() {
    // The tree's position is a fixed scene point that belongs with the hunters' starting x and
    // kBehindTreeX; moving it alone would leave the second hunter vanishing in the open.
    StoryMissionForm::drawSceneQuad(&IM::bind_park_tree, {-0.8f, 0.4f}, 0.8f * bg_size());
}

}  // namespace qm
