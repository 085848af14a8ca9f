/*
 * Builds a crowd at the bank in which one thief has to be picked out from eleven shoppers. The
 * constructor turns the criminal's row and a constant table into a cast list, and StoryCast::build
 * makes the people from it; the split into criminal_ and shoppers_ depends on the criminal coming
 * first. During play the escape check looks at criminal_ alone, while the achievement check
 * combines the death count with nShots_, which willShootAt raises for each shot.
 */
#include "game/missions/story/Level_Moonwalk.h"

#include "game/behaviors/Behavior_Death.h"
#include "game/engine/GameLogic.h"
#include "game/engine/Human.h"
#include "game/engine/ImageManager.h"
#include "game/missions/story/StoryCast.h"
#include "game/missions/story/StoryRules.h"
#include "game/records/RecordsManager.h"

namespace qm {
namespace {

StoryMissionInfo moonwalkInfo() {
    return {QM_STORY_RECORD_KEY(moonwalk),
            "Moonwalk",
            {"Moonwalk", "Pop Charles",
             "This shoplifter is famous for going through security unnoticed. They always think he is coming when he "
             "is leaving.",
             "Show he can't fool you.", "Much better now...", "Look for the moonwalking guy.",
             "Kill 2 innocents on the first shot"},
            5400,
            5400};
}

constexpr int32_t E = Behavior::East, W = Behavior::West;

// The factories of the shoppers' table.
enum class Walk { strolls, crosses, paces };

// One row of the table: the criminal and the shoppers share the table's form.
struct Row {
    Walk walk;
    Point from, to, runTo;
    // runDir matches the side of runTo in each row: East with 10 or 15, West with -10 or -15. dir
    // points towards to in a crosses row, but away from it in a strolls or paces row. Keep both
    // pairings when adding a shopper.
    int32_t dir, runDir;
    float speed, runSpeed, size;
};

// Shopper 1 to 11.
constexpr Row kShoppers[] = {
    {Walk::strolls, {-0.7f, -0.5f}, {1.6f, -0.5f}, {10, -0.7f}, W, E, 0.3f, 0.75f, 0.36f},
    {Walk::strolls, {1.05f, -0.5f}, {-1.6f, -0.5f}, {-10, -0.7f}, E, W, 0.28f, 0.85f, 0.36f},
    {Walk::strolls, {0.75f, -0.4f}, {1.6f, -0.4f}, {-10, -0.6f}, W, W, 0.35f, 0.9f, 0.36f},
    {Walk::crosses, {-1.95f, -0.47f}, {10, -0.47f}, {10, -0.47f}, E, E, 0.1f, 0.7f, 0.36f},
    {Walk::crosses, {1.95f, -0.47f}, {-10, -0.47f}, {-10, -0.47f}, W, W, 0.1f, 0.8f, 0.36f},
    {Walk::crosses, {1.95f, -0.54f}, {-1.95f, -0.54f}, {15, -0.54f}, W, E, 0.3f, 0.95f, 0.4f},
    {Walk::crosses, {-1.95f, -0.54f}, {1.95f, -0.54f}, {-15, -0.54f}, E, W, 0.4f, 0.8f, 0.4f},
    {Walk::strolls, {-0.05f, -0.54f}, {-1.4f, -0.54f}, {-15, -0.54f}, E, W, 0.3f, 0.75f, 0.4f},
    {Walk::strolls, {-0.35f, -0.54f}, {1.5f, -0.54f}, {15, -0.54f}, W, E, 0.35f, 0.85f, 0.4f},
    {Walk::strolls, {-1.0f, -0.54f}, {-1.5f, -0.54f}, {-15, -0.54f}, E, W, 0.27f, 0.9f, 0.4f},
    {Walk::paces, {-1.45f, -0.54f}, {1.3f, -0.54f}, {15, -0.54f}, W, E, 0.27f, 0.8f, 0.4f},
};
// Shopper 8 walks out of step with the others.
constexpr size_t kOutOfStep = 7;
constexpr double kOutOfStepPhase = 1.0;
// Only the criminal and the first three shoppers bleed on the floor.
constexpr size_t kBleeding = 4;

// Turns one table row into a cast row. The lambda copies r, so it stays valid after this call
// returns. index counts shoppers, one less than the place in the cast, hence index + 1: shopper 3
// gives 3 < 4 and bleeds, shopper 4 gives 4 < 4 and does not. The phase is written as
// std::optional<double> because a plain double and std::nullopt have no common type in a
// conditional expression.
StoryCastMember shopperRow(const Row& r, size_t index) {
    return {.make = [r](const auto&) {
                switch (r.walk) {
                    case Walk::strolls:
                        return Human::walkingStandingWalking_RunningDesperateFromToTo2DirSpeedRunSpeedRunDirSize(
                            r.from, r.to, r.runTo, r.dir, r.speed, r.runSpeed, r.runDir, r.size);
                    case Walk::crosses:
                        // This factory takes dir after the two speeds, the other two take it
                        // before them. float and int32_t convert silently, so a swapped pair would
                        // still compile.
                        return Human::walking_RunningDesperateFromToToSpeedRunSpeedDirRunDirSize(
                            r.from, r.to, r.runTo, r.speed, r.runSpeed, r.dir, r.runDir, r.size);
                    case Walk::paces: break;
                }
                return Human::standingWalkingStandingWalking_RunningDesperateFromToTo2DirSpeedRunSpeedRunDirSize(
                    r.from, r.to, r.runTo, r.dir, r.speed, r.runSpeed, r.runDir, r.size);
            },
            .deathMode = Behavior_Death::kModeFallback,
            .groundBlood = index + 1 < kBleeding,
            .drawPhase = index == kOutOfStep ? std::optional<double>(kOutOfStepPhase) : std::nullopt};
}

}  // namespace

Level_Moonwalk::Level_Moonwalk() : form_(moonwalkInfo()) {
    setWind(0);
    setDistance(0);
    std::vector<StoryCastMember> cast;
    // He walks east to west and back facing the wrong way; alarmed, he runs off west.
    cast.push_back({.make = [](const auto&) {
                        return Human::walkingWalking_RunningDesperateFromToTo2DirSpeedRunSpeedRunDirSize(
                            {-1.35f, -0.5f}, {-0.9f, -0.5f}, {-10, -0.5f}, E, 0.35f, 0.85f, W, 0.36f);
                    },
                    .deathMode = Behavior_Death::kModeFallback,
                    .groundBlood = true,
                    .target = true});
    // The criminal already sits at index 0, so shopper i lands at i + 1. A row pushed ahead of him
    // would put the wrong person into criminal_.
    for (size_t i = 0; i < std::size(kShoppers); ++i) cast.push_back(shopperRow(kShoppers[i], i));
    const auto people = StoryCast::build(*this, cast);
    criminal_ = people.front();
    shoppers_.assign(people.begin() + 1, people.end());
}

std::vector<std::string> Level_Moonwalk::texturesArray() const {
    using IM = ImageManager;
    return StoryMissionForm::textures({&IM::bank, StoryMissionForm::kAimTexture, &IM::blood_ground,
                                       &IM::rocket_explosion, &IM::hurt, &IM::windowFrame, &IM::dying_fallback,
                                       &IM::standing, &IM::walking, &IM::running_desperate,
                                       &IM::running_desperate_back});
}

void Level_Moonwalk::drawBackGround() {
    StoryMissionForm::drawSceneQuad(&ImageManager::bind_bank, bg_origin(), bg_size());
}

float Level_Moonwalk::zoom0() { return GameLogic::getGameMode() == 1 ? 1.4f : 1.0f; }

// Shoppers may run out of the scene without ending the mission. A miss sends the criminal towards
// x = -10, which is what takes him out of bounds.
bool Level_Moonwalk::enemyEscaped() { return isOutOfBounds(criminal_); }

void Level_Moonwalk::checkAchievement() {
    // While the criminal lives, the dead counted here are shoppers. One shot that kills two passes
    // (2 > 1 with nShots_ at 1); two shots that kill one each fail on nShots_, and a single kill
    // fails on 1 > 1.
    if (StoryRules::deadInDrawList(*this) > 1 && criminal_->isAlive() && nShots_ == 1) provideAchievementReward();
    StoryMissionForm::dismissAchievementViewAfter(timeOfAchievement_);
}

}  // namespace qm
