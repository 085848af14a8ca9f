#include "game/missions/story/Level_Trampoline.h"

#include <gtest/gtest.h>

#include "game/engine/Human.h"
#include "game/records/RecordsManager.h"
#include "support/StoryMissionTest.h"

namespace qm {
namespace {

class Level_TrampolineTest : public test::StoryMissionTest {
protected:
    std::shared_ptr<Level_Trampoline> play() { return StoryMissionTest::play<Level_Trampoline>(6, 4); }
};

TEST_F(Level_TrampolineTest, AKillAtTheFirstShotWinsWithBothGuardsAlive) {
    auto trampoline = play();
    ASSERT_TRUE(trampoline);
    EXPECT_EQ(trampoline->killList().size(), 3u);
    playUntil(1.0);
    shoot(trampoline->humanA());
    EXPECT_EQ(trampoline->shotsfired(), 1);
    frames(1);
    EXPECT_EQ(trampoline->myResult, 1);
    EXPECT_TRUE(trampoline->bodyGuardA()->isAlive());
    EXPECT_TRUE(trampoline->bodyGuardB()->isAlive());
    EXPECT_EQ(trampoline->killList(), (CharacterList{trampoline->humanA()}));
    EXPECT_FALSE(trampoline->bodyGuardA()->didReact());
    EXPECT_EQ(*trampoline->comment(), "Neat!");
}

// A miss alarms both guards; the first of them to shoot kills the player.
TEST_F(Level_TrampolineTest, AMissAlarmsTheGuardsWhoShootThePlayer) {
    auto trampoline = play();
    playUntil(1.0);
    shootAt({-1.5f, 0.8f});
    frames(1);
    EXPECT_TRUE(trampoline->bodyGuardA()->didReact());
    EXPECT_TRUE(trampoline->bodyGuardB()->didReact());
    EXPECT_FALSE(trampoline->bodyGuardA()->blockReaction());
    while (trampoline->myResult == 0 && GameLogic::getGameTime() < 5) frames(1);
    EXPECT_EQ(trampoline->myResult, 19);
    EXPECT_LT(GameLogic::getGameTime(), 2.1);
}

TEST_F(Level_TrampolineTest, LeftAloneTheFirstGuardShootsThePlayerAfterHisMinute) {
    auto trampoline = play();
    playUntil(59.0);
    EXPECT_EQ(trampoline->myResult, 0);
    while (trampoline->myResult == 0 && GameLogic::getGameTime() < 70) frames(1);
    EXPECT_EQ(trampoline->myResult, 19);
}

// The flip flag is the mission's: a retry after a paid flip starts without one.
TEST_F(Level_TrampolineTest, AKillInTheMiddleOfAFlipPaysAndARetryStartsWithoutAFlip) {
    auto trampoline = play();
    setStars(1);
    while (trampoline->flipFlag() == 0 && GameLogic::getGameTime() < 10) frames(1);
    ASSERT_EQ(trampoline->flipFlag(), 1);
    EXPECT_EQ(trampoline->humanA()->curBehavior()->dir(), Behavior::North);
    shoot(trampoline->humanA());
    frames(1);
    EXPECT_TRUE(RecordsManager::sharedRecordsManager().achievement_trampoline());
    // The dead jumper may still face away, so the flag can stand at 1; the retry begins without it.
    GameLogic::termina(true);
    RecordsManager::sharedRecordsManager().setAchievement_trampoline(false);
    auto next = play();
    EXPECT_EQ(next->flipFlag(), 0);
    // Killed on a plain bounce: no flip, no pay.
    setStars(1);
    frames(1);
    while (next->flipFlag() != 0) frames(1);
    shoot(next->humanA());
    frames(1);
    EXPECT_EQ(next->myResult, 1);
    EXPECT_FALSE(RecordsManager::sharedRecordsManager().achievement_trampoline());
}

}  // namespace
}  // namespace qm
