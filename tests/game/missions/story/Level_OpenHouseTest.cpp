/*
 * Plays the mission opened as (7, 4) through the shared story fixture and checks its cast, the
 * target's escape, a bystander's death and the achievement. Tests about time move the clock with
 * playUntil or frames, while the edge of the escape line is reached by placing the target by hand
 * and running the rule directly. Outcomes are read from myResult: 0 while the mission runs, 1 for
 * a win, 8 for an innocent, 15 for an escape.
 */
#include "game/missions/story/Level_OpenHouse.h"

#include <gtest/gtest.h>

#include "game/config/ABTestManagerSniper.h"
#include "game/engine/Human.h"
#include "game/engine/Target.h"
#include "game/records/RecordsManager.h"
#include "support/StoryMissionTest.h"

namespace qm {
namespace {

class Level_OpenHouseTest : public test::StoryMissionTest {
protected:
    std::shared_ptr<Level_OpenHouse> play() { return StoryMissionTest::play<Level_OpenHouse>(7, 4); }
    // Puts the cowboy's hit centre at x and runs the mission's rule.
    static void standAt(Level_OpenHouse& m, float x) {
        m.businessman()->mainTarget()->setPos({x, 0.7f});
        // Calling the rule itself instead of playing a frame keeps his walk from carrying him off
        // the chosen x before it is judged.
        m.logic(0);
    }
};

TEST_F(Level_OpenHouseTest, TheCowboyCrossesTheRoofAmongFour) {
    auto house = play();
    ASSERT_TRUE(house);
    EXPECT_EQ(house->killList(), (CharacterList{house->businessman()}));
    EXPECT_EQ(house->charactersList().size(), 5u);
    EXPECT_EQ(house->drawList().size(), 5u);
    EXPECT_EQ(house->businessman()->style(), 6);
    EXPECT_EQ(*house->missionName(), "Dusty Old West");
}

TEST_F(Level_OpenHouseTest, HeEscapesAtTheRoofsMiddleOnlyAfterFiveSeconds) {
    auto house = play();
    playUntil(4.9);
    const Point was = house->businessman()->mainTarget()->getPos();
    standAt(*house, 0.1f);
    EXPECT_EQ(house->myResult, 0);
    // At x 0.1 he is already past the line, so left there he could end the mission during the
    // frames up to 5.0.
    house->businessman()->mainTarget()->setPos(was);
    playUntil(5.0);
    // The line at x -0.1 belongs to the escape: -0.1001 is still short of it, -0.1 loses.
    standAt(*house, -0.1001f);
    EXPECT_EQ(house->myResult, 0);
    standAt(*house, -0.1f);
    EXPECT_EQ(house->myResult, 15);
    EXPECT_EQ(*house->comment(), "Don't let him escape!");
}

TEST_F(Level_OpenHouseTest, UnshotHeWalksToTheMiddleAndIsLost) {
    auto house = play();
    while (house->myResult == 0 && GameLogic::getGameTime() < 20) frames(1);
    EXPECT_EQ(house->myResult, 15);
    // 1.3 / 0.18 is about 7.2 s, well past the five seconds, so here his position and not the
    // clock decides.
    EXPECT_NEAR(house->timeOfResult(), 1.3 / 0.18, 0.2);  // 1.3 of the roof at his pace
    EXPECT_EQ(house->DT(), 2.5);
}

// Shooting anybody else keeps the engine's own comment.
TEST_F(Level_OpenHouseTest, ABystanderShotLosesWithTheEnginesComment) {
    auto house = play();
    playUntil(1);
    shoot(std::dynamic_pointer_cast<Human>(house->charactersList()[3]));
    EXPECT_EQ(house->myResult, 8);
    EXPECT_EQ(*house->comment(), "Ya killed an innocent!");
}

TEST_F(Level_OpenHouseTest, AWinUnderThreeSecondsPays) {
    for (double at : {2.9, 3.05}) {
        SCOPED_TRACE(at);
        // Cleared in each round, so that what the paid 2.9 s win stored cannot colour the one at
        // 3.05 s.
        RecordsManager::sharedRecordsManager().reset();
        auto house = play();
        setStars(1);
        playUntil(at);
        shoot(house->businessman());
        frames(1);
        EXPECT_EQ(house->myResult, 1);
        EXPECT_EQ(*house->comment(), "Well done!");
        EXPECT_EQ(house->hasAccomplishedAchievement(), at < 3);
        GameLogic::termina(true);
    }
}

TEST_F(Level_OpenHouseTest, TheEasierLevelsGrowTheCowboysTarget) {
    const float plain = play()->businessman()->mainTarget()->getHorizDim();
    GameLogic::termina(true);
    // Set between the two plays, so that only the second mission is built with it.
    ABTestManagerSniper::sharedABTestManager().setTestForTestKey("kABTest_easierLevels", 2);
    EXPECT_NEAR(play()->businessman()->mainTarget()->getHorizDim(), plain * 1.7f, 1e-5);
}

}  // namespace
}  // namespace qm
