/*
 * Sets up three fugitives, each hunted by one agent, and supplies the scene's textures, backdrop,
 * music and achievement test. The constructor lists the cast as alternating fugitive and agent
 * rows, StoryCast::build turns the rows into people, and these are then split by index into
 * innocents and executors. Row order therefore matters twice: it pairs an agent with his victim,
 * and it decides which array a person lands in. Shots are counted as they are fired, and
 * checkAchievement reads the total.
 */
#include "game/missions/events/Level_ET.h"

#include "game/behaviors/Behavior_Death.h"
#include "game/engine/GameLogic.h"
#include "game/engine/Human.h"
#include "game/engine/ImageManager.h"
#include "game/missions/story/StoryCast.h"
#include "game/records/RecordsManager.h"
#include "game/support/SoundManager.h"

namespace qm {
namespace {

// The mission's name, objective and win comment are its own; its key and first-play word stay "et"/"ET".
StoryMissionInfo etInfo() {
    // The last text states the achievement's terms, so its "2" has to stay in step with
    // kAchievementShots.
    return {QM_STORY_RECORD_KEY(et),
            "ET",
            {"Little Green Guest", "The fugitives",
             "This extra-terrestrial and his friends need urgent help to escape from government agents.",
             "Help this ET fly away!", "Bon voyage!", "We know you can save him!", "Kill them with exactly 2 shots"},
            2700,
            5400};
}

constexpr float kFugitiveSpeed = 0.07f, kFugitiveSize = 0.2f, kFugitiveGrowth = 3.0f;
constexpr float kAgentSize = 0.28f;
constexpr int32_t kShotsToKill = 2, kAgentStyle = 30;

// The three calls use paths that all shift by (1.5, 0.3), such as -0.39 to 1.11 and 0.55 to 0.85,
// so the fugitives move in parallel. The lambda copies its arguments because it runs after this
// function has returned.
StoryCastMember fugitive(Point from, Point to, double phase, int32_t style) {
    return {.make = [=](const auto&) {
                return Human::runningDesperateForthFromToSpeedDirSize(from, to, kFugitiveSpeed, Behavior::East,
                                                                      kFugitiveSize);
            },
            .style = style,
            .deathMode = Behavior_Death::kModeKnees,
            .wallBlood = false,
            .groundBlood = false,
            .growTarget = kFugitiveGrowth,
            .drawPhase = phase};
}

// The victim is above.back(), so an agent row must directly follow its fugitive and can't come
// first. The destination reuses from.y, which keeps the run level.
StoryCastMember agent(Point from, float toX, float speed) {
    return {.make = [=](const StoryCastMember::People& above) {
                // Each agent hunts the fugitive of the row above his own.
                return Human::runningDesperateBackShootingAK47RunningBackToSpeedDirSizeVictimNShotsToKill(
                    from, {toX, from.y}, speed, Behavior::East, kAgentSize, above.back(), kShotsToKill);
            },
            .style = kAgentStyle,
            .deathMode = Behavior_Death::kModeFallback,
            .growTarget = Level_ET::kAgentGrowthStep,
            .blockReaction = true,
            .target = true};
}

}  // namespace

Level_ET::Level_ET() : form_(etInfo()) {
    setWind(0);
    setDistance(0);
    const StoryCastMember cast[] = {
        fugitive({-0.39f, 0.55f}, {1.11f, 0.85f}, 0.1, 28), agent({-2.2f, -0.95f}, 0.7f, 0.43f),
        fugitive({-0.53f, 0.67f}, {0.97f, 0.97f}, 0.2, 29), agent({-1.7f, -0.99f}, 1.1f, 0.38f),
        fugitive({-0.61f, 0.53f}, {0.89f, 0.83f}, 0.3, 29), agent({-2.0f, -1.02f}, 1.4f, 0.46f),
    };
    const auto people = StoryCast::build(*this, cast);
    for (const auto& target : killList()) target->growTarget(kAgentGrowthStep);
    // Even indexes are fugitives and odd ones agents, so innocent(i) and executor(i) form a pair.
    // A row inserted in the cast shifts these indexes.
    innocents_ = {people[0], people[2], people[4]};
    executors_ = {people[1], people[3], people[5]};
    // Anyone whose death behaviour is of another type gives a null cast and is skipped.
    for (const auto& person : people)
        if (auto death = std::dynamic_pointer_cast<Behavior_Death>(person->deathBehavior()))
            death->setShouldBeNightVision(true);
}

std::vector<std::string> Level_ET::texturesArray() const {
    using IM = ImageManager;
    return StoryMissionForm::textures(
        {&IM::lua_bg_verde, &IM::lua_layer_verde, StoryMissionForm::kAimTexture, &IM::blood_ground_nightvision,
         &IM::rocket_explosion, &IM::hurt, &IM::windowFrameNightVision, &IM::et_friend, &IM::et_main,
         &IM::running_et_criminal, &IM::dying_et_criminal, &IM::shooting_et_criminal, &IM::dying_fallback_ak47,
         &IM::running_desperate, &IM::running_desperate_back, &IM::running_desperate_back_ak47, &IM::shooting_ak47,
         &IM::dying_knees});
}

void Level_ET::drawBackGround() {
    StoryMissionForm::drawSceneQuad(&ImageManager::bind_lua_bg_verde, bg_origin(), bg_size());
}

void Level_ET::drawMasks() {
    StoryMissionForm::drawSceneQuad(&ImageManager::bind_lua_layer_verde, bg_origin(), bg_size());
}

float Level_ET::zoom0() { return GameLogic::getGameMode() == 1 ? 1.0f : 1.2f; }

// The theme follows pauses: it stops with the game and plays again on resume.
void Level_ET::startSound() { SoundManager::playMusic_ET(); }
void Level_ET::stopSound() { SoundManager::stopMusic_ET(); }

void Level_ET::checkAchievement() {
    // Two shots for three agents means at least two must fall to the same shot. Misses count too,
    // and winning with a single shot does not pay either.
    if (myResult == 1 && nShots_ == kAchievementShots) provideAchievementReward();
    StoryMissionForm::dismissAchievementViewAfter(timeOfAchievement_);
}

}  // namespace qm
