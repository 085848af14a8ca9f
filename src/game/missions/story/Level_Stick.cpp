/*
 * Puts two twins and a post on a station platform and ends the mission as an escape if a target
 * gets out of bounds. The difficulty setting is read once, in the constructor, and picks the
 * speeds and hit-target growth used for both men. StoryCast builds them with their flight already
 * part of their behavior, so no per-frame logic is needed here. The level keeps both pointers for
 * the achievement check, which looks at what each was doing before he died.
 */
#include "game/missions/story/Level_Stick.h"

#include "game/behaviors/Behavior_Running_Desperate.h"
#include "game/engine/GameLogic.h"
#include "game/engine/Human.h"
#include "game/engine/ImageManager.h"
#include "game/engine/Obstacle.h"
#include "game/engine/props/Post_Train.h"
#include "game/missions/story/StoryCast.h"
#include "game/missions/story/StoryRules.h"
#include "game/records/RecordsManager.h"

namespace qm {
namespace {

StoryMissionInfo stickInfo() {
    return {QM_STORY_RECORD_KEY(stick),
            "Stick",
            {"Born together", "The twins",
             "The Twins plan to flee to Mexico before their trials. Something is very wrong here. They will be at "
             "train station tomorrow.",
             "Kill them both.", "A double kill, you're getting good at this...", "Bullets are expensive!",
             "Kill both twins, one at a time"},
            80,
            160};
}

constexpr float kPlatformY = -0.928f;
// Shared by both twins, so they flee to the same point far off to the right.
constexpr Point kRunTo{10, kPlatformY};

// The pacing twin's start, his speeds, the standing one's run and both hit
// targets; the easier levels have them slower and larger.
struct Twins {
    float paceFrom, paceSpeed, runSpeed, grow;
};
constexpr Twins kTwins{-0.45f, 0.15f, 1.05f, 1.0f};
// The pacing stretch ends at x = 0.45 in both settings, so the later start also shortens it, from
// 0.9 to 0.8.
constexpr Twins kEasierTwins{-0.35f, 0.12f, 0.9f, 2.0f};

}  // namespace

Level_Stick::Level_Stick() : form_(stickInfo()) {
    setWind(0);
    setDistance(0);
    // Chosen once for the whole mission; the lambdas below capture t by value and so carry their
    // own copy.
    const Twins t = StoryMissionForm::easierLevels() ? kEasierTwins : kTwins;
    // The platform takes no pool of blood.
    const StoryCastMember cast[] = {
        {.make = [t](const auto&) {
             // The two directions are separate: he stands facing West but runs East, towards
             // kRunTo.
             return Human::standing_RunningDesperateFromToSpeedDirRunDirSize({0.15f, kPlatformY}, kRunTo, t.runSpeed,
                                                                            Behavior::West, Behavior::East, 0.4f);
         },
         .groundBlood = false,
         .growTarget = t.grow,
         .target = true},
        {.make = [t](const auto&) {
             // He walks between the first two points at paceSpeed; the third point and runSpeed
             // apply only to his flight.
             return Human::standingWalkingStandingWalking_RunningDesperateFromToTo2DirSpeedRunSpeedRunDirSize(
                 {t.paceFrom, kPlatformY}, {0.45f, kPlatformY}, kRunTo, Behavior::West, t.paceSpeed, t.runSpeed,
                 Behavior::East, 0.4f);
         },
         .groundBlood = false,
         .growTarget = t.grow,
         .target = true},
    };
    // The numbers are row positions in cast, so reordering the rows means renumbering here. The
    // post comes after both twins in the drawing order.
    const StoryDrawPlace drawOrder[] = {
        StoryDrawPlace::person(0), StoryDrawPlace::person(1),
        StoryDrawPlace::prop(Obstacle::initWithPosSize<props::Post_Train>({1.31f, -0.57f}, 0.41f)),
    };
    // The result follows the rows of cast, not the drawing order: row 0 is the standing twin, row
    // 1 the pacing one.
    const auto people = StoryCast::build(*this, cast, drawOrder);
    humanA_ = people[0];
    humanB_ = people[1];
}

std::vector<std::string> Level_Stick::texturesArray() const {
    using IM = ImageManager;
    return StoryMissionForm::textures({&IM::train, &IM::train_layers, StoryMissionForm::kAimTexture,
                                       &IM::blood_ground, &IM::rocket_explosion, &IM::hurt, &IM::windowFrame,
                                       &IM::dying_fallback, &IM::dying_knees, &IM::walking, &IM::standing,
                                       &IM::talking, &IM::running_desperate, &IM::running_desperate_back});
}

void Level_Stick::drawBackGround() {
    StoryMissionForm::drawSceneQuad(&ImageManager::bind_train, bg_origin(), bg_size());
}

float Level_Stick::zoom0() { return GameLogic::getGameMode() == 1 ? 1.2f : 1.0f; }

// One twin out of bounds is enough, even if the other is already dead.
bool Level_Stick::enemyEscaped() { return StoryRules::anyTargetOutOfBounds(*this); }

// Shot while running off: the panic run itself, not one of its kin, was the last thing he did.
void Level_Stick::checkAchievement() {
    const bool shotRunning = StoryRules::previousBehaviorIs<Behavior_Running_Desperate>(humanA_) ||
                             StoryRules::previousBehaviorIs<Behavior_Running_Desperate>(humanB_);
    // The run test alone says nothing about the other twin, so both deaths are required as well.
    // One shot standing and the other shot in flight qualifies; both shot before either runs does
    // not.
    if (StoryRules::allDead({humanA_, humanB_}) && shotRunning) provideAchievementReward();
    StoryMissionForm::dismissAchievementViewAfter(timeOfAchievement_);
}

}  // namespace qm
