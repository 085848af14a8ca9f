/*
 * Exercises the small questions missions ask of their people: where a wall takes blood, who has
 * reacted and how long ago, what someone was doing before, and who is dead. Rules that depend on
 * time need a running mission for its clock, so those tests load one and step it between checks.
 * The others work on bare values or a plain Level. Null people are passed in on purpose, since the
 * rules must accept them.
 */
#include "game/missions/story/StoryRules.h"

#include <gtest/gtest.h>

#include "game/behaviors/Behavior_Sitting_Car.h"
#include "game/behaviors/Behavior_Standing.h"
#include "game/behaviors/Behavior_Talking.h"
#include "game/behaviors/Behavior_Walking.h"
#include "game/engine/Human.h"
#include "game/engine/Level.h"
#include "game/engine/Obstacle.h"
#include "support/StoryMissionTest.h"

namespace qm {
namespace {

class StoryRulesTest : public test::StoryMissionTest {};

TEST_F(StoryRulesTest, AWallTakesBloodEverywhereButInsideItsCleanStretches) {
    const StoryRules::XInterval clean[] = {{-1.0f, -0.5f}, {0.58f, 1.01f}};
    struct Case {
        float x;
        bool blood;
    };
    // The stretches are open at both ends: -0.7 lies inside the first and stays clean, while -1.0
    // and -0.5 sit on its edges and take blood.
    for (const Case& c : {Case{-1.2f, true}, Case{-1.0f, true}, Case{-0.7f, false}, Case{-0.5f, true},
                          Case{0.0f, true}, Case{0.8f, false}, Case{1.01f, true}}) {
        SCOPED_TRACE(c.x);
        EXPECT_EQ(StoryRules::spillsBloodWallAt(c.x, clean), c.blood);
    }
    // The same x was clean above; with no stretches the whole wall takes blood.
    EXPECT_TRUE(StoryRules::spillsBloodWallAt(0.8f, {}));
}

TEST_F(StoryRulesTest, ReactionsCountFromTheirOwnTimeAndThePreviousBehaviourIsKnownByClass) {
    load(1, 1);
    auto talker = Human::talking_RunningDesperateFromToSpeedDirRunDirSize({0, 0}, {10, 0}, 1, 0, 0, 0.4f);
    EXPECT_FALSE(StoryRules::hasReacted(talker));
    // Without a reaction there is no window to elapse, however long the mission has run.
    EXPECT_FALSE(StoryRules::reactionWindowElapsed(talker, 0.5));
    playUntil(1.0);
    talker->react();
    EXPECT_TRUE(StoryRules::hasReacted(talker));
    EXPECT_TRUE(StoryRules::previousBehaviorIs<Behavior_Talking>(talker));
    EXPECT_FALSE(StoryRules::previousBehaviorIs<Behavior_Standing>(talker));
    playUntil(1.4);
    // The reaction came at about 1.0, so only 0.4 s have passed. Counting from the mission's start
    // would already give 1.4 s and wrongly pass the 0.5 s window.
    EXPECT_FALSE(StoryRules::reactionWindowElapsed(talker, 0.5));
    playUntil(1.6);
    EXPECT_TRUE(StoryRules::reactionWindowElapsed(talker, 0.5));
    EXPECT_EQ(StoryRules::deadCount({talker, nullptr}), 0);
    talker->die();
    EXPECT_EQ(StoryRules::deadCount({talker, nullptr}), 1);
    // A null is skipped when the dead are counted, yet it keeps a group from being all dead, even
    // with its one real person killed.
    EXPECT_FALSE(StoryRules::allDead({talker, nullptr}));
}

// A kin of the class (a car seat is a kind of walk) is not the class itself.
TEST_F(StoryRulesTest, ThePreviousBehaviourMustBeOfTheVeryClass) {
    load(1, 1);
    auto rider = Human::sittingFromOnCarToSpeedDirSize({0, 0}, {1, 0}, 0.3f, Behavior::East, 0.4f);
    auto walker = Human::walkingFromToSpeedDirSize({0, 0}, {1, 0}, 0.3f, Behavior::East, 0.4f);
    // Dying replaces the current behaviour, so the ride and the walk become the previous ones.
    for (const auto& person : {rider, walker}) person->die();
    // A dynamic_cast would accept the car seat as a walk, so the rule has to compare exact types.
    EXPECT_FALSE(StoryRules::previousBehaviorIs<Behavior_Walking>(rider));
    EXPECT_TRUE(StoryRules::previousBehaviorIs<Behavior_Sitting_Car>(rider));
    EXPECT_TRUE(StoryRules::previousBehaviorIs<Behavior_Walking>(walker));
    EXPECT_FALSE(StoryRules::previousBehaviorIs<Behavior_Walking>(nullptr));
}

TEST_F(StoryRulesTest, TheDeadOfTheDrawListAreItsPeopleNotItsProps) {
    Level level;
    auto a = Human::standingAtDirSize({0, 0}, Behavior::East, 0.4f);
    auto b = Human::standingAtDirSize({1, 0}, Behavior::East, 0.4f);
    level.setDrawList({a, Obstacle::initWithPosSize({0, 0}, 0.3f), b});
    EXPECT_EQ(StoryRules::deadInDrawList(level), 0);
    a->die();
    b->die();
    EXPECT_EQ(StoryRules::deadInDrawList(level), 2);
}

// A watcher reacts to a body he watches once; seen again on later frames it changes nothing.
TEST_F(StoryRulesTest, AWatcherSeeingTheDeadReactsOnce) {
    load(1, 1);
    auto guard = Human::standingAtDirSize({0, 0}, Behavior::West, 0.4f);
    auto body = Human::standingAtDirSize({-0.5f, 0}, Behavior::East, 0.4f);
    guard->setShouldExclamate(true);
    guard->setVisionList(CharacterList{body});
    // The body is already in view but still alive, so watching alone triggers nothing.
    EXPECT_FALSE(StoryRules::reactOnceOnSeeingTheDead(guard));
    body->die();
    playUntil(0.5);
    EXPECT_TRUE(StoryRules::reactOnceOnSeeingTheDead(guard));
    const double first = guard->timeOfReaction();
    playUntil(1.0);
    EXPECT_FALSE(StoryRules::reactOnceOnSeeingTheDead(guard));
    // The clock moved from 0.5 to 1.0 in between, so a second reaction would show up as a later
    // time.
    EXPECT_EQ(guard->timeOfReaction(), first);
    // The dead and the blind never react.
    auto deadWatcher = Human::standingAtDirSize({0, 0}, Behavior::West, 0.4f);
    // He is given the same dead body to watch, so only his own death can hold him back. The last
    // check uses a living person with no vision list.
    deadWatcher->setVisionList(CharacterList{body});
    deadWatcher->die();
    EXPECT_FALSE(StoryRules::reactOnceOnSeeingTheDead(deadWatcher));
    EXPECT_FALSE(StoryRules::reactOnceOnSeeingTheDead(Human::standingAtDirSize({0, 0}, Behavior::West, 0.4f)));
}

}  // namespace
}  // namespace qm
