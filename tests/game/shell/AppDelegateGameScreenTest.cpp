// The application delegate hands the background and the foreground to the game screen during a
// mission, and the foreground to the two-player lobby.
#include <gtest/gtest.h>

#include "core/RunLoop.h"
#include "game/shell/AppDelegate.h"
#include "game/engine/GameLogic.h"
#include "game/multiplayer/SingletonGameCenter.h"
#include "game/screens/duel/ProfileViewController.h"
#include "libs/analytics/LarkAnalyticsSession.h"
#include "support/GameScreenTest.h"
#include "ui/AlertView.h"

namespace qm {
namespace {

// Calls the delegate's background and foreground methods directly and looks at what changes on
// screen. The first test compares the game screen's loop outside and inside a mission; the second
// opens the two-player lobby and follows its opponent panels. Both work on shared objects, so each
// test or TearDown has to give back what it set.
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
    // The loop runs and no mission is on, so this first trip to the background shows that the
    // mission, not the background alone, is what stops it.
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

TEST_F(AppDelegateGameScreenTest, BackFromTheBackgroundTheOpenLobbyHidesTheOpponentsOfTheRoomItLeft) {
    AppDelegate& delegate = AppDelegate::sharedAppDelegate();
    auto root = std::make_shared<ViewController>();
    window->setRootViewController(root);
    auto lobby = std::make_shared<ProfileViewController>();
    delegate.setControladorProfile(lobby);
    root->presentViewController(lobby, false);
    // Lets the presentation finish before the panels are shown.
    RunLoop::main().advance(0.5);
    const std::shared_ptr<View> panels[] = {lobby->viewPlayer1, lobby->viewPlayer2, lobby->viewPlayer3};
    lobby->showListOfPlayers();
    RunLoop::main().advance(0.5);
    // The panels must start out visible and opaque, or finding them hidden at the end would prove
    // nothing.
    for (const auto& panel : panels) {
        ASSERT_TRUE(panel);
        ASSERT_FALSE(panel->isHidden());
        ASSERT_EQ(panel->alpha(), 1);
    }

    delegate.applicationDidEnterBackground();
    for (const auto& panel : panels) EXPECT_FALSE(panel->isHidden()) << "the background alone leaves them";
    delegate.applicationWillEnterForeground();
    for (const auto& panel : panels) {
        EXPECT_TRUE(panel->isHidden());
        EXPECT_EQ(panel->alpha(), 0);
    }

    AlertView::dismissAll();
    // The game center and the delegate are shared, so the lobby is taken back from both and not
    // left for a later test.
    SingletonGameCenter::getInstance().setViewDelegate(nullptr);
    delegate.setControladorProfile(nullptr);
    window->setRootViewController(nullptr);
}

}  // namespace
}  // namespace qm
