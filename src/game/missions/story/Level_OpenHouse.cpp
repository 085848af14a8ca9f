/*
 * Puts an outlaw on a rooftop among four bystanders and turns his crossing into a race against the
 * player. The constructor keeps the target in businessman_, and logic watches his position to end
 * the mission with result 15 when he gets across. That code then comes back through
 * commentForGameResult, which picks the words for the end of the mission. The parapet is drawn
 * separately as a mask from the scene's layer texture.
 */
#include "game/missions/story/Level_OpenHouse.h"

#include "game/behaviors/Behavior_Death.h"
#include "game/engine/GameLogic.h"
#include "game/engine/Human.h"
#include "game/engine/ImageManager.h"
#include "game/missions/story/StoryCast.h"
#include "game/missions/story/StoryRules.h"
#include "game/records/RecordsManager.h"

namespace qm {
namespace {

StoryMissionInfo openHouseInfo() {
    return {QM_STORY_RECORD_KEY(openHouse),
            "OpenHouse",
            {"Dusty Old West", "Patrick Party",
             "The most wanted western outlaw was spotted on a rooftop. Take him down.", "Kill the cowboy.",
             "Well done!", "Look for a cowboy!", "Kill him in less than 3 seconds"},
            530,
            1060};
}

// kFarSide must stay beyond kEscapeX, which is -0.1: the outlaw's walk and his run both end at
// kFarSide, and short of the line he could never escape.
constexpr float kRoofY = 0.62f, kSize = 0.2f, kFarSide = 0.15f;
constexpr int32_t kCowboyStyle = 6;
constexpr int32_t E = Behavior::East, W = Behavior::West;

}  // namespace

Level_OpenHouse::Level_OpenHouse() : form_(openHouseInfo()) {
    setWind(0);
    setDistance(0);
    const int32_t fallback = Behavior_Death::kModeFallback;
    // The outlaw has to be the first row, since element 0 of the result becomes businessman_. He
    // is also the one row marked as target and the one with a style of his own.
    const StoryCastMember cast[] = {
        {.make = [](const auto&) {
             return Human::walking_RunningDesperateFromToToSpeedRunSpeedDirRunDirSize(
                 {-1.4f, kRoofY}, {kFarSide, kRoofY}, {kFarSide, kRoofY}, 0.18f, 0.75f, E, E, kSize);
         },
         .style = kCowboyStyle,
         .deathMode = fallback,
         .groundBlood = false,
         .growTarget = StoryMissionForm::easierLevels() ? 1.7f : 1.0f,
         .target = true},
        {.make = [](const auto&) {
             return Human::standingWalkingStandingWalking_RunningDesperateFromToTo2DirSpeedRunSpeedRunDirSize(
                 {-0.85f, kRoofY}, {-0.3f, kRoofY}, {kFarSide, kRoofY}, W, 0.11f, 0.6f, E, kSize);
         },
         .deathMode = fallback},
        {.make = [](const auto&) {
             return Human::standingWalkingStandingWalking_RunningDesperateFromToTo2DirSpeedRunSpeedRunDirSize(
                 {-0.6f, kRoofY}, {-1.4f, kRoofY}, {kFarSide, kRoofY}, E, 0.18f, 0.7f, E, kSize);
         },
         .deathMode = fallback},
        {.make = [](const auto&) {
             return Human::talking_RunningDesperateFromToSpeedDirRunDirSize({-1.1f, kRoofY}, {-1.4f, kRoofY}, 0.8f, E,
                                                                            E, kSize);
         },
         .deathMode = fallback},
        {.make = [](const auto&) {
             return Human::talking_RunningDesperateFromToSpeedDirRunDirSize({-1.0f, kRoofY}, {-1.4f, kRoofY}, 0.7f, W,
                                                                            E, kSize);
         },
         .deathMode = fallback},
    };
    // The returned list is a temporary, so the pointer is copied out of it here. The four others
    // get no member because no method of the level needs them by name.
    businessman_ = StoryCast::build(*this, cast)[0];
}

std::vector<std::string> Level_OpenHouse::texturesArray() const {
    using IM = ImageManager;
    // drawBackGround binds heliport and drawMasks binds heliport_layers, so both are listed. The
    // country sheets serve the outlaw's style, the plain ones the bystanders.
    return StoryMissionForm::textures(
        {&IM::heliport, &IM::heliport_layers, StoryMissionForm::kAimTexture, &IM::blood_ground, &IM::rocket_explosion,
         &IM::hurt, &IM::windowFrame, &IM::dying_fallback, &IM::walking, &IM::running_desperate,
         &IM::running_desperate_back, &IM::standing, &IM::talking, &IM::walking_country, &IM::standing_country,
         &IM::running_desperate_country, &IM::dying_fallback_country});
}

void Level_OpenHouse::drawBackGround() {
    StoryMissionForm::drawSceneQuad(&ImageManager::bind_heliport, bg_origin(), bg_size());
}

// The parapet in front of the rooftop.
void Level_OpenHouse::drawMasks() {
    StoryMissionForm::drawSceneRegion(&ImageManager::bind_heliport_layers, "tc_heliport_layers_01", {0, 0.758f},
                                      0.57f);
}

void Level_OpenHouse::logic(double) {
    // Both conditions must hold. If he is alarmed early and stands at x = 0.15 after four seconds,
    // nothing happens yet; the loss comes on the first call after five. At six seconds and x =
    // -0.5 the player still has time.
    if (GameLogic::getGameTime() > kEscapeAfter && StoryRules::targetX(businessman_) >= kEscapeX) setGameResult(15);
}

Text Level_OpenHouse::commentForGameResult(int32_t code) {
    if (code == 1) return winComment();
    // An empty result leaves the wording to the engine. Other losses, among them the 15 set by
    // logic, fall through to the warning below.
    if (code == 8) return std::nullopt;
    return "Don't let him escape!";
}

void Level_OpenHouse::checkAchievement() {
    // The three seconds are over before logic can report an escape, which takes more than five.
    if (StoryRules::wonWithin(*this, kAchievementWithin)) provideAchievementReward();
    StoryMissionForm::dismissAchievementViewAfter(timeOfAchievement_);
}

}  // namespace qm
