/*
 * Plays the mission opened as (4, 5), where an assassin has to be shot before he kills the
 * president. The tests cover the cast, the scope lent for the player's weapon, the assassin's
 * shooting when nobody stops him, and the results: 1 with a payment for his death, 8 for a
 * spectator's, kResultPresidentKilled for the president's. The equipped weapon and the difficulty
 * are shared state, so they are set before play() starts the mission.
 */
#include "game/missions/story/Level_Osmark.h"

#include <gtest/gtest.h>

#include "game/behaviors/Behavior_Shooting.h"
#include "game/config/ABTestManagerSniper.h"
#include "game/engine/Aim.h"
#include "game/engine/Human.h"
#include "game/records/RecordsManager.h"
#include "support/StoryMissionTest.h"

namespace qm {
namespace {

class Level_OsmarkTest : public test::StoryMissionTest {
protected:
    std::shared_ptr<Level_Osmark> play() { return StoryMissionTest::play<Level_Osmark>(4, 5); }
};

TEST_F(Level_OsmarkTest, TheCastActsUndrawnUnderTheLentSilencedScope) {
    auto osmark = play();
    ASSERT_TRUE(osmark);
    EXPECT_EQ(osmark->charactersList().size(), 5u);
    EXPECT_EQ(osmark->killList(), (CharacterList{osmark->assassino()}));
    EXPECT_TRUE(osmark->drawList().empty());
    EXPECT_TRUE(GameLogic::getAim()->isSilenced());
    EXPECT_EQ(osmark->targetLabel(), "PROTECT");
    EXPECT_EQ(*osmark->specialTargetName(), "briefing_Osmark");
}

// Any weapon number outside the kept rifles, a bad one too, plays with the silenced scope.
TEST_F(Level_OsmarkTest, TheLentScopeForEachEquippedWeapon) {
    struct Case {
        int32_t equipped, scope;
    };
    // 5 and 6 come through unchanged and the other four become 3; -4 and 99 lie beyond both ends
    // of the list, so neither may reach the scope as it is.
    for (const Case& c : {Case{0, 3}, Case{2, 3}, Case{5, 5}, Case{6, 6}, Case{-4, 3}, Case{99, 3}}) {
        SCOPED_TRACE(c.equipped);
        RecordsManager::sharedRecordsManager().setAim(c.equipped);
        play();
        const auto aim = GameLogic::getAim();
        EXPECT_EQ(aim->aimType(), c.scope);
        EXPECT_TRUE(aim->isSilenced());
        GameLogic::termina(true);
    }
}

TEST_F(Level_OsmarkTest, LeftAloneTheAssassinKillsThePresidentAtHisThirdShot) {
    auto osmark = play();
    // Stays at -1 if he is never seen shooting, which the check for 2 below then catches.
    int32_t shotsBeforeDeath = -1;
    while (osmark->vitima()->isAlive() && GameLogic::getGameTime() < 12) {
        // The cast gives null while he is doing something else, so the last count seen during his
        // shooting is kept.
        if (auto shooting = std::dynamic_pointer_cast<Behavior_Shooting>(osmark->assassino()->curBehavior()))
            shotsBeforeDeath = shooting->nShots;
        frames(1);
    }
    ASSERT_FALSE(osmark->vitima()->isAlive());
    // The count is read before each frame, so 2 means that two shots were behind him when the
    // fatal frame began.
    EXPECT_EQ(shotsBeforeDeath, 2);
    frames(1);
    EXPECT_EQ(osmark->myResult, Level_Osmark::kResultPresidentKilled);
    EXPECT_EQ(*osmark->comment(), "The president was killed!");
    EXPECT_EQ(osmark->DT(), 1.5);
}

// His walk ends at x 0.56, right of 0.55: shot early or at its end, he pays.
TEST_F(Level_OsmarkTest, EveryKillOfTheAssassinPays) {
    for (double at : {0.5, 4.7}) {
        SCOPED_TRACE(at);
        RecordsManager::sharedRecordsManager().reset();
        // Pinned so that both rounds run at the same difficulty.
        ABTestManagerSniper::sharedABTestManager().setTestForTestKey("kABTest_easierLevels", 0);
        auto osmark = play();
        setStars(1);
        while (GameLogic::getGameTime() < at) frames(1);
        // Had the president died before 4.7 s, the shot would come after a loss and the round
        // would no longer test a win.
        ASSERT_TRUE(osmark->vitima()->isAlive());
        shoot(osmark->assassino());
        frames(1);
        EXPECT_EQ(osmark->myResult, 1);
        EXPECT_EQ(*osmark->comment(), "You changed History!");
        EXPECT_TRUE(osmark->hasAccomplishedAchievement());
        GameLogic::termina(true);
    }
}

TEST_F(Level_OsmarkTest, ASpectatorShotIsAnInnocent) {
    auto osmark = play();
    frames(10);
    shoot(osmark->spectator(1));
    EXPECT_EQ(osmark->myResult, 8);
    EXPECT_EQ(*osmark->comment(), "You killed an innocent!");
}

}  // namespace
}  // namespace qm
