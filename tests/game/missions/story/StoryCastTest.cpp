/*
 * Builds small casts from tables of rows and checks what StoryCast::build makes of them. A row's
 * factory creates the person, and its other fields decide which level lists he joins, how he dies,
 * how he reacts and whom he watches. The returned people stand in table order, so a test finds a
 * row's person by its index. Most tests need only a bare Level; the one that fires shots loads a
 * running mission first.
 */
#include "game/missions/story/StoryCast.h"

#include <gtest/gtest.h>

#include "game/behaviors/Behavior_Death.h"
#include "game/behaviors/Behavior_Death_Car.h"
#include "game/behaviors/Behavior_Running_Desperate.h"
#include "game/behaviors/Behavior_Shooting.h"
#include "game/engine/Human.h"
#include "game/engine/Level.h"
#include "game/engine/Obstacle.h"
#include "support/StoryMissionTest.h"

namespace qm {
namespace {

class StoryCastTest : public test::StoryMissionTest {};

// Makes a row factory that remembers only x and ignores the people it is handed, so such rows do
// not depend on their place in the table.
std::function<std::shared_ptr<Human>(const StoryCastMember::People&)> standingAt(float x) {
    return [x](const StoryCastMember::People&) { return Human::standingAtDirSize({x, 0}, Behavior::East, 0.4f); };
}

TEST_F(StoryCastTest, EachRowGoesIntoItsListsWithItsOptions) {
    Level level;
    // Fields a row does not name keep the defaults of StoryCastMember, so these rows also check
    // that an option set on one person does not leak to the next.
    const StoryCastMember rows[] = {
        {.make = standingAt(-1), .style = 4, .deathMode = Behavior_Death::kModeFallback, .target = true},
        {.make = standingAt(0), .wallBlood = true, .groundBlood = false, .growTarget = 2, .client = true},
        {.make = standingAt(1), .object = true},
        {.make = standingAt(2), .acts = false},  // scenery: drawn, never hit
    };
    const auto people = StoryCast::build(level, rows);
    ASSERT_EQ(people.size(), 4u);
    // Three of the four people act; the last is missing here but still counted in the draw list
    // below.
    EXPECT_EQ(level.charactersList(), (CharacterList{people[0], people[1], people[2]}));
    EXPECT_EQ(level.killList(), (CharacterList{people[0]}));
    EXPECT_EQ(level.objectList(), (CharacterList{people[2]}));
    EXPECT_EQ(level.drawList().size(), 4u);
    EXPECT_EQ(people[0]->style(), 4);
    auto death = [](const std::shared_ptr<Human>& p) {
        return std::dynamic_pointer_cast<Behavior_Death>(p->deathBehavior());
    };
    EXPECT_EQ(death(people[0])->mode(), Behavior_Death::kModeFallback);
    EXPECT_TRUE(death(people[1])->shouldSpillBloodWall());
    EXPECT_FALSE(death(people[1])->shouldSpillBloodGround());
    EXPECT_TRUE(people[1]->client());
    const auto plain = Human::standingAtDirSize({0, 0}, Behavior::East, 0.4f);
    // Measured against a person from the same factory call without the option, so the check holds
    // whatever the base width is.
    EXPECT_FLOAT_EQ(people[1]->mainTarget()->getHorizDim(), 2 * plain->mainTarget()->getHorizDim());
}

TEST_F(StoryCastTest, AnObjectsDeathIsNoLossAndSceneryCannotBeHit) {
    load(1, 1);  // a running mission for the shot's clock and scope
    auto level = GameLogic::getLevel();
    // The two stand 2.4 apart, so a shot at one is not also a shot at the other.
    const StoryCastMember rows[] = {
        {.make = standingAt(-1.2f), .object = true},
        {.make = standingAt(1.2f), .acts = false},
    };
    const auto people = StoryCast::build(*level, rows);
    shoot(people[0]);
    EXPECT_FALSE(people[0]->isAlive());
    shoot(people[1]);
    EXPECT_TRUE(people[1]->isAlive());
    frames(2);
    // The result stays open: the object's death neither loses the mission nor counts as the win.
    EXPECT_EQ(level->myResult, 0);
}

TEST_F(StoryCastTest, ADrawOrderPutsPropsBetweenPeopleAndLeavesTheOtherListsInTableOrder) {
    Level level;
    const StoryCastMember rows[] = {
        {.make = standingAt(-1), .target = true},
        {.make = standingAt(0)},
        {.make = standingAt(1), .drawn = false},  // the order decides, not the flag
    };
    const auto booth = Obstacle::initWithPosSize({0, 0}, 0.3f);
    // People are named by their row index and props by pointer. Index 7 has no row in this cast of
    // three, and person 1 is not named, so neither appears in the drawing.
    const StoryDrawPlace order[] = {StoryDrawPlace::person(2), StoryDrawPlace::prop(booth),
                                    StoryDrawPlace::person(0), StoryDrawPlace::person(7)};
    const auto people = StoryCast::build(level, rows, order);
    EXPECT_EQ(level.charactersList(), (CharacterList{people[0], people[1], people[2]}));
    EXPECT_EQ(level.killList(), (CharacterList{people[0]}));
    // A row the cast lacks is left out, logged.
    const DrawList drawn{people[2], booth, people[0]};
    EXPECT_EQ(level.drawList(), drawn);
}

TEST_F(StoryCastTest, ReactionsRunsLoopTailsAndWatchersAreSetFromTheRows) {
    Level level;
    StoryCastMember rows[] = {
        {.make = standingAt(-1), .watches = std::vector<size_t>{1, 2}},  // names a row below its own
        {.make = standingAt(0), .exclamate = true, .watches = std::vector<size_t>{}},
        {.make = standingAt(1),
         .reactionRun = StoryCastMember::Run{{10, 0}, 1.25f, Behavior::East},
         .loopTail = [](const StoryCastMember::People& above) -> BehaviorList {
             // The tail is handed the people made so far, so it may refer to rows above its own;
             // at(0) would throw if the first person were not there yet.
             return {Behavior_Shooting::atDirSizeVictimNShotsToKill(Behavior::East, 0.4f, above.at(0), 0)};
         }},
    };
    const auto people = StoryCast::build(level, rows);
    ASSERT_TRUE(people[0]->visionList());
    ASSERT_EQ(people[0]->visionList()->size(), 2u);
    // Vision lists hold weak pointers, so the entry is locked before it is compared.
    EXPECT_EQ(people[0]->visionList()->at(1).lock(), people[2]);
    ASSERT_TRUE(people[1]->visionList());
    EXPECT_TRUE(people[1]->visionList()->empty());
    EXPECT_FALSE(people[2]->visionList());
    EXPECT_TRUE(people[1]->shouldExclamate());
    EXPECT_FALSE(people[2]->shouldExclamate());
    ASSERT_TRUE(people[2]->reactionBehaviorList());
    ASSERT_EQ(people[2]->reactionBehaviorList()->size(), 1u);
    auto run = std::dynamic_pointer_cast<Behavior_Running_Desperate>(people[2]->reactionBehaviorList()->front());
    ASSERT_TRUE(run);
    EXPECT_EQ(run->destination(), (Point{10, 0}));
    EXPECT_FLOAT_EQ(run->speed(), 1.25f);
    // The factory's standing behaviour comes first and the tail is added after it, giving two
    // entries.
    ASSERT_EQ(people[2]->behaviorList().size(), 2u);
    auto shot = std::dynamic_pointer_cast<Behavior_Shooting>(people[2]->behaviorList().back());
    ASSERT_TRUE(shot);
    EXPECT_EQ(shot->victim, people[0]);
}

// A row without a style keeps the factory's; a replaced death takes the row's death options.
TEST_F(StoryCastTest, AFactorysStyleStaysAndADeathCanBeReplaced) {
    Level level;
    const StoryCastMember rows[] = {
        {.make = [](const auto&) {
             return Human::standing_WavingRunningDesperateFromToSpeedDirRunDirSize({0, 0}, {10, 0}, 0.5f,
                                                                                   Behavior::East, Behavior::East, 0.3f);
         }},
        {.make = standingAt(1),
         .death = [](float) { return std::make_shared<Behavior_Death_Car>(); },
         .wallBlood = true},
    };
    const auto people = StoryCast::build(level, rows);
    // The row names no style, so a value other than 0 must come from the factory; writing a
    // default over it would lose it.
    EXPECT_NE(people[0]->style(), 0);
    auto death = std::dynamic_pointer_cast<Behavior_Death_Car>(people[1]->deathBehavior());
    ASSERT_TRUE(death);
    // The replacement death did not set this itself, so the row's blood options must be applied
    // after the death is swapped in.
    EXPECT_TRUE(death->shouldSpillBloodWall());
}

TEST_F(StoryCastTest, HiddenUnhittableLaggingAndAllSeeingRows) {
    Level level;
    const StoryCastMember rows[] = {
        {.make = standingAt(-1), .invisible = true, .invulnerable = true, .drawPhase = 0.25},
        {.make = standingAt(0), .watchesAllDrawn = true},
        {.make = standingAt(1), .drawn = false},  // not drawn: not watched either
    };
    const auto people = StoryCast::build(level, rows);
    EXPECT_TRUE(people[0]->invisible());
    EXPECT_TRUE(people[0]->invunerable());
    // Compared exactly, which is sound because 0.25 has an exact binary form.
    EXPECT_EQ(people[0]->behaviorList().front()->drawPhase(), 0.25);
    ASSERT_TRUE(people[1]->visionList());
    // One entry out of three people: the undrawn one is left out, and so is the watcher himself.
    ASSERT_EQ(people[1]->visionList()->size(), 1u);
    EXPECT_EQ(people[1]->visionList()->front().lock(), people[0]);
}

}  // namespace
}  // namespace qm
