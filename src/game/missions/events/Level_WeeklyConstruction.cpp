/*
 * Fills a building site with eight people on three levels, four of them targets on the middle one.
 * Two helpers build the walking and standing rows, and the man already running is written out by
 * hand. StoryCast::build turns the rows into people, and the members are then filled by index, so
 * the row order links the cast to the escape test.
 */
#include "game/missions/events/Level_WeeklyConstruction.h"

#include "game/behaviors/Behavior_Death.h"
#include "game/engine/GameLogic.h"
#include "game/engine/Human.h"
#include "game/engine/ImageManager.h"
#include "game/missions/story/StoryCast.h"

namespace qm {
namespace {

constexpr int32_t E = Behavior::East, W = Behavior::West;
constexpr float kSize = 0.4f, kRunSpeed = 1.0f;

// The walk and the scared run are given separately: make builds only the walk, while reactionRun
// holds the destination and speed for later. The same helper serves targets and bystanders, so the
// caller passes both the style and the target flag.
StoryCastMember walker(Point from, Point to, float speed, int32_t dir, Point runTo, int32_t style, bool target,
                       float grow = 1) {
    return {.make = [=](const auto&) { return Human::walkingFromToSpeedDirSize(from, to, speed, dir, kSize); },
            .style = style,
            .deathMode = Behavior_Death::kModeFallback,
            .growTarget = grow,
            .reactionRun = StoryCastMember::Run{runTo, kRunSpeed, dir},
            .target = target};
}

// Marks its man as a target without asking, so it does not suit a bystander.
StoryCastMember stander(Point at, int32_t dir, Point runTo, int32_t style) {
    return {.make = [=](const auto&) { return Human::standingAtDirSize(at, dir, kSize); },
            .style = style,
            .deathMode = Behavior_Death::kModeFallback,
            .reactionRun = StoryCastMember::Run{runTo, kRunSpeed, dir},
            .target = true};
}

}  // namespace

Level_WeeklyConstruction::Level_WeeklyConstruction() : weekly_(4, "Use your bullets wisely!") {
    setWind(0);
    setDistance(0);
    // Only the four targets get this style; the other walkers pass 0. Each walker's start, end and
    // run destination share one height, -0.64, -0.16 or 0.55, which keeps him on his own deck.
    const int32_t kind = weekly_.targetStyle();
    // In list order: the criminal, the four targets, the two workers, the runner above.
    const StoryCastMember cast[] = {
        walker({-1.8f, -0.64f}, {5.0f, -0.64f}, 0.25f, E, {-10, -0.64f}, 0, false),
        stander({0, -0.16f}, W, {-10, -0.16f}, kind),
        walker({-1.9f, -0.16f}, {1.95f, -0.16f}, 0.27f, E, {10, -0.16f}, kind, true, 1.1f),
        walker({1.9f, -0.16f}, {-1.95f, -0.16f}, 0.32f, W, {-10, -0.16f}, kind, true),
        stander({-0.2f, -0.16f}, E, {10, -0.16f}, kind),
        walker({-1.7f, 0.55f}, {1.95f, 0.55f}, 0.27f, E, {10, 0.55f}, 0, false),
        walker({1.9f, -0.64f}, {-1.95f, -0.64f}, 0.32f, W, {-10, -0.64f}, 0, false),
        {.make = [](const auto&) {
             // He runs from the start, so he has no reactionRun. The trip from x 3.0 to -3.0 is
             // 6.0 long at a speed of 1.0.
             return Human::runningDesperateForthFromToSpeedDirSize({3.0f, 0.55f}, {-3.0f, 0.55f}, kRunSpeed, W, kSize);
         },
         .deathMode = Behavior_Death::kModeFallback,
         .groundBlood = false},
    };
    const auto people = StoryCast::build(*this, cast);
    criminal_ = people[0];
    // Rows 1 to 4 are the targets that enemyEscaped() watches. A row added above them shifts every
    // index here.
    humanA_ = people[1];
    humanB_ = people[2];
    humanC_ = people[3];
    humanD_ = people[4];
    humanE_ = people[5];
    humanF_ = people[6];
    suspect_ = people[7];
}

std::vector<std::string> Level_WeeklyConstruction::texturesArray() const {
    using IM = ImageManager;
    return weekly_.textures({&IM::construction, &IM::construction_layers, StoryMissionForm::kAimTexture,
                             &IM::blood_ground, &IM::rocket_explosion, &IM::hurt, &IM::windowFrame,
                             &IM::dying_fallback, &IM::walking, &IM::running_desperate, &IM::running_desperate_back,
                             &IM::standing},
                            {"dying_knees", "dying_fallback", "walking", "standing", "running_desperate_back",
                             "running_desperate"});
}

void Level_WeeklyConstruction::drawBackGround() {
    StoryMissionForm::drawSceneQuad(&ImageManager::bind_construction, bg_origin(), bg_size());
}

void Level_WeeklyConstruction::drawMasks() {
    // The same origin and size as the background keep this layer lined up with it.
    StoryMissionForm::drawSceneQuad(&ImageManager::bind_construction_layers, bg_origin(), bg_size());
}

float Level_WeeklyConstruction::zoom0() { return GameLogic::getGameMode() == 1 ? 1.3f : 1.0f; }

}  // namespace qm
