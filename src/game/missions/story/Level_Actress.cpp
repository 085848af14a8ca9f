/*
 * Sets two people running east along the hotel front, one chasing the other, and judges how the
 * chase ends. One cast table makes both, and the handles kept from it feed the later checks: logic
 * renews their wall-blood setting as they move, enemyEscaped watches the pursuer, and
 * checkAchievement works from the shots counted by willShootAt.
 */
#include "game/missions/story/Level_Actress.h"

#include "game/behaviors/Behavior_Death.h"
#include "game/engine/GameLogic.h"
#include "game/engine/Human.h"
#include "game/engine/ImageManager.h"
#include "game/missions/story/StoryCast.h"
#include "game/missions/story/StoryRules.h"
#include "game/records/RecordsManager.h"

namespace qm {
namespace {

StoryMissionInfo actressInfo() {
    return {QM_STORY_RECORD_KEY(actress),
            "Actress",
            {"Psychorazzi", "Psycho",
             "World famous actress Velvette has been receiving threats from an obsessed fan. Protect her.",
             "Protect Velvette.", "Ladies men!", "All you gotta do is protect her!",
             "Kill target with your 2nd shot!"},
            1090,
            2180};
}

constexpr int32_t kActressStyle = 14;
// The stretches of the hotel front with a wall behind the pavement.
constexpr StoryRules::XInterval kWalls[] = {{-1.41f, -0.3f}, {0.1f, 1.19f}, {1.54f, 2.0f}};

// Indexes into the people returned by StoryCast::build, so the order here must match the order of
// the rows in the constructor's cast table.
enum Row : size_t { kPsycho, kActress };

}  // namespace

Level_Actress::Level_Actress() : form_(actressInfo()) {
    setWind(0);
    setDistance(0);
    // The pursuer starts 0.75 behind, at -2.7 against -1.95, and runs at 0.55 against 0.5. The gap
    // shrinks by 0.05 per unit of time and takes about 15 units to close, so a change to one start
    // or speed changes how long the player has.
    const StoryCastMember cast[] = {
        {.make = [](const auto&) {
             return Human::runningDesperateForthFrom_runningDesperateBackToRunBackToSpeedRunBackSpeedDirSize(
                 {-2.7f, -0.7f}, {10, -0.7f}, {-10, -0.7f}, 0.55f, 0.85f, Behavior::East, 0.36f);
         },
         .deathMode = Behavior_Death::kModeKnees,
         .target = true},
        {.make = [](const auto&) {
             return Human::runningDesperateForthFromToSpeedDirSize({-1.95f, -0.7f}, {10, -0.7f}, 0.5f, Behavior::East,
                                                                   0.36f);
         },
         .style = kActressStyle,
         .deathMode = Behavior_Death::kModeFallback,
         .growTarget = 1.2f,
         .drawPhase = 0.3},
    };
    const auto people = StoryCast::build(*this, cast);
    psycho_ = people[kPsycho];
    actress_ = people[kActress];
}

std::vector<std::string> Level_Actress::texturesArray() const {
    using IM = ImageManager;
    return StoryMissionForm::textures({&IM::hotel, StoryMissionForm::kAimTexture, &IM::blood_ground,
                                       &IM::rocket_explosion, &IM::hurt, &IM::windowFrame, &IM::walking_woman,
                                       &IM::dying_fallback_woman, &IM::running_desperate_woman,
                                       &IM::running_desperate, &IM::running_desperate_back, &IM::dying_knees});
}

void Level_Actress::drawBackGround() {
    StoryMissionForm::drawSceneQuad(&ImageManager::bind_hotel, bg_origin(), bg_size());
}

float Level_Actress::zoom0() { return GameLogic::getGameMode() == 1 ? 1.6f : 1.2f; }

// Only x counts: 0.5 lies in the stretch from 0.1 to 1.19 and has a wall, while 0 falls in the gap
// between -0.3 and 0.1 and has none.
bool Level_Actress::checkShouldSpillBloodWallAtPosition(Point pos) {
    return StoryRules::spillsBloodWallWithin(pos.x, kWalls);
}

// The setting has to fit the spot where a person dies, so it follows their present positions; a
// value set once at the start would go stale as they run.
void Level_Actress::logic(double) {
    for (const auto& person : {actress_, psycho_})
        StoryRules::setWallBlood(person, checkShouldSpillBloodWallAtPosition(person->pos()));
}

bool Level_Actress::enemyEscaped() { return StoryRules::outOfBoundsAfter(*this, psycho_, kEscapeAfter); }

void Level_Actress::checkAchievement() {
    if (StoryRules::secondShotKill(*this, nShots_, enableAchievement_)) provideAchievementReward();
    StoryMissionForm::dismissAchievementViewAfter(timeOfAchievement_);
}

}  // namespace qm
