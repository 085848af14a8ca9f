/*
 * Stages a duel between two cowboys who walk apart, shoot and run off in opposite directions. The
 * constructor makes the first cowboy before the second, because the second needs him as his
 * victim. Shots are counted as they are fired, and that count decides the achievement, while
 * either cowboy leaving the scene counts as an escape.
 */
#include "game/missions/story/Level_Duel.h"

#include "game/behaviors/Behavior_Death.h"
#include "game/engine/Human.h"
#include "game/engine/ImageManager.h"
#include "game/missions/story/StoryCast.h"
#include "game/missions/story/StoryRules.h"
#include "game/records/RecordsManager.h"

namespace qm {
namespace {

StoryMissionInfo duelInfo() {
    // The comment for code 15 has the same wording as enemyEscapedComment(); change both together.
    return {QM_STORY_RECORD_KEY(duel),
            "Duel",
            {"Duel", "Cowboys",
             "These two cowboys have an appointment in Bakers Street for a duel. Duels are illegal here in town, so "
             "in respect to our constitution, make sure both of them perish.",
             "Leave no survivors.", "This town was too small for the tree of us.", "Think better!",
             "Kill both with exactly 2 shots",
             {{15, "Cowboy escaped!"}}},
            730,
            1455};
}

constexpr int32_t kCowboyStyle = 6;
constexpr float kEasierGrowth = 1.5f;

// kCowboyA must stay first: the second row looks him up among the people already made.
enum Row : size_t { kCowboyA, kCowboyB };

}  // namespace

// Halving the speed doubles the time a cowboy needs to run out of the scene, and so the time left
// to shoot him.
float Level_Duel::runSpeed() { return StoryMissionForm::easierLevels() ? 0.8f : 1.6f; }

Level_Duel::Level_Duel() : form_(duelInfo()) {
    setWind(0);
    setDistance(0);
    constexpr int32_t E = Behavior::East, W = Behavior::West;
    const float r = runSpeed();
    const bool easier = StoryMissionForm::easierLevels();
    // The first is made without a victim: his shot never kills.
    const StoryCastMember cast[] = {
        {.make = [=](const auto&) {
             return Human::
                 standingWalkingBackShootingFromRunningDesperate_RunningDesperateToRunDestSpeedRunSpeedDirRunDirShootDirVictimNShotsToKillSizeTalkTimeShootTime(
                     {-0.1f, -0.7f}, {-0.4f, -0.7f}, {-10, -0.7f}, 0.2f, r, E, W, E, nullptr, 100, 0.4f, 2.0, 1.0);
         },
         .style = kCowboyStyle,
         .deathMode = Behavior_Death::kModeKnees,
         .target = true},
        {.make = [=](const StoryCastMember::People& above) {
             // Both cover 0.3 to their marks, but he does it at speed 0.3 against 0.2, in two
             // thirds of the time, and his shoot time is 0.5 against 1.0. He is the more urgent
             // target: one shot of his kills, where the first cowboy has no victim and a count of
             // 100.
             return Human::
                 standingWalkingBackShootingFromRunningDesperate_RunningDesperateToRunDestSpeedRunSpeedDirRunDirShootDirVictimNShotsToKillSizeTalkTimeShootTime(
                     {0.1f, -0.7f}, {0.4f, -0.7f}, {10, -0.7f}, 0.3f, r, W, E, W, above.at(kCowboyA), 1, 0.4f, 2.0,
                     0.5);
         },
         .style = kCowboyStyle,
         .deathMode = Behavior_Death::kModeKnees,
         .wallBlood = true,
         .growTarget = easier ? kEasierGrowth : 1.0f,
         .target = true},
    };
    // The people come back in row order, which is why the enum can index them.
    const auto people = StoryCast::build(*this, cast);
    cowboyA_ = people[kCowboyA];
    cowboyB_ = people[kCowboyB];
}

std::vector<std::string> Level_Duel::texturesArray() const {
    using IM = ImageManager;
    return StoryMissionForm::textures({&IM::hotel, StoryMissionForm::kAimTexture, &IM::blood_ground,
                                       &IM::rocket_explosion, &IM::hurt, &IM::windowFrame, &IM::walking_country,
                                       &IM::dying_knees_country, &IM::running_desperate_back_country,
                                       &IM::shooting_country, &IM::standing_country, &IM::standing});
}

void Level_Duel::drawBackGround() {
    StoryMissionForm::drawSceneQuad(&ImageManager::bind_hotel, bg_origin(), bg_size());
}

// They start at x = -0.1 and 0.1, well within the scene, so no test for the entry side is needed.
bool Level_Duel::enemyEscaped() { return isOutOfBounds(cowboyA_) || isOutOfBounds(cowboyB_); }

void Level_Duel::checkAchievement() {
    // nShots_ is raised in willShootAt(), once per call.
    if (StoryRules::secondShotKill(*this, nShots_, enableAchievement_)) provideAchievementReward();
    StoryMissionForm::dismissAchievementViewAfter(timeOfAchievement_);
}

}  // namespace qm
