/*
 * Checks the duel's three endings, with both cowboys shot or either one running off his own side,
 * and the easier variant of the mission. A win needs both dead, and the first kill sends the
 * survivor running, so the second shot is a race against his escape. The variant is chosen by a
 * test setting, which is made before play() so that the mission is built under it.
 */
#include "game/missions/story/Level_Duel.h"

#include <gtest/gtest.h>

#include "game/config/ABTestManagerSniper.h"
#include "game/engine/Human.h"
#include "game/engine/Target.h"
#include "game/records/RecordsManager.h"
#include "support/StoryMissionTest.h"

namespace qm {
namespace {

class Level_DuelTest : public test::StoryMissionTest {
protected:
    std::shared_ptr<Level_Duel> play() { return StoryMissionTest::play<Level_Duel>(6, 3); }
};

// Killed both with two shots: the first kill alarms the other, who must fall before he is out.
TEST_F(Level_DuelTest, BothDeadWinsWithTwoShotsAndPays) {
    auto duel = play();
    ASSERT_TRUE(duel);
    EXPECT_EQ(duel->killList(), (CharacterList{duel->cowboyA(), duel->cowboyB()}));
    setStars(1);
    playUntil(1.0);
    shoot(duel->cowboyA());
    frames(10);
    EXPECT_TRUE(duel->cowboyB()->didReact());
    // One dead cowboy decides nothing; the result stays 0 while the other can still be shot or get
    // away.
    EXPECT_EQ(duel->myResult, 0);
    shoot(duel->cowboyB());
    frames(1);
    EXPECT_EQ(duel->myResult, 1);
    EXPECT_EQ(*duel->comment(), "This town was too small for the tree of us.");
    EXPECT_TRUE(RecordsManager::sharedRecordsManager().achievement_duel());
}

// Left alone the second cowboy kills the first and runs off east; the other
// way round a cowboy runs off west. Either side loses.
TEST_F(Level_DuelTest, ACowboyLeavingOnEitherSideLoses) {
    for (bool shootB : {false, true}) {
        SCOPED_TRACE(shootB);
        auto duel = play();
        if (shootB) {
            playUntil(1.0);
            shoot(duel->cowboyB());
        }
        while (duel->myResult == 0 && GameLogic::getGameTime() < 20) frames(1);
        EXPECT_EQ(duel->myResult, 15);
        EXPECT_EQ(*duel->comment(), "Cowboy escaped!");
        const auto& runner = shootB ? duel->cowboyA() : duel->cowboyB();
        EXPECT_TRUE(runner->isAlive());
        // Without a shot cowboyB runs and must end at a positive x; with him shot cowboyA runs and
        // must end on the other side.
        EXPECT_EQ(runner->pos().x > 0, !shootB);
        // Checked only when the player did not fire: there the second cowboy has killed the first,
        // while in the other round the first is the runner.
        if (!shootB) { EXPECT_FALSE(duel->cowboyA()->isAlive()); }
        GameLogic::termina(true);
    }
}

TEST_F(Level_DuelTest, TheEasierLevelsRunSlowerAndHitTheSecondCowboyLarger) {
    auto plain = play();
    // Kept as a number, so that the easier mission can be measured against it after this one has
    // ended.
    const float plainWidth = plain->cowboyB()->mainTarget()->getHorizDim();
    EXPECT_EQ(Level_Duel::runSpeed(), 1.6f);
    GameLogic::termina(true);
    ABTestManagerSniper::sharedABTestManager().setTestForTestKey("kABTest_easierLevels", 2);
    auto easier = play();
    // The same static call gave 1.6 above, so the speed is worked out from the setting when asked
    // and not fixed once.
    EXPECT_EQ(Level_Duel::runSpeed(), 0.8f);
    EXPECT_NEAR(easier->cowboyB()->mainTarget()->getHorizDim(), 1.5f * plainWidth, 1e-5);
    EXPECT_NEAR(easier->cowboyA()->mainTarget()->getHorizDim(), plainWidth, 1e-5);
}

}  // namespace
}  // namespace qm
