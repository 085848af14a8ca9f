/*
 * Gathers five targets in a narrow strip of a cafe and counts the player's shots. The constructor
 * describes each man as a cast row holding his idle routine and his flight, and StoryCast turns
 * the rows into characters of the level. No pointer to them is kept: escape is judged through the
 * level's own targets, and the achievement needs only the result and the shot counter. That
 * counter is raised in willShootAt, before it is known whether the shot hits.
 */
#include "game/missions/story/Level_SuperGang.h"

#include "game/engine/GameLogic.h"
#include "game/engine/Human.h"
#include "game/engine/ImageManager.h"
#include "game/missions/story/StoryCast.h"
#include "game/missions/story/StoryRules.h"
#include "game/records/RecordsManager.h"

namespace qm {
namespace {

// The fields are filled by position, and the texts are all strings, so two of them swapped would
// still compile and simply show up in the wrong place.
StoryMissionInfo superGangInfo() {
    return {QM_STORY_RECORD_KEY(superGang),
            "SuperGang",
            {"Cyber Gang", "5 virtual criminals",
             "This gang is specialized in cyber crimes, stealing secret information from companies around the "
             "globe. Show that old-style punishment still works in this Digital Age.",
             "Take these virtual criminals out from the real world!", "Internet is a safer place now.",
             "Kill 3 of them in the first shot!", "Kill them with exactly 2 shots"},
            5400,
            5400};
}

}  // namespace

Level_SuperGang::Level_SuperGang() : form_(superGangInfo()) {
    setWind(0);
    setDistance(0);
    // The drawing order below refers to these rows by index, 0 to 4. When frightened the group
    // splits: rows 0 and 3 run East, rows 1, 2 and 4 run West.
    const StoryCastMember cast[] = {
        {.make = [](const auto&) {
             return Human::talking_RunningDesperateFromToSpeedDirRunDirSize({-0.65f, -0.3f}, {10, -0.3f}, 0.8f,
                                                                           Behavior::East, Behavior::East, 0.416f);
         },
         .growTarget = 1.1f,
         .target = true},
        {.make = [](const auto&) {
             // He moves among three points, x = -0.58, -0.35 and -0.46, before any flight to x =
             // -10. He is the smallest figure, 0.336, and gets the largest target growth, 1.2
             // against 1.1 for the others.
             return Human::
                 standingWalkingStandingWalkingStandingWalking_RunningDesperateFromToTo2ToRunDirDir2SpeedRunSpeedRunDirSize(
                     {-0.58f, -0.28f}, {-0.35f, -0.28f}, {-0.46f, -0.26f}, {-10, -0.26f}, Behavior::West,
                     Behavior::West, 0.2f, 0.6f, Behavior::West, 0.336f);
         },
         .growTarget = 1.2f,
         .target = true},
        {.make = [](const auto&) {
             // He faces East while standing but flees West, so he has to turn round to run.
             return Human::standing_RunningDesperateFromToSpeedDirRunDirSize({-0.35f, -0.3f}, {-10, -0.3f}, 0.5f,
                                                                            Behavior::East, Behavior::West, 0.448f);
         },
         .growTarget = 1.1f,
         .target = true},
        {.make = [](const auto&) {
             return Human::talking_RunningDesperateFromToSpeedDirRunDirSize({-0.12f, -0.25f}, {10, -0.25f}, 0.45f,
                                                                           Behavior::West, Behavior::East, 0.4f);
         },
         .growTarget = 1.1f,
         .target = true},
        {.make = [](const auto&) {
             // His beat from x = -0.05 to -0.5 takes him past the men standing at -0.12 and -0.35,
             // so the moments when several line up come and go.
             return Human::standingWalkingStandingWalking_RunningDesperateFromToTo2DirSpeedRunSpeedRunDirSize(
                 {-0.05f, -0.3f}, {-0.5f, -0.3f}, {-10, -0.3f}, Behavior::East, 0.16f, 0.5f, Behavior::West, 0.416f);
         },
         .growTarget = 1.1f,
         .target = true},
    };
    // Runs from the highest standing line to the lowest: y = -0.25, then -0.28, then the three at
    // -0.3. Someone moved to another y may need another place in this list.
    const StoryDrawPlace drawOrder[] = {StoryDrawPlace::person(3), StoryDrawPlace::person(1),
                                        StoryDrawPlace::person(0), StoryDrawPlace::person(4),
                                        StoryDrawPlace::person(2)};
    // The returned people are not needed, since every later check goes through the level itself.
    StoryCast::build(*this, cast, drawOrder);
}

std::vector<std::string> Level_SuperGang::texturesArray() const {
    using IM = ImageManager;
    return StoryMissionForm::textures({&IM::cafe, &IM::cafe_layers, StoryMissionForm::kAimTexture,
                                       &IM::blood_ground, &IM::rocket_explosion, &IM::hurt, &IM::windowFrame,
                                       &IM::dying_fallback, &IM::dying_knees, &IM::running_desperate,
                                       &IM::running_desperate_back, &IM::talking, &IM::standing, &IM::walking});
}

void Level_SuperGang::drawBackGround() {
    StoryMissionForm::drawSceneQuad(&ImageManager::bind_cafe, bg_origin(), bg_size());
}

float Level_SuperGang::zoom0() { return GameLogic::getGameMode() == 1 ? 1.6f : 1.0f; }

// Counted in every game mode: a run-off in another mode would otherwise leave
// the mission without an end.
bool Level_SuperGang::enemyEscaped() { return StoryRules::anyTargetOutOfBounds(*this); }

void Level_SuperGang::checkAchievement() {
    // Needs exactly two shots: a win with one shot or with three earns nothing. The result is
    // tested too, because the counter alone would also match after two misses.
    if (myResult == 1 && nShots_ == kAchievementShots) provideAchievementReward();
    StoryMissionForm::dismissAchievementViewAfter(timeOfAchievement_);
}

}  // namespace qm
