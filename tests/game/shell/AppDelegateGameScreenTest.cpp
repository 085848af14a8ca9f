// The application delegate hands the background and the foreground to the game screen during a mission.
#include <gtest/gtest.h>

#include "core/RunLoop.h"
#include "game/shell/AppDelegate.h"
#include "game/engine/GameLogic.h"
#include "libs/analytics/LarkAnalyticsSession.h"
#include "support/GameScreenTest.h"

namespace qm {
namespace {

class AppDelegateGameScreenTest : public test::GameScreenTest {
protected:
    void TearDown() override {
        // The background hands the analytics session an upload: it ends before the data folder goes.
        ASSERT_TRUE(RunLoop::main().runUntil([] { return LarkAnalyticsSession::shared().isIdle(); }, 30));
        LarkAnalyticsSession::resetShared();
        GameScreenTest::TearDown();
    }
};

TEST_F(AppDelegateGameScreenTest, TheBackgroundStopsTheGameScreensLoopOnlyDuringAMission) {
    AppDelegate& delegate = AppDelegate::sharedAppDelegate();
    showGameScreen();
    ASSERT_TRUE(game->isAnimating());
    ASSERT_FALSE(GameLogic::isInGame());
    delegate.applicationDidEnterBackground();
    EXPECT_TRUE(game->isAnimating());

    goChapter(1);
    ASSERT_TRUE(GameLogic::isInGame());
    delegate.applicationDidEnterBackground();
    EXPECT_FALSE(game->isAnimating());
    delegate.applicationWillEnterForeground();
    EXPECT_TRUE(game->isAnimating());
}

}  // namespace
}  // namespace qm
