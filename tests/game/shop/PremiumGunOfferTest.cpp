// The premium-gun offer 45 s after a purchase: which gun, when it waits for the
// mission to end, when it is dropped, and what "Get it!" buys. Virtual clock.
#include <gtest/gtest.h>

#include <string>

#include "core/Settings.h"
#include "game/engine/GameLogic.h"
#include "game/records/RecordsManager.h"
#include "game/shop/ShopManager.h"
#include "libs/storekit/BRMStoreKit.h"
#include "platform/Platform.h"
#include "platform/StoreCatalogue.h"
#include "platform/headless/HeadlessApp.h"
#include "platform/headless/ScriptedStore.h"
#include "support/UiTest.h"
#include "ui/AlertView.h"

namespace qm {
namespace {

// Puts a scripted store and a headless app under the shop, so purchases and the change between
// foreground and background are controlled by the test.
class PremiumGunOfferTest : public test::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        app = std::make_shared<HeadlessApp>();
        Platform::shared().app = app;
        // The app must count as active, since an offer that falls due in the background is
        // dropped.
        app->send(AppEvent::BecameActive);
        store = std::make_shared<ScriptedStore>(StoreCatalogue::loadDefault());
        Platform::shared().store = store;
        // The singletons are renewed after the platform has its new app and store, so nothing from
        // an earlier test remains in them. Records are loaded before the shop.
        BRMStoreKit::resetSharedInstance();
        ShopManager::reset();
        RecordsManager::resetSharedRecordsManager();
        record().load();
        shop().load();
        advance(0.01);
    }
    void TearDown() override {
        // Ends a mission that a failed test may have left running, and closes its alerts, before
        // the singletons and the base fixture go.
        GameLogic::termina(false);
        AlertView::dismissAll();
        ShopManager::reset();
        BRMStoreKit::resetSharedInstance();
        RecordsManager::resetSharedRecordsManager();
        UiTest::TearDown();
    }
    RecordsManager& record() { return RecordsManager::sharedRecordsManager(); }
    ShopManager& shop() { return ShopManager::sharedShopManager(); }
    // An empty string stands for no alert, so tests can compare titles without checking for null
    // first.
    std::string alertTitle() const { return AlertView::visibleAlert() ? AlertView::visibleAlert()->title() : ""; }
    // Sets all three flags each time, so ownership from the previous case never lingers.
    void own(bool psycho, bool gauss, bool magic) {
        record().setUnlocked_psycho(psycho);
        record().setUnlocked_gauss(gauss);
        record().setUnlocked_magic(magic);
    }

    std::shared_ptr<HeadlessApp> app;
    std::shared_ptr<ScriptedStore> store;
};

TEST_F(PremiumGunOfferTest, TheRotationOffersTheNextGunNotOwned) {
    // The counter modulo 3 picks the gun: 0 Psycho, 1 Super, 2 Shot. Owned guns are passed over
    // and the counter ends one past the gun offered: 3 points to Psycho, which is owned, so 4
    // offers Super and 5 is stored. When all are owned it moves by one, from 7 to 8.
    struct Case {
        int counter;
        bool psycho, gauss, magic;
        int counterAfter;
        std::string alert;
    } cases[] = {
        {0, false, false, false, 1, "Get Psycho Gun!"},
        {3, true, false, false, 5, "Get Super Gun!"},
        {0, true, true, false, 3, "Get Shot Gun!"},
        {7, true, true, true, 8, ""},  // all owned: the counter still grows
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.counter);
        AlertView::dismissAll();
        record().setOfferedWeapon(c.counter);
        own(c.psycho, c.gauss, c.magic);
        shop().scheduleFutureOffer();
        // Stops just short of the delay and then completes it, so an offer that comes too early
        // fails as well as one that comes too late.
        advance(ShopManager::kOfferDelay - 0.1);
        EXPECT_EQ(alertTitle(), "");
        advance(0.1);
        EXPECT_EQ(record().offeredWeapon(), c.counterAfter);
        EXPECT_EQ(alertTitle(), c.alert);
        EXPECT_FALSE(shop().countingDownToOffer());
    }
    EXPECT_EQ(AlertView::visibleAlert(), nullptr);
    own(false, false, false);
    // Offers at once, without the delay. The counter is 8 after the loop, and 8 modulo 3 is 2, the
    // shotgun.
    shop().tryToOfferSomeProduct();
    ASSERT_NE(AlertView::visibleAlert(), nullptr);
    EXPECT_EQ(AlertView::visibleAlert()->message(),
              "Shotgun weapon enlarges the headshot area and provides easier kills! ");
    EXPECT_EQ(AlertView::visibleAlert()->buttonTitleAtIndex(0), "Get it!");
    EXPECT_EQ(AlertView::visibleAlert()->buttonTitleAtIndex(1), "No Thanks");
}

TEST_F(PremiumGunOfferTest, TwoPurchasesTenSecondsApartBringOneOffer) {
    shop().scheduleFutureOffer();
    advance(10);
    shop().scheduleFutureOffer();
    // Completes the delay of the first purchase. Had the second restarted the countdown, nothing
    // would show yet.
    advance(ShopManager::kOfferDelay - 10);
    EXPECT_EQ(alertTitle(), "Get Psycho Gun!");
    AlertView::dismissAll();
    // Long enough for a second countdown to run out, had one been started. The counter of 1
    // confirms a single offer.
    advance(60);
    EXPECT_EQ(AlertView::visibleAlert(), nullptr);
    EXPECT_EQ(record().offeredWeapon(), 1);
}

TEST_F(PremiumGunOfferTest, DuringAMissionTheOfferWaitsForTheMenu) {
    shop().scheduleFutureOffer();
    GameLogic::startGame();
    advance(ShopManager::kOfferDelay);
    EXPECT_EQ(AlertView::visibleAlert(), nullptr);
    // The gun is already chosen when the delay ends, and its product id is kept until the menu
    // asks for it; "nada" means that nothing waits.
    EXPECT_EQ(shop().waitingToOffer(), ShopManager::productIdForWord("psychosniper"));
    GameLogic::termina(false);
    shop().checkPendingOffer();
    EXPECT_EQ(alertTitle(), "Get Psycho Gun!");
    EXPECT_EQ(shop().waitingToOffer(), "nada");
    AlertView::dismissAll();
    // Showing the offer has used it up, so asking again brings no second alert.
    shop().checkPendingOffer();
    EXPECT_EQ(AlertView::visibleAlert(), nullptr);
}

TEST_F(PremiumGunOfferTest, AnOfferDueInTheBackgroundIsDroppedAndACancelledOneNeverComesBack) {
    app->send(AppEvent::DidEnterBackground);
    shop().scheduleFutureOffer();
    // Unlike an offer due during a mission, this one is not kept for later, as the "nada" below
    // shows.
    advance(ShopManager::kOfferDelay);
    EXPECT_EQ(AlertView::visibleAlert(), nullptr);
    EXPECT_EQ(shop().waitingToOffer(), "nada");
    app->send(AppEvent::BecameActive);

    shop().scheduleFutureOffer();
    shop().cancelFutureOffer();
    advance(ShopManager::kOfferDelay);
    EXPECT_EQ(AlertView::visibleAlert(), nullptr);
    shop().scheduleFutureOffer();  // still counting down as far as the shop knows: no new offer
    advance(ShopManager::kOfferDelay);
    EXPECT_EQ(AlertView::visibleAlert(), nullptr);
}

TEST_F(PremiumGunOfferTest, GetItBuysTheFullPriceGunUnlessItWasBoughtMeanwhile) {
    shop().tryToOfferSomeProduct();
    ASSERT_EQ(alertTitle(), "Get Psycho Gun!");
    AlertView::visibleAlert()->clickButtonWithTitle("Get it!");
    // The purchase is completed by a small step of the clock, so payment and unlocked gun are
    // checked after it.
    advance(0.01);
    ASSERT_EQ(store->payments().size(), 1u);
    EXPECT_EQ(store->payments().back().productIdentifier, ShopManager::productIdForWord("psychosniper"));
    EXPECT_TRUE(record().unlocked_psycho());

    // The first offer moved the counter to 1, so this one is for the gauss gun.
    shop().tryToOfferSomeProduct();
    ASSERT_EQ(alertTitle(), "Get Super Gun!");
    record().setUnlocked_gauss(true);  // bought another way meanwhile
    // Ownership is checked again at the click, not only when the alert opens, so this click must
    // not reach the store.
    AlertView::visibleAlert()->clickButtonWithTitle("Get it!");
    shop().tryToOfferSomeProduct();
    AlertView::visibleAlert()->clickButtonWithTitle("No Thanks");
    advance(0.01);
    // Still the one payment from the start, which covers both the gun already owned and the
    // refused shotgun.
    EXPECT_EQ(store->payments().size(), 1u);
}

}  // namespace
}  // namespace qm
