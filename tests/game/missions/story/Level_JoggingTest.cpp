/*
 * Takes the referee and his wife through a jog across the park and checks each way it can end: he
 * gets away (15), he is shot (1), or she is shot first (8). Each test starts the mission, lets it
 * run to a chosen second so that the couple have come in, fires, and then looks at the result, the
 * positions or the money. The first result stands, whatever is shot after it.
 */
#include "game/missions/story/Level_Jogging.h"

#include <gtest/gtest.h>

#include "game/engine/Human.h"
#include "game/records/RecordsManager.h"
#include "support/StoryMissionTest.h"

namespace qm {
namespace {

class Level_JoggingTest : public test::StoryMissionTest {
protected:
    std::shared_ptr<Level_Jogging> play() { return StoryMissionTest::play<Level_Jogging>(7, 1); }
};

TEST_F(Level_JoggingTest, TheRefereeIsTheOnlyTargetAmongElevenAndHisWifeJogsBesideHim) {
    auto jogging = play();
    ASSERT_TRUE(jogging);
    EXPECT_EQ(jogging->killList(), (CharacterList{jogging->criminal()}));
    EXPECT_EQ(jogging->charactersList().size(), 11u);
    EXPECT_EQ(jogging->passersBy().size(), 9u);
    EXPECT_EQ(jogging->wife()->style(), 14);
    EXPECT_EQ(jogging->charactersList()[4], jogging->wife());
    EXPECT_EQ(jogging->charactersList()[5], jogging->criminal());
    EXPECT_EQ(jogging->wife()->behaviorList().front()->drawPhase(), 0.3);
}

// He starts outside the park to the west and may not be lost while he comes in;
// unshot he jogs out to the east and is gone.
TEST_F(Level_JoggingTest, TheRefereeEscapesOnlyAfterFiveSeconds) {
    auto jogging = play();
    EXPECT_TRUE(jogging->isOutOfBounds(jogging->criminal()));
    playUntil(0.5);
    EXPECT_TRUE(jogging->isOutOfBounds(jogging->criminal()));
    EXPECT_FALSE(jogging->enemyEscaped());
    while (jogging->myResult == 0 && GameLogic::getGameTime() < 30) frames(1);
    EXPECT_EQ(jogging->myResult, 15);
    // He is out of bounds from the first moment, so being outside cannot count by itself; the time
    // limit keeps his way in from being taken for an escape.
    EXPECT_GT(jogging->timeOfResult(), Level_Jogging::kEscapeAfter);
    EXPECT_GT(jogging->criminal()->pos().x, 0);
    EXPECT_EQ(*jogging->comment(), "Targets have escaped!");
}

// A miss: the joggers turn and run back the way they came, he among them.
TEST_F(Level_JoggingTest, AMissSendsHimRunningBackWest) {
    auto jogging = play();
    playUntil(3);
    shootAt({0, 1.5f});
    // Both places are noted after the shot and before the next frame, so the comparison below
    // measures only what the shot made them do.
    const float his = jogging->criminal()->pos().x, hers = jogging->wife()->pos().x;
    frames(30);
    EXPECT_LT(jogging->criminal()->pos().x, his);
    EXPECT_GT(jogging->wife()->pos().x, hers);  // she runs on east
}

TEST_F(Level_JoggingTest, KillingTheWifeLosesAndTheCoupleBothDeadPays) {
    auto jogging = play();
    setStars(1);
    playUntil(4);
    shoot(jogging->wife());
    EXPECT_EQ(jogging->myResult, 8);
    frames(1);
    EXPECT_FALSE(jogging->hasAccomplishedAchievement());
    shoot(jogging->criminal());
    frames(1);
    EXPECT_EQ(jogging->myResult, 8);
    // Her death alone did not pay a frame earlier; his, added to it, does. The mission stays lost
    // with 8, yet the money rises by 1060.
    EXPECT_TRUE(jogging->hasAccomplishedAchievement());
    EXPECT_EQ(RecordsManager::sharedRecordsManager().money(), 200 + 1060);
    EXPECT_EQ(*jogging->tipForGameResult(8), "He is accompanied by his wife...");
}

TEST_F(Level_JoggingTest, TheRefereeShotAheadOfHisWifeWins) {
    auto jogging = play();
    playUntil(4);
    shoot(jogging->criminal());
    EXPECT_EQ(jogging->myResult, 1);
    EXPECT_TRUE(jogging->wife()->isAlive());
    EXPECT_EQ(*jogging->comment(), "That's a real penalty!");
}

}  // namespace
}  // namespace qm
