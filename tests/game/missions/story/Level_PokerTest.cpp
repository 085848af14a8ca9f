/*
 * Plays the mission opened as (1, 4), where an agent and a card shark stand twice, each with a
 * copy that shares his fate. The tests cover the win by one shot, the shark's reaction to a loud
 * miss (14), and the agent's death, which is 9 when the player shoots him and 10 when the shark
 * does. They also fix which result stands when two causes meet, and that an achievement can still
 * be paid after a loss. Misses are aimed at a fixed empty point on the wall.
 */
#include "game/missions/story/Level_Poker.h"

#include <gtest/gtest.h>

#include "game/engine/Aim.h"
#include "game/engine/Human.h"
#include "game/records/RecordsManager.h"
#include "support/StoryMissionTest.h"

namespace qm {
namespace {

class Level_PokerTest : public test::StoryMissionTest {
protected:
    // Asks GameLogic for the running mission, so it serves where a test's own pointer has gone out
    // of scope, as after the loop over weapons. It is null when another kind of mission is
    // running.
    std::shared_ptr<Level_Poker> poker() { return std::dynamic_pointer_cast<Level_Poker>(GameLogic::getLevel()); }
    // A point on the café wall where nobody stands.
    static constexpr Point kNobody{-1.4f, 1.2f};
};

TEST_F(Level_PokerTest, ThePairStandsTwiceAndOneShotKillsTheSharkAndHisCopy) {
    auto level = play<Level_Poker>(1, 4);
    ASSERT_TRUE(level);
    const CharacterList acting{level->agent(), level->criminal(), level->agentAux(), level->criminalAux()};
    EXPECT_EQ(level->charactersList(), acting);
    EXPECT_EQ(level->killList(), (CharacterList{level->criminal(), level->criminalAux()}));
    EXPECT_TRUE(level->agent()->client());
    EXPECT_TRUE(level->agentAux()->client());
    EXPECT_EQ(level->agent()->style(), 2);
    // The copy is on the killList too, so a win from this single shot needs both sharks to fall.
    shoot(level->criminal());
    EXPECT_FALSE(level->criminal()->isAlive());
    EXPECT_FALSE(level->criminalAux()->isAlive());
    EXPECT_TRUE(level->agent()->isAlive());
    EXPECT_EQ(level->myResult, 1);
    EXPECT_EQ(*level->comment(), "Paid back, with interest.");
    // A win has no tip, so the returned pointer has to be tested before it is read.
    EXPECT_FALSE(level->tipForGameResult(1));
}

TEST_F(Level_PokerTest, ALoudMissScaresTheSharkASilencedOneGoesUnnoticed) {
    struct Case {
        int32_t weapon;
        int32_t result;
    };
    // The same miss at the same spot is played with a loud weapon (0) and a silenced one (3), so
    // the noise alone makes the difference between 14 and 0.
    for (const Case& c : {Case{0, 14}, Case{3, 0}}) {
        SCOPED_TRACE(c.weapon);
        RecordsManager::sharedRecordsManager().setAim(c.weapon);
        auto level = play<Level_Poker>(1, 4);
        // Checks the premise of the round, that only weapon 3 is silenced.
        ASSERT_EQ(GameLogic::getAim()->isSilenced(), c.weapon == 3);
        frames(10);
        shootAt(kNobody);
        frames(2);
        EXPECT_EQ(level->myResult, c.result);
        EXPECT_EQ(level->criminal()->didReact(), c.result == 14);
    }
    EXPECT_EQ(*poker()->tipForGameResult(14), "Try one shot one kill.");
}

TEST_F(Level_PokerTest, KillingTheScaredSharkBeforeTheResultScreenPaysTheAchievement) {
    auto level = play<Level_Poker>(1, 4);
    setStars(1);
    frames(10);
    shootAt(kNobody);
    frames(2);
    ASSERT_EQ(level->myResult, 14);
    EXPECT_EQ(*level->comment(), "Damn...");
    // He dies after the loss was set but while frames still run, so the achievement is paid and
    // the result stays 14.
    shoot(level->criminal());
    frames(2);
    EXPECT_FALSE(level->criminal()->isAlive());
    EXPECT_TRUE(RecordsManager::sharedRecordsManager().achievement_poker());
    EXPECT_EQ(level->myResult, 14);
}

TEST_F(Level_PokerTest, ShootingTheAgentLosesWithItsOwnTexts) {
    auto level = play<Level_Poker>(1, 4);
    shoot(level->agent());
    EXPECT_EQ(level->myResult, 9);
    EXPECT_EQ(*level->comment(), "You killed our agent!");
    EXPECT_EQ(*level->tipForGameResult(9), "Damn..");
    EXPECT_EQ(level->clientWasKilledComment(), "Our agent was killed!");
    // The tip goes by the number passed in, not by the mission's own result, which is 9 here.
    EXPECT_EQ(*level->tipForGameResult(10), "Protect your pal!");
}

TEST_F(Level_PokerTest, LeftAloneTheSharkShootsTheAgentWhenHisTalkIsOver) {
    auto level = play<Level_Poker>(1, 4);
    while (level->myResult == 0 && GameLogic::getGameTime() < 10) frames(1);
    // This is the result number; the ten seconds in the loop only keep a mission without an end
    // from hanging the test.
    EXPECT_EQ(level->myResult, 10);
    EXPECT_FALSE(level->agent()->isAlive());
    EXPECT_FALSE(level->agentAux()->isAlive());  // each shark shoots his own agent
    EXPECT_TRUE(level->criminal()->isAlive());
    EXPECT_EQ(*level->comment(), "Our agent was killed!");
}

// The mission's own rule runs before the engine's loss tests of the same frame.
TEST_F(Level_PokerTest, AScaredSharkOutranksADeadAgentInTheSameFrame) {
    auto level = play<Level_Poker>(1, 4);
    frames(5);
    // Both causes are set by hand with no frame between them, so the next frame finds them
    // together. The rule that runs first sets 14, and the dead agent does not replace it.
    level->criminal()->react();
    level->agent()->die();
    frames(1);
    EXPECT_EQ(level->myResult, 14);
}

}  // namespace
}  // namespace qm
