/*
 * Sets up a windy bank scene where eleven passers-by get in the way of one pacing robber. Small
 * helpers produce the rows for the crowd, the constructor orders them from the back of the scene
 * to the front, and StoryCast::build turns them into people. Of these the level keeps just the
 * robber's pointer: the aiming marker and the escape check both work on criminal_, while the
 * achievement check counts the dead in the level's draw list.
 */
#include "game/missions/story/Level_Obstruction.h"

#include "game/behaviors/Behavior_Death.h"
#include "game/engine/GameLogic.h"
#include "game/engine/Human.h"
#include "game/engine/ImageManager.h"
#include "game/missions/story/StoryAids.h"
#include "game/missions/story/StoryCast.h"
#include "game/missions/story/StoryRules.h"
#include "game/records/RecordsManager.h"

namespace qm {
namespace {

StoryMissionInfo obstructionInfo() {
    // The pairs that close the texts are chosen by result code through commentFor: 1 is the win,
    // 15 the robber's escape.
    return {QM_STORY_RECORD_KEY(obstruction),
            "Obstruction",
            {"Can you see me?",
             "Robin Ye",
             "We have found out this guy's gang next target is our city Bank.",
             "He'll probably be fooling around the City Bank entrance. Make him learn how to die.",
             "This town is getting dangerous...",
             "Take wind into account!",
             "Fail mission killing 3 people",
             {{1, "This town is getting dangerous..."}, {15, "You let the robber run away!"}}},
            850,
            1700};
}

constexpr int32_t kSunglassesStyle = 13;
constexpr float kNearSize = 2.0f;
constexpr int32_t E = Behavior::East, W = Behavior::West;

// Makes the row of someone who stands until alarmed. The lambda must capture by value: it is
// stored in the returned row and runs later, when these parameters are gone. The factory wants
// runTo and runSpeed before dir, so the arguments are reordered inside.
StoryCastMember bystander(Point at, int32_t dir, Point runTo, float runSpeed, int32_t runDir, float size) {
    return {.make = [=](const auto&) {
                return Human::standing_RunningDesperateFromToSpeedDirRunDirSize(at, runTo, runSpeed, dir, runDir,
                                                                               size);
            },
            .deathMode = Behavior_Death::kModeFallback};
}

// Here speed comes before runTo, in the factory after it. The first near walker shows the effect:
// he goes from x = 1.95 to -1.95 facing west at 0.35 and, once alarmed, turns and runs east
// towards x = 15 at speed 2.
StoryCastMember walker(Point from, Point to, float speed, Point runTo, float runSpeed, int32_t dir, int32_t runDir,
                       float size) {
    return {.make = [=](const auto&) {
                return Human::walking_RunningDesperateFromToToSpeedRunSpeedDirRunDirSize(from, to, runTo, speed,
                                                                                        runSpeed, dir, runDir, size);
            },
            .deathMode = Behavior_Death::kModeFallback,
            .groundBlood = false};
}

StoryCastMember nearBystander(Point at, int32_t dir, Point runTo, int32_t runDir) {
    // The 2 is the run speed, fast to suit the large size. The row is changed after bystander
    // returns because that helper leaves groundBlood at its default.
    StoryCastMember row = bystander(at, dir, runTo, 2, runDir, kNearSize);
    row.groundBlood = false;
    return row;
}

}  // namespace

Level_Obstruction::Level_Obstruction() : form_(obstructionInfo()) {
    setWind(15);
    setDistance(0);
    // The phase has to be set before cast is initialised, because the array takes a copy of
    // nearest; a later change would not reach the person built from it.
    StoryCastMember nearest = nearBystander({-0.05f, -1}, W, {-15, -1}, W);
    nearest.drawPhase = 1.0;
    // The robber first, five people at the bank, then the six near the camera, drawn last.
    const StoryCastMember cast[] = {
        {.make = [](const auto&) {
             return Human::standingWalkingStandingWalking_RunningDesperateFromToTo2DirSpeedRunSpeedRunDirSize(
                 {-0.55f, -0.5f}, {0.22f, -0.5f}, {10, -0.5f}, W, 0.2f, 0.75f, E, 0.36f);
         },
         .style = kSunglassesStyle,
         .deathMode = Behavior_Death::kModeFallback,
         .growTarget = 1.1f,
         .target = true},
        bystander({-0.7f, -0.5f}, E, {10, -0.7f}, 0.75f, E, 0.36f),
        bystander({1.05f, -0.5f}, E, {-10, -0.7f}, 0.75f, W, 0.36f),
        bystander({0.75f, -0.4f}, E, {-10, -0.6f}, 0.75f, W, 0.36f),
        walker({-1.95f, -0.5f}, {10, -0.5f}, 0.1f, {10, -0.5f}, 0.75f, E, E, 0.36f),
        walker({1.95f, -0.5f}, {-10, -0.5f}, 0.1f, {-10, -0.5f}, 0.75f, W, W, 0.36f),
        walker({1.95f, -1}, {-1.95f, -1}, 0.35f, {15, -1}, 2, W, E, kNearSize),
        walker({-1.95f, -1}, {1.95f, -1}, 0.45f, {-15, -1}, 2, E, W, kNearSize),
        nearest,
        nearBystander({-0.35f, -1}, E, {15, -1}, E),
        nearBystander({-1, -1}, W, {-15, -1}, W),
        nearBystander({-1.45f, -1}, E, {15, -1}, E),
    };
    // The people come back in the order of the rows. If the robber's row moved from the front, the
    // marker and the escape check would follow a passer-by.
    const auto people = StoryCast::build(*this, cast);
    criminal_ = people[0];
}

std::vector<std::string> Level_Obstruction::texturesArray() const {
    using IM = ImageManager;
    // The robber's style needs its own sunglasses sheet for each pose, next to the plain sheets of
    // the crowd. A new style for him means changing this list as well.
    return StoryMissionForm::textures(
        {&IM::bank, StoryMissionForm::kAimTexture, &IM::blood_ground, &IM::rocket_explosion, &IM::hurt,
         &IM::windowFrame, &IM::dying_fallback, &IM::standing, &IM::walking, &IM::running_desperate,
         &IM::running_desperate_back, &IM::dying_fallback_sunglasses, &IM::walking_sunglasses,
         &IM::running_desperate_back_sunglasses, &IM::running_desperate_sunglasses, &IM::standing_sunglasses});
}

void Level_Obstruction::drawBackGround() {
    StoryMissionForm::drawSceneQuad(&ImageManager::bind_bank, bg_origin(), bg_size());
}

void Level_Obstruction::drawWindDistanceHelper() { StoryAids::drawAimingMarker(*this, kMarkerDelay, criminal_); }

// Passers-by may leave freely; the walkers even start at x = 1.95 or -1.95, near the edges of the
// scene.
bool Level_Obstruction::enemyEscaped() { return isOutOfBounds(criminal_); }

float Level_Obstruction::zoom0() { return GameLogic::getGameMode() == 1 ? 1.4f : 1.0f; }

void Level_Obstruction::checkAchievement() {
    if (StoryRules::deadInDrawList(*this) >= kAchievementDead) provideAchievementReward();
    StoryMissionForm::dismissAchievementViewAfter(timeOfAchievement_);
}

}  // namespace qm
