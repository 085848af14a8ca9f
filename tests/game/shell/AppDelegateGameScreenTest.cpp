// The application delegate hands the background and the foreground to the game screen during a mission.
#include <gtest/gtest.h>

#include "game/engine/GameLogic.h"
#include "game/shell/AppDelegate.h"
#include "support/GameScreenTest.h"

namespace qm {
namespace {

class AppDelegateGameScreenTest : public test::GameScreenTest {};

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
