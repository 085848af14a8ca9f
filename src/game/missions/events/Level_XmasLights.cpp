/*
 * Runs a mission with two targets who walk along a street, stop, and put out the lights if at
 * least one of them is still alive shortly afterwards. The constructor builds the two targets and
 * two passers-by from one cast list and keeps them in fixed order. Each logic call watches for
 * both targets standing at once, records that moment, and later clears lightsAreOn_ and sets the
 * losing result. Both drawing passes read the same flag, so background and trees change together.
 * The achievement depends on where the targets are once the mission is won.
 */
#include "game/missions/events/Level_XmasLights.h"

#include <typeinfo>

#include "game/behaviors/Behavior_Death.h"
#include "game/behaviors/Behavior_Standing.h"
#include "game/engine/GameLogic.h"
#include "game/engine/Human.h"
#include "game/engine/ImageManager.h"
#include "game/missions/story/StoryCast.h"
#include "game/records/RecordsManager.h"
#include "game/support/SoundManager.h"
#include "platform/Graphics.h"
#include "platform/Platform.h"

namespace qm {
namespace {

using IM = ImageManager;
// The trees and their two light layers share this centre instead of bg_origin(), so the lights
// stay aligned with the branches.
constexpr Point kTrees{-0.1f, -0.05f};
constexpr float kStreetY = -0.9f;

StoryMissionInfo lightsInfo() {
    return {QM_STORY_RECORD_KEY(xmasLights),
            "XmasLights",
            {"Twinkle lights", "2 criminals",
             "Christmas lights leave the roads much more beautiful and pleasant, right? Well, not for a criminal "
             "trying to go unnoticed...",
             "Kill the duo trying to turn off the lights.", "They won't celebrate this Christmas...",
             "Look for a suspicious duo...", "Accomplish mission killing one behind a tree"},
            150,
            300};
}

// typeid matches the exact class, so a behavior derived from Behavior_Standing would not count. A
// person without a current behavior counts as not standing.
bool standsStill(const std::shared_ptr<Human>& person) {
    const Behavior* now = person->curBehavior().get();
    return now && typeid(*now) == typeid(Behavior_Standing);
}

void setColor(Color c) {
    if (Graphics* g = Platform::shared().graphics.get()) g->setColor(c);
}

}  // namespace

Level_XmasLights::Level_XmasLights() : form_(lightsInfo()) {
    setWind(0);
    setDistance(0);
    const bool easier = StoryMissionForm::easierLevels();
    // The easier groups' criminals run off more slowly when frightened.
    const double k = easier ? double(0.9f) : 1.0;
    constexpr int32_t E = Behavior::East, W = Behavior::West;
    auto criminal = [](auto make) {
        return StoryCastMember{.make = make,
                               .deathMode = Behavior_Death::kModeFallback,
                               .wallBlood = false,
                               .groundBlood = false,
                               .target = true};
    };
    // In the easier groups the passers-by neither act nor are drawn, but they are still in the
    // cast list. That keeps the list at the same four entries for every difficulty.
    auto passerBy = [easier](auto make) {
        return StoryCastMember{.make = make,
                               .deathMode = Behavior_Death::kModeFallback,
                               .wallBlood = false,
                               .groundBlood = false,
                               .acts = !easier,
                               .drawn = !easier};
    };
    // The order matters: the results are picked by index below, with the two targets first.
    // Inserting an entry in front would shift every person after it.
    const StoryCastMember cast[] = {
        criminal([k](const auto&) {
            // The easier factor touches the running speed alone: 0.75 becomes 0.675 here, and 0.9
            // becomes 0.81 for the second target, while the walking speeds stay as they are. Start
            // points, stops and walking speeds must keep the two pauses of 2.5 overlapping,
            // because logic needs to see both targets standing in the same call.
            return Human::walkingStandingWalking_RunningDesperateFromToDurTo2RunToSpeedRunSpeedDirDir2DirStandingRunDirSize(
                {-0.7f, kStreetY}, {1.09f, kStreetY}, 2.5, {10, kStreetY}, {-10, kStreetY}, 0.21f, float(0.75 * k), E,
                E, E, W, 0.56f);
        }),
        criminal([k](const auto&) {
            return Human::walkingStandingWalking_RunningDesperateFromToDurTo2RunToSpeedRunSpeedDirDir2DirStandingRunDirSize(
                {-0.4f, kStreetY}, {1.16f, kStreetY}, 2.5, {10, kStreetY}, {10, kStreetY}, 0.19f, float(0.9 * k), E, E,
                W, E, 0.56f);
        }),
        passerBy([](const auto&) {
            return Human::walking_RunningDesperateFromToToSpeedRunSpeedDirRunDirSize(
                {0.4f, kStreetY}, {-10, kStreetY}, {-10, kStreetY}, 0.2f, 0.85f, W, W, 0.56f);
        }),
        passerBy([](const auto&) {
            return Human::walking_RunningDesperateFromToToSpeedRunSpeedDirRunDirSize(
                {-1.4f, kStreetY}, {10, kStreetY}, {10, kStreetY}, 0.2f, 0.9f, E, E, 0.56f);
        }),
    };
    const auto people = StoryCast::build(*this, cast);
    humanA_ = people[0];
    humanB_ = people[1];
    humanD_ = people[2];
    humanE_ = people[3];
}

std::vector<std::string> Level_XmasLights::texturesArray() const {
    // Both the lit and the dark background are listed, since the scene can switch from one to the
    // other during play.
    return StoryMissionForm::textures(
        {&IM::xmasLights_bg, &IM::xmasLights_bgDark, &IM::xmasLights_poste, &IM::xmasLights_stars,
         &IM::xmasLights_trees, &IM::xmasLights_lightTree, &IM::xmasLights_lightYellow, StoryMissionForm::kAimTexture,
         &IM::blood_ground, &IM::rocket_explosion, &IM::hurt, &IM::windowFrame, &IM::talking, &IM::standing,
         &IM::walking, &IM::running_desperate, &IM::running_desperate_back, &IM::dying_fallback, &IM::dying_knees});
}

float Level_XmasLights::zoom0() { return GameLogic::getGameMode() == 1 ? 1.2f : 1.0f; }

void Level_XmasLights::drawBackGround() {
    const double t = GameLogic::getGameTime();
    // The stars belong to the lit picture and vanish with it. The post is drawn in either state,
    // around its own fixed centre.
    if (lightsAreOn_) {
        StoryMissionForm::drawSceneQuad(&IM::bind_xmasLights_bg, bg_origin(), bg_size());
        kStars.draw(&IM::bind_xmasLights_stars, bg_origin(), bg_size(), t);
    } else {
        StoryMissionForm::drawSceneQuad(&IM::bind_xmasLights_bgDark, bg_origin(), bg_size());
    }
    // The post stands behind the people.
    StoryMissionForm::drawSceneQuad(&IM::bind_xmasLights_poste, {-0.3f, 0.07f}, bg_size());
}

void Level_XmasLights::drawMasks() {
    const double t = GameLogic::getGameTime();
    if (lightsAreOn_) {
        StoryMissionForm::drawSceneQuad(&IM::bind_xmasLights_trees, kTrees, bg_size());
        kTreeLights.draw(&IM::bind_xmasLights_lightTree, kTrees, bg_size(), t);
        kYellowLights.draw(&IM::bind_xmasLights_lightYellow, kTrees, bg_size(), t);
    } else {
        // In the dark the trees are silhouettes.
        setColor({0, 0, 0, 1});
        StoryMissionForm::drawSceneQuad(&IM::bind_xmasLights_trees, kTrees, bg_size());
        // The colour stays set for later draws, so without this return to white whatever follows
        // would come out black too.
        setColor({1, 1, 1, 1});
    }
}

void Level_XmasLights::logic(double) {
    const double t = GameLogic::getGameTime();
    // This latches on the first call that finds both standing and is not undone if one of them
    // moves or dies afterwards.
    if (!justStopped_ && standsStill(humanA_) && standsStill(humanB_)) {
        justStopped_ = true;
        timeJustStopped_ = float(t);
    }
    // If both stopped at 9.0, the lights go out on the first call after 9.7. One survivor is
    // enough, whereas killing both before then keeps the lights on. Testing lightsAreOn_ makes the
    // sound and the result happen once.
    if (justStopped_ && t > double(timeJustStopped_) + kSwitchOffAfter && lightsAreOn_ &&
        (humanA_->isAlive() || humanB_->isAlive())) {
        lightsAreOn_ = false;
        SoundManager::playSoundFileFormatInLoop("lights_off", "wav", false);
        setGameResult(14);
    }
}

bool Level_XmasLights::timeHasElapsed() {
    // One target leaving is enough. The passers-by are not consulted, so they may walk out of the
    // picture freely.
    return GameLogic::getGameTime() > kLeavesAfter && (isOutOfBounds(humanA_) || isOutOfBounds(humanB_));
}

bool Level_XmasLights::isBehindTree(float x) {
    // The ends are excluded. The first target starts at -0.7f, which widens to just above -0.7 and
    // so lies outside the left band. Walking east he meets the right band (0.3 to 0.75), and the
    // left one lies on his run west.
    return (double(x) > -1.2 && double(x) < -0.7) || (double(x) > 0.3 && x < 0.75f);
}

void Level_XmasLights::checkAchievement() {
    // Positions are read when this check runs, and either target being in a band will do.
    if (myResult == 1 && (isBehindTree(humanA_->pos().x) || isBehindTree(humanB_->pos().x))) provideAchievementReward();
    StoryMissionForm::dismissAchievementViewAfter(timeOfAchievement_);
}

}  // namespace qm
