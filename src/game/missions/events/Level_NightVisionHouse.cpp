/*
 * Sets up and draws a night scene with two people: an assassin on his way east and the victim
 * handed to him when he is made. StoryCast builds both, and the assassin is the one marked as a
 * target. The scene and its two mask layers are drawn with the same origin and size, and the
 * achievement depends on the game clock and on assassin_ being dead.
 */
#include "game/missions/events/Level_NightVisionHouse.h"

#include "game/behaviors/Behavior_Death.h"
#include "game/engine/GameLogic.h"
#include "game/engine/Human.h"
#include "game/engine/ImageManager.h"
#include "game/missions/story/StoryCast.h"
#include "game/records/RecordsManager.h"

namespace qm {
namespace {

StoryMissionInfo houseInfo() {
    return {QM_STORY_RECORD_KEY(nightVisionHouse),
            "NightVisionHouse",
            {"Home sweet home ", "Assassin ",
             "An assassin has been sent to one of our operative's home and is about to get in the action.",
             "Save the person in the house!", "Bingo! ", "Kill him as fast as possible",
             "Kill him before he passes through the gate!"},
            2700,
            5400};
}

constexpr float kSize = 0.4f;

}  // namespace

Level_NightVisionHouse::Level_NightVisionHouse() : form_(houseInfo()) {
    setWind(0);
    setDistance(0);
    // The victim has to come first: the assassin's maker fetches him with above.at(0), which
    // throws if nobody was built before.
    const StoryCastMember cast[] = {
        {.make = [](const auto&) { return Human::talkingAtPosDirSize({0.07f, -0.15f}, Behavior::West, kSize); },
         .deathMode = Behavior_Death::kModeKnees},
        {.make = [](const StoryCastMember::People& above) {
             // The path is level and covers 0.55 units, ending west of the victim, who is placed
             // at x 0.07.
             const Point path[] = {{-0.8f, -0.386f}, {-0.25f, -0.386f}};
             return Human::assassinWalkingPathPathVertsSpeedDirSizeVictim(path, 0.1f, Behavior::East, kSize,
                                                                          above.at(0));
         },
         .groundBlood = false,
         .target = true},
    };
    const auto people = StoryCast::build(*this, cast);
    // These indices follow the order of cast, so they have to change with it.
    victimA_ = people[0];
    assassin_ = people[1];
}

std::vector<std::string> Level_NightVisionHouse::texturesArray() const {
    using IM = ImageManager;
    return StoryMissionForm::textures(
        {StoryMissionForm::kAimTexture, &IM::blood_ground_nightvision, &IM::rocket_explosion, &IM::hurt,
         &IM::windowFrameNightVision, &IM::dying_fallback, &IM::dying_knees, &IM::houseNightVision,
         &IM::houseNightVision_layer01, &IM::houseNightVision_layer02, &IM::talking, &IM::assassin_walking,
         &IM::assassin_shooting, &IM::dying_fallback_assassin});
}

void Level_NightVisionHouse::drawBackGround() {
    StoryMissionForm::drawSceneQuad(&ImageManager::bind_houseNightVision, bg_origin(), bg_size());
}

void Level_NightVisionHouse::drawMasks() {
    // The second layer is drawn over the first, so swapping the calls would change which one
    // covers the other.
    StoryMissionForm::drawSceneQuad(&ImageManager::bind_houseNightVision_layer01, bg_origin(), bg_size());
    StoryMissionForm::drawSceneQuad(&ImageManager::bind_houseNightVision_layer02, bg_origin(), bg_size());
}

float Level_NightVisionHouse::zoom0() { return GameLogic::getGameMode() == 1 ? 1.5f : 1.0f; }

void Level_NightVisionHouse::checkAchievement() {
    // The clock is read when this check runs, not when he fell, and a check at exactly
    // kAchievementBefore pays nothing.
    if (GameLogic::getGameTime() < kAchievementBefore && !assassin_->isAlive()) provideAchievementReward();
    // A paid view is closed after its four seconds, as every mission does.
    StoryMissionForm::dismissAchievementViewAfter(timeOfAchievement_);
}

}  // namespace qm
