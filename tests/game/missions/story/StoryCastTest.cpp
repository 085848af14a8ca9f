#include "game/missions/story/StoryCast.h"

#include <gtest/gtest.h>

#include "game/behaviors/Behavior_Death.h"
#include "game/engine/Human.h"
#include "game/engine/Level.h"
#include "support/StoryMissionTest.h"

namespace qm {
namespace {

class StoryCastTest : public test::StoryMissionTest {};

std::function<std::shared_ptr<Human>(const StoryCastMember::People&)> standingAt(float x) {
    return [x](const StoryCastMember::People&) { return Human::standingAtDirSize({x, 0}, Behavior::East, 0.4f); };
}

TEST_F(StoryCastTest, EachRowGoesIntoItsListsWithItsOptions) {
    Level level;
    const StoryCastMember rows[] = {
        {.make = standingAt(-1), .style = 4, .deathMode = Behavior_Death::kModeFallback, .target = true},
        {.make = standingAt(0), .wallBlood = true, .groundBlood = false, .growTarget = 2, .client = true},
        {.make = standingAt(1), .object = true},
        {.make = standingAt(2), .acts = false},  // scenery: drawn, never hit
    };
    const auto people = StoryCast::build(level, rows);
    ASSERT_EQ(people.size(), 4u);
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
    EXPECT_FLOAT_EQ(people[1]->mainTarget()->getHorizDim(), 2 * plain->mainTarget()->getHorizDim());
}

TEST_F(StoryCastTest, AnObjectsDeathIsNoLossAndSceneryCannotBeHit) {
    load(1, 1);  // a running mission for the shot's clock and scope
    auto level = GameLogic::getLevel();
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
    EXPECT_EQ(level->myResult, 0);
}

}  // namespace
}  // namespace qm
