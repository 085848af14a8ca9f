/*
 * Builds the theatre scene from a cast table and paints the box itself, so that each person lands
 * between the right layers. The constructor hands the table to StoryCast::build, gets the people
 * back by row and saves their pointers, which drawing, logic and the achievement test then use.
 * During play logic turns the president's death into a result code, and commentForGameResult turns
 * that code into words.
 */
#include "game/missions/story/Level_Osmark.h"

#include "game/behaviors/Behavior_Death.h"
#include "game/behaviors/Behavior_Shooting.h"
#include "game/engine/GameLogic.h"
#include "game/engine/Human.h"
#include "game/engine/ImageManager.h"
#include "game/missions/story/StoryCast.h"
#include "game/records/RecordsManager.h"
#include "platform/Graphics.h"

namespace qm {
namespace {

// The play, the president, the night and the city are our own.
StoryMissionInfo osmarkInfo() {
    return {QM_STORY_RECORD_KEY(osmark),
            "Osmark",
            {"The Gilded Suitor", "Elias T. Brandwyn",
             "March 3, 1871, Carrow City. While Act III, Scene 2 of The Gilded Suitor is performed at the theatre, "
             "history is about to be changed by an actor off the stage.",
             "Save the president!", "You changed History!", "It's all about timing...",
             "Stop the assassin in the box"},
            400,
            800};
}

constexpr int32_t kPresidentStyle = 23, kAssassinStyle = 24, kSpectatorStyle = 25;
// The easier speed is 85 percent of the normal one, so the same walk from x 0.88 to 0.56 takes him
// about 1.18 times as long.
constexpr float kAssassinSpeed = 0.07f, kEasierAssassinSpeed = 0.0595f;
constexpr Color kFrameTint{0.53f, 0.5f, 0.5f, 1};

// The point is captured by value because make is called only after this function has returned,
// when its parameter no longer exists.
StoryCastMember spectatorRow(Point at) {
    return {.make = [at](const auto&) { return Human::standingAtDirSize(at, Behavior::East, 0.6f); },
            .style = kSpectatorStyle,
            .deathMode = Behavior_Death::kModeKnees,
            .wallBlood = false,
            .drawn = false};
}

// Positions in the constructor's cast array, in the same order: kPresident is 0 and kAssassin is
// 1. Moving a row without moving its name here would hand the wrong person to the assassin's
// shooting and to the members.
enum Row : size_t { kPresident, kAssassin, kSpectatorA, kSpectatorB, kSpectatorC };

}  // namespace

Level_Osmark::Level_Osmark() : form_(osmarkInfo()) {
    setWind(0);
    setDistance(0);
    // Read once, while the level is built: it picks the walking speed and also widens the
    // assassin's growTarget from 1.2 to 1.8.
    const bool easier = StoryMissionForm::easierLevels();
    const float speed = easier ? kEasierAssassinSpeed : kAssassinSpeed;
    const StoryCastMember cast[] = {
        {.make = [](const auto&) { return Human::standingAtDirSize({0.2f, 0.14f}, Behavior::East, 0.6f); },
         .style = kPresidentStyle,
         .deathMode = Behavior_Death::kModeFallback,
         .wallBlood = false,
         .drawn = false},
        // He creeps in, then fires at the president until the third shot kills him.
        {.make = [speed](const auto&) {
             return Human::walkingFromToSpeedDirSize({0.88f, 0.2f}, {0.56f, 0.2f}, speed, Behavior::West, 0.4f);
         },
         .style = kAssassinStyle,
         .deathMode = Behavior_Death::kModeFallback,
         .wallBlood = true,
         .growTarget = easier ? 1.2f * 1.5f : 1.2f,
         .loopTail = [](const StoryCastMember::People& above) -> BehaviorList {
             return {Behavior_Shooting::atDirSizeVictimNShotsToKill(Behavior::East, 0.4f, above.at(kPresident), 3)};
         },
         .target = true,
         .drawn = false},
        spectatorRow({0.14f, -0.698f}),
        spectatorRow({0.28f, -0.693f}),
        spectatorRow({0.42f, -0.689f}),
    };
    const auto people = StoryCast::build(*this, cast);
    // These pointers are used without a null test in drawing, logic and the achievement check, so
    // they must be filled before the constructor ends.
    vitima_ = people[kPresident];
    assassino_ = people[kAssassin];
    spectators_ = {people[kSpectatorA], people[kSpectatorB], people[kSpectatorC]};
}

std::vector<std::string> Level_Osmark::texturesArray() const {
    using IM = ImageManager;
    return StoryMissionForm::textures(
        {&IM::osmark_layer0, &IM::osmark_layer1, &IM::osmark_layer2, &IM::osmark_layer3, &IM::osmark_layer4,
         StoryMissionForm::kAimTexture, &IM::blood_ground, &IM::rocket_explosion, &IM::hurt, &IM::windowFrame,
         &IM::dying_fallback, &IM::walking, &IM::standing, &IM::running_desperate, &IM::standing_osmark,
         &IM::dying_knees_osmark, &IM::dying_fallback_osmark, &IM::standing, &IM::shooting_osmark_killer,
         &IM::standing_osmark_spectator, &IM::dying_knees_osmark_spectator});
}

void Level_Osmark::drawBackGround() {
    // Origin and size are read once and shared by the five layers, which keeps them lined up with
    // each other.
    const Point o = bg_origin();
    const float s = bg_size();
    StoryMissionForm::drawSceneQuad(&ImageManager::bind_osmark_layer0, o, s);
    // The cast rows set drawn to false because the people are painted here by hand. The assassin
    // goes in right after layer 0, so layers 1 and 2 can cover him while he creeps in; the
    // president and the spectators come after those layers.
    assassino_->draw();
    StoryMissionForm::drawSceneQuad(&ImageManager::bind_osmark_layer1, o, s);
    StoryMissionForm::drawSceneQuad(&ImageManager::bind_osmark_layer2, o, s);
    vitima_->draw();
    for (const auto& spectator : spectators_) spectator->draw();
    // Layer 4 is painted before layer 3 on purpose of the stacking: swapping the two calls would
    // change which one lies on top.
    StoryMissionForm::drawSceneQuad(&ImageManager::bind_osmark_layer4, o, s);
    StoryMissionForm::drawSceneQuad(&ImageManager::bind_osmark_layer3, o, s);
}

void Level_Osmark::drawWindowFrame() { drawWindowFrameTinted(kFrameTint); }

float Level_Osmark::zoom0() { return GameLogic::getGameMode() == 1 ? 1.5f : 1.0f; }

// Before the engine's own tests: his death by the assassin is this mission's loss.
void Level_Osmark::logic(double) {
    // The test repeats on each call and sets the same code again for as long as he is dead.
    if (!vitima_->isAlive()) setGameResult(kResultPresidentKilled);
}

Text Level_Osmark::commentForGameResult(int32_t code) {
    switch (code) {
        case 1: return winComment();
        case 8: return "You killed an innocent!";
        case kResultPresidentKilled: return "The president was killed!";
        // A code without words of its own yields no text at all, not an empty string.
        default: return std::nullopt;
    }
}

void Level_Osmark::checkAchievement() {
    // His walk ends at x 0.56, just beyond the limit of 0.55, so a kill at the end of it still
    // counts. Moving the end of the walk to 0.55 or less would take the reward away from late
    // kills.
    if (!assassino_->isAlive() && assassino_->pos().x > kAchievementX) provideAchievementReward();
    StoryMissionForm::dismissAchievementViewAfter(timeOfAchievement_);
}

}  // namespace qm
