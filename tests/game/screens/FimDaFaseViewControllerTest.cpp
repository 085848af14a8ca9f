// The result screen at the end of a mission: the panel and the words of the
// result, its code, once per mission; retry loads the mission again, menu leaves.
#include "game/screens/FimDaFaseViewController.h"

#include <gtest/gtest.h>

#include "core/Settings.h"
#include "game/config/ABTestManagerSniper.h"
#include "game/engine/GameLogic.h"
#include "game/engine/Level.h"
#include "game/engine/LevelManager.h"
#include "game/records/RecordsManager.h"
#include "libs/ads/AdMobBannerView.h"
#include "libs/ads/BannerContainerView.h"
#include "platform/headless/FixedDevice.h"
#include "support/GameScreenTest.h"
#include "ui/AlertView.h"
#include "ui/Button.h"
#include "ui/Label.h"

namespace qm {
namespace {

// Each test starts inside chapter 1 and ends its mission through end(), then reads the shared
// result screen.
class FimDaFaseViewControllerTest : public test::GameScreenTest {
protected:
    void SetUp() override {
        GameScreenTest::SetUp();
        playChapter(1);
    }
    FimDaFaseViewController& screen() { return FimDaFaseViewController::sharedFimDaFaseViewController(); }
    // The mission ends with this result, as the mission engine ends it.
    void end(int result) {
        // The result goes on the level as well as into the call, so both agree when the screen
        // reads them.
        LevelManager::sharedLevelManager().curLevel()->myResult = result;
        GameLogic::fimDaFase(result);
        refresh(70);  // its second of fade-in
    }
};

// The first mission's own win words; its losses keep the engine's.
TEST_F(FimDaFaseViewControllerTest, TheResultShowsItsPanelItsWordsAndItsCode) {
    struct Case {
        int result;
        bool won;
        std::string words;
    } cases[] = {{1, true, "Congrats, agent!"}, {8, false, "YA KILLED AN INNOCENT!"}, {19, false, "YOU DIED!"}};
    // The mission is played again from its briefing for each case, so one shared screen must
    // switch cleanly between win and loss.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.result);
        end(c.result);
        ASSERT_TRUE(screen().isOnTopOfParent());
        // The last subview is drawn on top, so the result covers the game.
        EXPECT_EQ(game->view()->subviews().back(), screen().view());
        EXPECT_EQ(screen().view()->frame(), (Rect{{0, 0}, {568, 320}}));
        // Exactly one of the two panels is visible, and each has its own text label and retry
        // button.
        EXPECT_EQ(screen().vi_win->isHidden(), !c.won);
        EXPECT_EQ(screen().vi_lose->isHidden(), c.won);
        if (c.won)
            EXPECT_EQ(screen().lb_winComment->text(), c.words);
        else
            EXPECT_EQ(screen().lb_loseTitle->text(), c.words);
        EXPECT_EQ(screen().lb_resultCode->text(), "RESULT CODE " + std::to_string(c.result));
        tap(c.won ? *screen().bt_retrySuccess : *screen().bt_retry);
        EXPECT_FALSE(screen().isOnTopOfParent());
        EXPECT_EQ(GameLogic::getCurrentState(), 1);  // loaded again, at its briefing
        // Leaves the briefing, so that the next case ends a mission that is running.
        GameLogic::startGame();
    }
}

// The first result stands: after 10 and then 1, the screen still holds 10 and its losing panel.
TEST_F(FimDaFaseViewControllerTest, AnEndAlreadyShownIsNotShownAgainAndMenuLeavesTheChapter) {
    end(10);
    end(1);  // the engine asks no second time while the screen is up
    EXPECT_EQ(screen().result(), 10);
    EXPECT_EQ(game->view()->subviews().back(), screen().view());
    // Result 10 is a loss, so the menu button of the losing panel is used. Leaving needs a
    // confirmation; the chapter is dropped after the player agrees.
    tap(*screen().bt_menuFailed);
    ASSERT_NE(AlertView::visibleAlert(), nullptr);
    AlertView::visibleAlert()->clickButtonWithTitle("Yes, lose progress");
    EXPECT_FALSE(screen().isOnTopOfParent());
    EXPECT_EQ(LevelManager::sharedLevelManager().curChapter(), nullptr);
}

// The banner needs all three conditions at once. The first case meets them, and each later one
// breaks exactly one: the group, the purchase or the system version.
TEST_F(FimDaFaseViewControllerTest, TheBannerPlaceShowsOnlyForTheFreeNonPayingTestGroup) {
    struct Case {
        const char* who;
        int group;
        bool bought;
        const char* system;
        bool shown;
    } cases[] = {{"test group", 1, false, "7.0", true},
                 {"other group", 0, false, "7.0", false},
                 {"paying player", 1, true, "7.0", false},
                 {"system before 7", 1, false, "6.1", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.who);
        // The conditions are set before the mission ends, as the screen decides on the banner when
        // it is shown.
        ABTestManagerSniper::sharedABTestManager().setTestForTestKey("kABTest_sniperBanners", c.group);
        RecordsManager::sharedRecordsManager().setPrimeiraCompra(c.bought);
        device->setSystemVersion(c.system);
        end(1);
        // The container exists in every case; only its visibility depends on the conditions.
        ASSERT_NE(screen().bannerViewWin, nullptr);
        EXPECT_EQ(!screen().bannerViewWin->isHidden(), c.shown);
        if (c.shown) {
            ASSERT_NE(screen().bannerViewWin->banner(), nullptr);
            EXPECT_EQ(screen().bannerViewWin->location(), "result");
            // One showing makes one ad request, no more.
            EXPECT_EQ(screen().bannerViewWin->banner()->loadedRequests().size(), 1u);
        }
        // Takes the screen down, so the next case is shown anew and its conditions are looked at
        // again.
        screen().retry();
        GameLogic::startGame();
    }
}

}  // namespace
}  // namespace qm
