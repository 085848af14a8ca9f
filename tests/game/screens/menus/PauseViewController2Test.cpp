// The pause overlay over the game screen: opening from the pause button, its
// buttons by situation, resuming, retrying and leaving through the engine, the
// lives pop-up and paying a retry with lives, purchases and the banner rule;
// and the older game-over screen.
#include "game/screens/menus/PauseViewController2.h"

#include <gtest/gtest.h>

#include "core/Clock.h"
#include "core/Settings.h"
#include "game/shell/AlertPrompts.h"
#include "game/shell/GameViewController.h"
#include "game/config/ABTestManagerSniper.h"
#include "game/engine/GameLogic.h"
#include "game/engine/Level.h"
#include "game/engine/LevelManager.h"
#include "game/multiplayer/Level_Multiplayer.h"
#include "game/records/Chapter.h"
#include "game/records/RecordsManager.h"
#include "game/screens/menus/PauseViewController.h"
#include "game/screens/map/WorldViewController.h"
#include "game/shop/ShopManager.h"
#include "libs/ads/AdMobBannerView.h"
#include "libs/ads/BannerContainerView.h"
#include "libs/storekit/BRMStoreKit.h"
#include "platform/Platform.h"
#include "platform/StoreCatalogue.h"
#include "platform/desktop/LocalStore.h"
#include "support/GameScreenTest.h"
#include "support/StoreTestSupport.h"
#include "ui/AlertView.h"
#include "ui/Button.h"
#include "ui/Label.h"

namespace qm {
namespace {

// A chapter whose retry costs a chosen number of lives.
struct PricedChapter : Chapter {
    int32_t livesToRetry() const override { return price; }
    // Read through livesToRetry, so a test can change the cost even while the overlay is open; at
    // zero a retry takes no lives.
    int32_t price = 0;
};

// The overlay, the records and the level manager are shared singletons. The tests set up lives,
// price and level directly on them, open the overlay through the game screen or by hand, and then
// check its public views and the records.
class PauseViewController2Test : public test::GameScreenTest {
protected:
    void SetUp() override {
        GameScreenTest::SetUp();
        // After this the tests are inside a mission of chapter 1, so they can tap the pause button
        // straight away.
        playChapter(1);
    }
    PauseViewController2& overlay() { return PauseViewController2::sharedPauseViewController2(); }
    RecordsManager& record() { return RecordsManager::sharedRecordsManager(); }
    // The current chapter becomes one whose retry costs `price` lives.
    std::shared_ptr<PricedChapter> priceRetries(int price, int number = 1) {
        auto chapter = std::make_shared<PricedChapter>();
        // The number counts as well as the price: the overlay picks its buttons by chapter, as the
        // case with chapter 19 shows.
        chapter->setNumber(number);
        chapter->price = price;
        LevelManager::sharedLevelManager().setCurChapter(chapter);
        // Held by the fixture until the test ends, so a test can still read the chapter's losses
        // after a retry or after another chapter has become the current one.
        chapters.push_back(chapter);
        return chapter;
    }
    // The record keeps the total as a value of its own beside the two parts, so all three are set
    // together to keep the sum right: setLives(3, 4) stores 3, 4 and 7. Setting only the parts
    // would leave an old total behind.
    void setLives(int free, int bought) {
        record().setLivesFreeRemaining(free);
        record().setLivesBoughtRemaining(bought);
        record().setLivesRemaining(free + bought);
    }
    std::vector<std::shared_ptr<Chapter>> chapters;
};

// No time is advanced between the tap and the checks, so what is seen here is the overlay in its
// final place, opened without an animation.
TEST_F(PauseViewController2Test, ThePauseButtonPausesStopsTheLoopAndSlidesNothingIn) {
    tap(*game->bt_pause());
    EXPECT_TRUE(GameLogic::isPaused());
    EXPECT_FALSE(game->isAnimating());
    ASSERT_TRUE(overlay().isOnTopOfParent());
    EXPECT_EQ(overlay().loadError(), "");
    EXPECT_EQ(overlay().parent(), game.get());
    EXPECT_EQ(overlay().view()->frame(), (Rect{{0, 0}, {568, 320}}));
    // The last subview is drawn on top, so this checks that the overlay covers the rest of the
    // game screen.
    EXPECT_EQ(game->view()->subviews().back(), overlay().view());
    for (const auto& v : {overlay().vi_loading, overlay().vi_popup_life, overlay().vi_lives}) EXPECT_TRUE(v->isHidden());
    EXPECT_TRUE(overlay().bt_retryUsingLife->isHidden());
    EXPECT_TRUE(overlay().bt_controlMode->isHidden());
    EXPECT_TRUE(overlay().bt_gameMode->isHidden());
}

// Menu and resign exclude each other: a normal mission offers menu and retry, a duel only resign,
// and chapter 19 none of the three. The chapter number, the type of the level and the price are
// all set before the overlay opens, because opening is what decides the buttons.
TEST_F(PauseViewController2Test, TheButtonsFollowTheSituation) {
    struct Case {
        const char* situation;
        bool duel;
        int chapter;
        bool menu, resign, retry;  // shown
    } cases[] = {{"normal", false, 1, true, false, true},
                 {"duel", true, 1, false, true, false},
                 {"fast track", false, 19, false, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.situation);
        // A price of zero keeps the stock of lives out of the question, so only the chapter and
        // the level type can change the buttons.
        priceRetries(0, c.chapter);
        LevelManager::sharedLevelManager().setCurLevel(c.duel ? std::make_shared<Level_Multiplayer>()
                                                              : std::make_shared<Level>());
        // The overlay is opened directly here, not through goPause, so the test has to give it its
        // parent first.
        overlay().setParent(game.get());
        overlay().goPauseViewAnimated(false);
        EXPECT_EQ(!overlay().buttonMenu->isHidden(), c.menu);
        EXPECT_EQ(!overlay().buttonResign->isHidden(), c.resign);
        EXPECT_EQ(!overlay().buttonRetry->isHidden(), c.retry);
        // Closed again so that the next case goes through a full opening and does not see the
        // buttons of the one before.
        overlay().removePauseViewAnimated(false);
    }
}

TEST_F(PauseViewController2Test, AnAnimatedOpeningSlidesInFromTheLeftOnWhite) {
    overlay().setParent(game.get());
    overlay().goPauseViewAnimated(true);
    const View& view = *overlay().view();
    EXPECT_EQ(view.backgroundColor(), (Color{1, 1, 1, 1}));
    // The resting centre is 568 / 2 = 284. One screen width to the left of it is 284 - 568 = -284,
    // where the view's right edge just touches the left edge of the screen.
    EXPECT_FLOAT_EQ(view.presentationState().center.x, -284);
    // Just past the end of the slide, so the presented position must have reached its resting
    // value.
    advance(0.21);
    EXPECT_FLOAT_EQ(view.presentationState().center.x, 284);
}

TEST_F(PauseViewController2Test, ResumeRestartsTheLoopAndTheMissionClock) {
    game->goPause();
    const double paused = GameLogic::getGameTime();
    // Thirty frames go by while paused, and the mission time must stay exactly the same, hence the
    // comparison without a tolerance.
    refresh(30);
    EXPECT_EQ(GameLogic::getGameTime(), paused);
    overlay().back();
    EXPECT_FALSE(overlay().isOnTopOfParent());
    EXPECT_TRUE(GameLogic::gameStateIsRunning());
    EXPECT_TRUE(game->isAnimating());
    refresh(6);
    // Six frames at a sixtieth of a second make 0.1 seconds. Had the thirty paused frames been
    // added on resuming, the clock would be a further 0.5 seconds ahead.
    EXPECT_NEAR(GameLogic::getGameTime(), paused + 0.1, 1e-6);
}

// One key does both jobs, and the state of the game decides which: a running mission is paused, a
// paused one resumed.
TEST_F(PauseViewController2Test, EscapePausesARunningMissionAndResumesAPausedOne) {
    game->handleEscapeKey();
    EXPECT_TRUE(GameLogic::isPaused());
    EXPECT_TRUE(overlay().isOnTopOfParent());
    game->handleEscapeKey();
    EXPECT_TRUE(GameLogic::gameStateIsRunning());
    EXPECT_FALSE(overlay().isOnTopOfParent());
}

TEST_F(PauseViewController2Test, RetryCountsALossAndLoadsTheMissionAgain) {
    // The retry is free here, so the plain button works without looking at the lives. The chapter
    // is kept to read its losses after the reload.
    auto chapter = priceRetries(0);
    game->goPause();
    tap(*overlay().buttonRetry);
    EXPECT_EQ(chapter->getLossesForLevel(1), 1);
    EXPECT_FALSE(overlay().isOnTopOfParent());
    EXPECT_EQ(GameLogic::getCurrentState(), 1);  // the mission loaded again, the briefing waits
    EXPECT_TRUE(game->isAnimating());
}

// The first answer must change nothing, which is why the pause and the overlay are checked before
// the button is tapped a second time. That tap raises a new alert, as the first one closed with
// its answer.
TEST_F(PauseViewController2Test, TheMenuButtonAsksFirstAndOnlyTheSecondAnswerLeaves) {
    game->goPause();
    tap(*overlay().buttonMenu);
    AlertView* alert = AlertView::visibleAlert();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->title(), "Are you sure?");
    EXPECT_EQ(alert->message(), "If you go back to the main screen you will lose your progress in this chapter.");
    EXPECT_EQ(alert->buttonTitleAtIndex(0), "No, keep playing");
    alert->clickButtonWithTitle("No, keep playing");
    EXPECT_TRUE(GameLogic::isPaused());
    EXPECT_TRUE(overlay().isOnTopOfParent());

    tap(*overlay().buttonMenu);
    AlertView::visibleAlert()->clickButtonWithTitle("Yes, lose progress");
    EXPECT_FALSE(overlay().isOnTopOfParent());
    EXPECT_EQ(GameLogic::getCurrentState(), 0);
    // Leaving also lets go of the chapter, so code that runs after this point has no current
    // chapter to work on.
    EXPECT_EQ(LevelManager::sharedLevelManager().curChapter(), nullptr);
}

TEST_F(PauseViewController2Test, ResigningADuelCountsAsItsDefeat) {
    auto duel = std::make_shared<Level_Multiplayer>();
    // The duel has to be the current level before the pause, as the resign button is shown only
    // for a duel.
    LevelManager::sharedLevelManager().setCurLevel(duel);
    game->goPause();
    tap(*overlay().buttonResign);
    AlertView* alert = AlertView::visibleAlert();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->title(), "Resign");
    EXPECT_EQ(alert->message(), "It will count as a defeat. Are you sure?");
    alert->clickButtonWithTitle("Yes, resign");
    EXPECT_EQ(duel->myResult, Level_Multiplayer::kResultPlayerResigned);
    // Unlike the way to the menu, which ends in state 0, resigning puts the game back into its
    // running state with the result already stored on the duel.
    EXPECT_TRUE(GameLogic::gameStateIsRunning());
    EXPECT_FALSE(overlay().isOnTopOfParent());
}

TEST_F(PauseViewController2Test, RemovingAnOverlayThatIsNotShownDoesNothing) {
    overlay().removePauseViewAnimated(true);
    EXPECT_FALSE(overlay().isOnTopOfParent());
    // Removing leaves the view unloaded, so a call on an overlay that was never opened does not
    // build its whole screen.
    EXPECT_FALSE(overlay().isViewLoaded());
}

// No lives gives the first message, fewer lives than the price the second, and enough lives the
// last. The blocker covers the case where even the small pack of 3 would not pay for the retry: 2
// + 3 = 5 is below 6, so it shows, while 3 + 3 = 6 just reaches the price and leaves it hidden.
TEST_F(PauseViewController2Test, TheLivesPopUpSaysHowThingsStand) {
    struct Case {
        int lives, price;
        const char* message;
        bool blocked;
    } cases[] = {{0, 3, "No lives left!", false},
                 {2, 6, "Not enough lives left!", true},  // 2 + 3 < 6
                 {3, 6, "Not enough lives left!", false},
                 {8, 3, "Get more lives!", false}};
    // One pause serves all the cases, since showPopupLives reads the lives and the price afresh
    // each time it is called.
    game->goPause();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message + std::to_string(c.lives));
        priceRetries(c.price);
        setLives(c.lives, 0);
        overlay().showPopupLives();
        EXPECT_FALSE(overlay().vi_popup_life->isHidden());
        EXPECT_EQ(overlay().lb_popup_text->text(), c.message);
        EXPECT_EQ(overlay().lb_popup_lives->text(), std::to_string(c.lives));
        EXPECT_EQ(overlay().vi_blocker->isHidden(), !c.blocked);
    }
    // No product data: only the centred captions, no prices.
    EXPECT_EQ(overlay().lb_popup_small_center->text(), "GET 3");
    EXPECT_EQ(overlay().lb_popup_big_center->text(), "GET 10");
    // Each pack has two captions: the centred one stands alone when there is no price, and the top
    // one stays hidden with it.
    EXPECT_FALSE(overlay().lb_popup_small_center->isHidden());
    EXPECT_TRUE(overlay().lb_popup_small_top->isHidden());
    EXPECT_TRUE(overlay().lb_popup_big_top->isHidden());
    EXPECT_EQ(overlay().lb_price_small->text(), "");
    overlay().clicked_closePopup();
    EXPECT_TRUE(overlay().vi_popup_life->isHidden());
}

TEST_F(PauseViewController2Test, ThePopUpFontsFollowTheDevice) {
    game->goPause();
    overlay().showPopupLives();
    EXPECT_EQ(overlay().lb_popup_text->font(), Font::named("Arvo-BoldItalic", 19));
    EXPECT_EQ(overlay().lb_popup_lives->font(), Font::named("Arvo-BoldItalic", 27));
    EXPECT_EQ(overlay().lb_price_big->font(), Font::named("Arvo-Bold", 11));
    EXPECT_EQ(overlay().lb_popup_small_top->font(), Font::named("Arvo-Bold", 14));
    EXPECT_EQ(overlay().lb_popup_big_center->font(), Font::named("Arvo-Bold", 17));
    device->setIdiom(Idiom::Tablet);
    // The view is already loaded when the device changes, so the fonts must be chosen each time
    // the pop-up is shown and not once at loading.
    overlay().showPopupLives();
    EXPECT_EQ(overlay().lb_popup_text->font(), Font::named("Arvo-BoldItalic", 36));
    EXPECT_EQ(overlay().lb_popup_lives->font(), Font::named("Arvo-BoldItalic", 50));
    EXPECT_EQ(overlay().lb_price_small->font(), Font::named("Arvo-Bold", 20));
    EXPECT_EQ(overlay().lb_popup_big_top->font(), Font::named("Arvo-Bold", 26));
    EXPECT_EQ(overlay().lb_popup_small_center->font(), Font::named("Arvo-Bold", 32));
}

// The price of 5 takes all 3 free lives and then 2 of the 4 bought ones, which leaves 0 free, 2
// bought and a total of 2. The total has to move together with its parts.
TEST_F(PauseViewController2Test, ARetryWithLivesSpendsTheFreeOnesFirst) {
    auto chapter = priceRetries(5);
    setLives(3, 4);
    game->goPause();
    overlay().retryUsingLife();
    EXPECT_EQ(record().livesRemaining(), 2);
    EXPECT_EQ(record().livesFreeRemaining(), 0);
    EXPECT_EQ(record().livesBoughtRemaining(), 2);
    EXPECT_EQ(chapter->getLossesForLevel(1), 1);
    EXPECT_FALSE(overlay().isOnTopOfParent());
    EXPECT_EQ(GameLogic::getCurrentState(), 1);
    // Saved: a fresh launch reads the same lives.
    EXPECT_EQ(relaunch().livesRemaining(), 2);
}

// Two lives against a price of 5: nothing is taken, no loss is counted and the mission stays
// paused. A partial payment would show up in either of the two counters.
TEST_F(PauseViewController2Test, TooFewLivesBuyNoRetryButThePopUp) {
    auto chapter = priceRetries(5);
    setLives(2, 0);
    game->goPause();
    overlay().retryUsingLife();
    EXPECT_EQ(record().livesRemaining(), 2);
    EXPECT_EQ(record().livesFreeRemaining(), 2);
    EXPECT_EQ(chapter->getLossesForLevel(1), 0);
    EXPECT_TRUE(overlay().isOnTopOfParent());
    EXPECT_FALSE(overlay().vi_popup_life->isHidden());
    EXPECT_EQ(overlay().lb_popup_text->text(), "Not enough lives left!");
    EXPECT_TRUE(GameLogic::isPaused());
}

// The clock starts only when a life leaves a full stock. The server offset of 90 seconds is added
// only once it has been retrieved; until then the device's own time is used, although an offset is
// already stored.
TEST_F(PauseViewController2Test, TheFirstRetryFromAFullStockStartsTheRefillClockOnServerTime) {
    struct Case {
        bool retrieved;
        double expectedOffset;
    } cases[] = {{false, 0}, {true, 90}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.retrieved);
        WorldViewController::setNtpOffset(90);
        WorldViewController::setNtpOffset_retrieved(c.retrieved);
        priceRetries(3);
        // Taken from the record, so the test holds for whatever the full stock is.
        const int full = record().getMaxLives();
        setLives(full, 0);
        // Put back for each case, so that the time checked below can only come from this case's
        // first retry.
        record().setFirstLifeUsedTime(-1);
        game->goPause();
        overlay().retryUsingLife();
        EXPECT_DOUBLE_EQ(record().firstLifeUsedTime(), Clock::shared().now() + c.expectedOffset);
        // A later retry, below the full stock, leaves it.
        advance(10);
        game->goPause();
        overlay().retryUsingLife();
        // Ten seconds have passed since the first retry, so now - 10 is the moment the clock
        // started. Restarting it here would push the next refill later with every retry.
        EXPECT_DOUBLE_EQ(record().firstLifeUsedTime(), Clock::shared().now() - 10 + c.expectedOffset);
    }
}

TEST_F(PauseViewController2Test, APurchaseTheStoreCannotMakeFailsAtOnceAndOnlyRestoresTheWaitingState) {
    // The value the pop-up has to put back. A purchase that fails must not leave the mode at 8,
    // the waiting state.
    record().setIAPmode(2);
    game->goPause();
    overlay().showPopupLives();
    overlay().clicked_shop2();  // no product data has come: nothing can be bought
    EXPECT_EQ(record().IAPmode(), 2);
    EXPECT_TRUE(overlay().vi_loading->isHidden());
    // The pop-up stays open after the failure, with the loading cover gone, so the player can
    // still close it or try again.
    EXPECT_FALSE(overlay().vi_popup_life->isHidden());
}

// In a window the sandbox store asks the player, naming the pack and its price.
TEST_F(PauseViewController2Test, BuyingLivesAsksThePlayerAndOnlyABuyCreditsThem) {
    auto store = test::installAskingSandboxStore(dataDir->path() / "store.json");
    // Product data arrives only when time moves on. Without this step the pop-up would have no
    // prices and the purchase would fail at once.
    advance(0.01);  // the store describes its products
    priceRetries(3);
    // One life cannot pay the price of 3, so the retry at the end must have been paid from the
    // pack.
    setLives(0, 1);
    record().setIAPmode(2);
    game->goPause();
    overlay().showPopupLives();
    EXPECT_EQ(overlay().lb_price_small->text(), "$0.99");

    overlay().clicked_shop2();
    ASSERT_NE(AlertView::visibleAlert(), nullptr);
    EXPECT_EQ(AlertView::visibleAlert()->title(), "Confirm Your In-App Purchase");
    EXPECT_NE(AlertView::visibleAlert()->message().find("3 Lives for $0.99"), std::string::npos);
    EXPECT_EQ(record().IAPmode(), 8);  // waiting, marked as this pop-up's
    EXPECT_FALSE(overlay().vi_loading->isHidden());
    AlertView::visibleAlert()->clickButtonWithTitle("Cancel");
    // The store's answer is delivered as time advances, so the mode and the loading cover are
    // checked only after this step.
    advance(0.01);
    EXPECT_EQ(record().IAPmode(), 2);
    EXPECT_TRUE(overlay().vi_loading->isHidden());
    EXPECT_EQ(record().livesRemaining(), 1);

    // Buying right after a cancelled purchase also shows that the first one left nothing waiting.
    overlay().clicked_shop10();
    ASSERT_NE(AlertView::visibleAlert(), nullptr);
    EXPECT_NE(AlertView::visibleAlert()->message().find("10 Lives for $1.99"), std::string::npos);
    AlertView::visibleAlert()->clickButtonWithTitle("Buy");
    advance(0.01);
    // 1 + 10 - 3 = 8.
    EXPECT_EQ(record().livesRemaining(), 1 + 10 - 3);  // bought, then a retry paid
    EXPECT_TRUE(overlay().vi_popup_life->isHidden());
    EXPECT_TRUE(store->transactions().empty());  // credited, then finished

    test::removeSandboxStore();
}

TEST_F(PauseViewController2Test, ABoughtPackAddsItsLivesAndRetries) {
    struct Case {
        std::string product;
        int lives;
    } cases[] = {{PauseViewController2::smallPackProductId(), 3}, {PauseViewController2::bigPackProductId(), 10}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.product);
        priceRetries(3);
        setLives(0, 1);
        // The waiting mode is set by hand, because this test credits the pack itself and never
        // goes through the store's dialogue.
        record().setIAPmode(8);
        game->goPause();
        overlay().showPopupLives();
        // The shop credits the pack, then tells the overlay.
        ASSERT_TRUE(ShopManager::sharedShopManager().provideContent(c.product));
        // Crediting has to come first. This call retries at once, and with only the 1 life from
        // before it could not pay the price of 3.
        overlay().handleOnShopTransactionCompleted(c.product);
        EXPECT_EQ(record().IAPmode(), 2);
        // The small pack leaves 1 + 3 - 3 = 1 life and the big one 1 + 10 - 3 = 8. There are no
        // free lives, so the bought count and the total agree.
        EXPECT_EQ(record().livesBoughtRemaining(), 1 + c.lives - 3);
        EXPECT_EQ(record().livesRemaining(), 1 + c.lives - 3);
        EXPECT_TRUE(overlay().vi_popup_life->isHidden());
        EXPECT_FALSE(overlay().isOnTopOfParent());
        EXPECT_TRUE(ShopManager::sharedShopManager().futureOfferScheduled());
    }
    EXPECT_EQ(PauseViewController2::smallPackProductId(), "quietmeridian.kelptide.extralifesmall");
    // The identifiers are worked out on each call, so changing the edition changes the prefix at
    // once.
    usePaidEdition();
    EXPECT_EQ(PauseViewController2::bigPackProductId(), "quietmeridianpro.kelptide.extralifebig");
}

// Each case after the first changes just one condition, so a banner that shows there points to the
// condition that was not respected.
TEST_F(PauseViewController2Test, TheBannerShowsOnlyForTheFreeNonPayingTestGroup) {
    struct Case {
        const char* who;
        int group;
        bool paid, bought, shown;
        // Has a default, so only the case about an older system needs to name one.
        const char* system = "7.0";
    } cases[] = {{"test group", 1, false, false, true},
                 {"system before 7", 1, false, false, false, "6.1"},
                 {"other group", 0, false, false, false},
                 {"paid edition", 1, true, false, false},
                 {"paying player", 1, false, true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.who);
        ABTestManagerSniper::sharedABTestManager().setTestForTestKey("kABTest_sniperBanners", c.group);
        // The edition is told from the bundle identifier, which has to be in place before the
        // overlay opens and decides about the banner.
        Settings::shared().set("app.bundleIdentifier", c.paid ? "com.example.paid" : "com.example.free");
        record().setPrimeiraCompra(c.bought);
        device->setSystemVersion(c.system);
        game->goPause();
        EXPECT_EQ(!overlay().bannerView->isHidden(), c.shown);
        if (c.shown) {
            ASSERT_NE(overlay().bannerView->banner(), nullptr);
            // Exactly one request per opening; a second would mean the banner was loaded twice.
            EXPECT_EQ(overlay().bannerView->banner()->loadedRequests().size(), 1u);
        }
        overlay().back();
    }
}

// Restarting dismisses the screen within the call, while leaving for the menu needs time for its
// transition. The second gameOver reuses the same screen object after a restart, so the restart
// must have left it fit to be presented again.
TEST_F(PauseViewController2Test, TheOlderScreenShowsGameOverAndRestartsOrLeaves) {
    game->gameOver();
    EXPECT_TRUE(GameLogic::isPaused());
    auto older = game->controladorPause();
    ASSERT_EQ(game->presentedViewController(), older.get());
    EXPECT_EQ(older->loadError(), "");
    EXPECT_TRUE(older->view()->containsSubview(older->gameOverView.get()));
    EXPECT_EQ(older->gameOverView->frame(), (Rect{{0, 0}, {568, 320}}));

    older->restart();
    EXPECT_EQ(game->presentedViewController(), nullptr);
    // The panel is taken out on restart, so it does not linger on a screen that will be presented
    // again.
    EXPECT_FALSE(older->view()->containsSubview(older->gameOverView.get()));
    EXPECT_EQ(GameLogic::getCurrentState(), 1);

    game->gameOver();
    older->goMenu();
    advance(0.31);  // the older screen leaves with a transition
    EXPECT_EQ(game->presentedViewController(), nullptr);
    EXPECT_EQ(GameLogic::getCurrentState(), 0);
}

}  // namespace
}  // namespace qm
