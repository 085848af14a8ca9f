/*
 * Plays the mission opened as (2, 3), in which four guards are all targets and the order of the
 * kills decides the outcome: 4, 3, 1, 2 wins unnoticed, while starting with 1 gives result 13. The
 * achievement depends on the game clock as well, with ten seconds as the limit. It is read from
 * the shared records, which outlive a mission.
 */
#include "game/missions/story/Level_Order.h"

#include <gtest/gtest.h>

#include "game/engine/Aim.h"
#include "game/engine/Human.h"
#include "game/records/RecordsManager.h"
#include "support/StoryMissionTest.h"

namespace qm {
namespace {

class Level_OrderTest : public test::StoryMissionTest {
protected:
    std::shared_ptr<Level_Order> play() { return StoryMissionTest::play<Level_Order>(2, 3); }
    void shootGuards(Level_Order& order, std::initializer_list<int> numbers) {
        for (int n : numbers) {
            shoot(order.guard(n));
            // Gives the guards still standing a frame to notice the fall before the next shot;
            // without it a reaction could go unseen.
            frames(1);
        }
    }
    static bool achievement() { return RecordsManager::sharedRecordsManager().achievement_order(); }
};

TEST_F(Level_OrderTest, TheGuardsFallingFarToNearWinUnnoticed) {
    auto order = play();
    ASSERT_TRUE(order);
    // The mission lists its guards in this order, not by number, and the win below shoots them in
    // the same order.
    const CharacterList lists{order->guard(4), order->guard(3), order->guard(1), order->guard(2)};
    EXPECT_EQ(order->charactersList(), lists);
    EXPECT_EQ(order->killList(), lists);
    EXPECT_EQ(order->drawList().size(), 4u);
    EXPECT_TRUE(GameLogic::getAim()->isSilenced());
    frames(10);
    shootGuards(*order, {4, 3, 1, 2});
    EXPECT_EQ(order->myResult, 1);
    EXPECT_EQ(*order->comment(), "Neat!");
    for (int n = 1; n <= 4; ++n) EXPECT_FALSE(order->guard(n)->didReact()) << n;
}

// Guards 3 and 4 watch guard 1: his fall raises their exclamation marks, and that is the alarm.
TEST_F(Level_OrderTest, ShootingTheNearGuardFirstRaisesTheAlarm) {
    auto order = play();
    frames(10);
    shootGuards(*order, {1});
    EXPECT_TRUE(order->guard(3)->didReact());
    EXPECT_TRUE(order->guard(4)->didReact());
    EXPECT_FALSE(order->guard(2)->didReact());
    EXPECT_EQ(order->myResult, 13);
    EXPECT_EQ(*order->comment(), "You've raised enemy alarms.");
    EXPECT_EQ(*order->tipForGameResult(13), "They don't have eyes on their backs...");
}

TEST_F(Level_OrderTest, AWinBeforeTenSecondsPaysAtTenNot) {
    struct Case {
        double at;
        bool paid;
    };
    for (const Case& c : {Case{9.9, true}, Case{10.0, false}}) {
        SCOPED_TRACE(c.at);
        // The flag survives from one play to the next, so the paid round at 9.9 would make the one
        // at 10.0 look paid too.
        RecordsManager::sharedRecordsManager().setAchievement_order(false);
        auto order = play();
        setStars(1);
        frames(10);
        // Three fall early and guard 2 is held back, so his death alone sets the time of the win.
        shootGuards(*order, {4, 3, 1});
        while (GameLogic::getGameTime() < c.at) frames(1);
        shoot(order->guard(2));
        frames(1);
        ASSERT_EQ(order->myResult, 1);
        EXPECT_EQ(achievement(), c.paid);
    }
}

// Paid by hand while the guards still stand, so the frames (and the clock) go on.
TEST_F(Level_OrderTest, TheAchievementViewStaysUntilTenSecondsHavePassed) {
    auto order = play();
    setStars(1);
    frames(10);
    order->provideAchievementReward();
    ASSERT_TRUE(achievement());
    const double paidAt = GameLogic::getGameTime();
    // Counted after the payment, so that earlier dismissals do not matter.
    const int before = screen.count("dismissAchievementView");
    // The check comes before each frame, so a view dismissed at exactly ten seconds or sooner
    // fails the test; the frame that passes ten has to dismiss it.
    while (GameLogic::getGameTime() - paidAt <= 10.0) {
        ASSERT_EQ(screen.count("dismissAchievementView"), before) << GameLogic::getGameTime() - paidAt;
        frames(1);
    }
    EXPECT_GT(screen.count("dismissAchievementView"), before);
    EXPECT_EQ(order->myResult, 0);
}

}  // namespace
}  // namespace qm
