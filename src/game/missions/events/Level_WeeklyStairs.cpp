/*
 * Builds a scene of seven people, two of them targets, with no crowd and no per-frame logic of its
 * own. Everyone's walking, talking and running is fixed by the behaviors chosen in the
 * constructor. The two targets are picked out of the built cast and kept, so that enemyEscaped can
 * pass them to weekly_.
 */
#include "game/missions/events/Level_WeeklyStairs.h"

#include "game/behaviors/Behavior.h"
#include "game/behaviors/Behavior_Death.h"
#include "game/engine/GameLogic.h"
#include "game/engine/Human.h"
#include "game/engine/ImageManager.h"
#include "game/missions/story/StoryCast.h"

namespace qm {
namespace {

constexpr int32_t E = Behavior::East, W = Behavior::West;
constexpr int32_t kKnees = Behavior_Death::kModeKnees;

// The one dir serves both for the talk and for the run. The start point and the run's end are
// separate, so a talker can leave on a slope.
std::shared_ptr<Human> talker(Point at, Point runTo, int32_t dir, double drawPhase) {
    auto person = Human::talking_RunningDesperateFromToSpeedDirRunDirSize(at, runTo, 1.5f, dir, dir, 0.4f);
    // Zero leaves the phases as the factory set them. Any other value goes to each behavior in the
    // list, not just the current one. The first talker below gets 1.0 and the second 0, so only
    // the first is changed.
    if (drawPhase != 0)
        for (auto& behavior : person->behaviorList()) behavior->setDrawPhase(drawPhase);
    return person;
}

}  // namespace

Level_WeeklyStairs::Level_WeeklyStairs() : weekly_(2, "Use your bullets wisely!") {
    setWind(0);
    setDistance(0);
    const int32_t style = weekly_.targetStyle();
    // The walker below comes last in the lists; the draw list is the characters list.
    const StoryCastMember cast[] = {
        {.make = [](const auto&) {
             // The run ends lower than it starts: from (0.3, -0.95) to (10, -5) he drops 4.05 over
             // 9.7 in x.
             return Human::standing_RunningDesperateFromToSpeedDirRunDirSize({0.3f, -0.95f}, {10, -5.0f}, 1.5f, E, E,
                                                                             0.4f);
         },
         .deathMode = kKnees,
         .wallBlood = true},
        {.make = [](const auto&) {
             // Both targets have size 0.28 against the bystanders' 0.4, so they are 70 percent as
             // large. Neither is given a death mode, which leaves the member's default in place.
             return Human::standingWalkingStandingWalking_RunningDesperateFromToTo2DirSpeedRunSpeedRunDirSize(
                 {1.0f, -0.4f}, {1.25f, -0.4f}, {3.0f, -0.4f}, W, 0.4f, 1.0f, E, 0.28f);
         },
         .style = style,
         .wallBlood = true,
         .target = true},
        {.make = [](const auto&) {
             return Human::standing_RunningDesperateFromToSpeedDirRunDirSize({1.15f, -0.4f}, {10, -0.4f}, 1.1f, E, E,
                                                                             0.28f);
         },
         .style = style,
         .wallBlood = true,
         .target = true},
        {.make = [](const auto&) {
             return Human::standing_RunningDesperateFromToSpeedDirRunDirSize({-1.2f, -0.85f}, {-10, -5.0f}, 1.5f, W,
                                                                             W, 0.4f);
         },
         .deathMode = kKnees,
         .wallBlood = true},
        {.make = [](const auto&) { return talker({0, -0.9f}, {-10, -2.0f}, W, 1.0); }, .wallBlood = true},
        {.make = [](const auto&) { return talker({-0.3f, -0.9f}, {10, -2.0f}, E, 0); }, .wallBlood = true},
        {.make = [](const auto&) {
             // The walk covers 3.9 at speed 0.15, about 26 units of time, while the run at 1.5 is
             // ten times as fast.
             return Human::walking_RunningDesperateFromToToSpeedRunSpeedDirRunDirSize(
                 {-1.95f, -1.05f}, {1.95f, -1.05f}, {10, -1.05f}, 0.15f, 1.5f, E, E, 0.4f);
         }},
    };
    // Indexes 1 and 2 are the second and third entries of cast. An entry put in before them shifts
    // both, and enemyEscaped would then watch a bystander.
    const auto people = StoryCast::build(*this, cast);
    humanC_ = people[1];
    humanC1_ = people[2];
}

std::vector<std::string> Level_WeeklyStairs::texturesArray() const {
    using IM = ImageManager;
    return weekly_.textures({&IM::stairs, &IM::stairs_layers, StoryMissionForm::kAimTexture, &IM::blood_ground,
                             &IM::rocket_explosion, &IM::hurt, &IM::windowFrame, &IM::dying_fallback,
                             &IM::dying_knees, &IM::standing, &IM::walking, &IM::running_desperate,
                             &IM::running_desperate_back, &IM::talking},
                            {"dying_fallback", "dying_knees", "standing", "walking", "running_desperate",
                             "running_desperate_back"});
}

void Level_WeeklyStairs::drawBackGround() {
    StoryMissionForm::drawSceneQuad(&ImageManager::bind_stairs, bg_origin(), bg_size());
}

// The layer shares the background's origin and size, so the railings stay lined up with the steps
// when either changes.
void Level_WeeklyStairs::drawMasks() {
    StoryMissionForm::drawSceneQuad(&ImageManager::bind_stairs_layers, bg_origin(), bg_size());
}

float Level_WeeklyStairs::zoom0() { return GameLogic::getGameMode() == 1 ? 1.5f : 1.0f; }

}  // namespace qm
