// The shop's road of one purchase over the scripted store: its catalogue, the
// prices it shows, and what the buying screen hears when the store approves,
// cancels, or never answers.
#include "game/shop/ShopManager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/FileUtil.h"
#include "core/Paths.h"
#include "core/NotificationCenter.h"
#include "core/Settings.h"
#include "game/records/RecordsManager.h"
#include "game/shop/ShopEventListener.h"
#include "libs/storekit/BRMStoreKit.h"
#include "platform/StoreCatalogue.h"
#include "support/StoreKitTest.h"
#include "support/StoreTestSupport.h"

namespace qm {
namespace {

// A buying screen that writes down what it hears.
struct RecordingListener : ShopEventListener {
    void handleOnShopTransactionCompleted(const std::string& productId) override { heard.push_back("completed " + productId); }
    void handleOnShopTransactionFailed(const std::string& productId) override { heard.push_back("failed " + productId); }
    std::vector<std::string> heard;
};

class ShopManagerTest : public test::StoreKitTest {
protected:
    void SetUp() override {
        StoreKitTest::SetUp();
        ShopManager::reset();
        RecordsManager::resetSharedRecordsManager();
        record().load();
    }
    void TearDown() override {
        NotificationCenter::defaultCenter().removeObserver(this);
        ShopManager::reset();
        RecordsManager::resetSharedRecordsManager();
        StoreKitTest::TearDown();
    }
    ShopManager& shop() { return ShopManager::sharedShopManager(); }
    void loadShop() {
        shop().load();
        drain();
    }
    void buy(const std::string& productId, const std::shared_ptr<RecordingListener>& listener) {
        shop().buyProductFromExternalSourceWithListener(productId, listener);
        drain();
    }
    RecordsManager& record() { return RecordsManager::sharedRecordsManager(); }
    // Keeps in credits the products announced as credited with no screen told.
    void observeCredits() {
        NotificationCenter::defaultCenter().addObserver(this, ShopManager::kShopCreditedNotification,
                                                        [this](const Notification& n) {
                                                            credits.push_back(n.userInfo.asString());
                                                        });
    }
    std::shared_ptr<RecordingListener> listener = std::make_shared<RecordingListener>();
    std::vector<std::string> credits;
};

TEST_F(ShopManagerTest, TheCatalogueIsTheEditionsAndNoAdsAlwaysTheFreeOne) {
    auto ids = ShopManager::catalogueProductIds();
    ASSERT_EQ(ids.size(), 49u);  // the catalogue, then the five words screens buy beyond it
    EXPECT_EQ(ids.front(), "quietmeridian.kelptide.stuffedwallet");
    EXPECT_EQ(ids[8], "quietmeridian.kelptide.extralifesmall");
    EXPECT_EQ(ids[43], "quietmeridian.kelptide.noAds");
    EXPECT_EQ(ids[44], "quietmeridian.kelptide.extrabullets");
    EXPECT_EQ(ids.back(), "quietmeridian.kelptide.specialpack");
    Settings::shared().set("app.bundleIdentifier", Settings::shared().getString("app.paidBundleIdentifier"));
    ids = ShopManager::catalogueProductIds();
    EXPECT_EQ(ids.front(), "quietmeridianpro.kelptide.stuffedwallet");
    EXPECT_EQ(ids[43], "quietmeridian.kelptide.noAds");
    EXPECT_EQ(ids.back(), "quietmeridianpro.kelptide.specialpack");
    // Registering again at each activation adds nothing twice.
    shop().requestProductData();
    shop().requestProductData();
    EXPECT_EQ(BRMStoreKit::registeredProductIds().size(), 49u);
}

TEST_F(ShopManagerTest, PricesComeOnlyWithTheStoresProductData) {
    EXPECT_EQ(shop().priceStringForProductID(test::kCoinPack), std::nullopt);
    loadShop();
    EXPECT_EQ(shop().priceStringForProductID(test::kCoinPack), "$0.99");
    EXPECT_EQ(shop().priceForProductID(test::kCoinPack), 0.99);
    EXPECT_EQ(shop().priceStringForProductID("quietmeridian.kelptide.extrabullets"), std::nullopt);
}

TEST_F(ShopManagerTest, TheBuyingScreenHearsOnceHowThePurchaseEnded) {
    struct Case {
        const char* what;
        std::string productId;
        PaymentOutcome outcome;
        std::string heard;
    } cases[] = {
        {"approved", test::kCoinPack, PaymentOutcome::Approve, std::string("completed ") + test::kCoinPack},
        {"cancelled by the player", test::kCoinPack, PaymentOutcome::Cancel, "failed "},
        {"declined by the store", test::kGun, PaymentOutcome::Decline, "failed "},
        {"no product data", "quietmeridian.kelptide.extrabullets", PaymentOutcome::Approve, "failed "},
    };
    loadShop();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto screen = std::make_shared<RecordingListener>();
        store->queueOutcome(c.outcome);
        buy(c.productId, screen);
        EXPECT_EQ(screen->heard, std::vector<std::string>{c.heard});
        EXPECT_EQ(shop().eventListener(), nullptr);
        advance(ShopManager::kCancelDelay);  // the cancel timer is gone: nothing more is heard
        EXPECT_EQ(screen->heard.size(), 1u);
    }
}

// The screen hears one failure and is let go; the late success is credited all the same
// and announced to whatever screen is open.
TEST_F(ShopManagerTest, AStoreThatNeverAnswersFailsOnceAfterTwoMinutesAndALateSuccessIsStillCredited) {
    loadShop();
    observeCredits();
    store->queueOutcome(PaymentOutcome::Hold);
    store->queueOutcome(PaymentOutcome::Hold);
    buy(test::kCoinPack, listener);
    BRMStoreKit::sharedInstance().buyProduct(test::kGun);  // a second transaction waits in the queue too
    drain();
    advance(ShopManager::kCancelDelay - 1);
    EXPECT_TRUE(listener->heard.empty());
    advance(1);
    EXPECT_EQ(listener->heard, std::vector<std::string>{std::string("failed ") + test::kCoinPack});
    EXPECT_EQ(shop().eventListener(), nullptr);
    ASSERT_EQ(store->transactions().size(), 2u);  // the queue is left alone
    const int money = record().money();
    store->resolve(store->transactions().front().transactionIdentifier, PaymentOutcome::Approve);
    drain();
    EXPECT_EQ(listener->heard.size(), 1u);
    EXPECT_EQ(record().money(), money + 720);
    EXPECT_EQ(credits, std::vector<std::string>{test::kCoinPack});
    EXPECT_EQ(store->transactions().size(), 1u);
}

TEST_F(ShopManagerTest, ASecondPurchaseTakesOverTheListenerAndHearsOnlyItsOwnProduct) {
    loadShop();
    observeCredits();
    auto first = std::make_shared<RecordingListener>();
    store->queueOutcome(PaymentOutcome::Hold);
    buy(test::kCoinPack, first);
    store->queueOutcome(PaymentOutcome::Hold);
    buy(test::kGun, listener);
    // The first purchase ends first: credited, but it is no purchase of the screen that waits.
    const int money = record().money();
    store->resolve(store->transactions().front().transactionIdentifier, PaymentOutcome::Approve);
    drain();
    EXPECT_TRUE(first->heard.empty());
    EXPECT_TRUE(listener->heard.empty());
    EXPECT_EQ(record().money(), money + 720);
    EXPECT_EQ(credits, std::vector<std::string>{test::kCoinPack});
    store->resolve(store->transactions().front().transactionIdentifier, PaymentOutcome::Approve);
    drain();
    EXPECT_EQ(listener->heard, std::vector<std::string>{std::string("completed ") + test::kGun});
    EXPECT_TRUE(record().unlocked_gauss());
    EXPECT_EQ(shop().eventListener(), nullptr);
    advance(ShopManager::kCancelDelay);
    EXPECT_TRUE(first->heard.empty());
    EXPECT_EQ(listener->heard.size(), 1u);
}

TEST_F(ShopManagerTest, ARestoreOfThreeGunsReportsEachToTheSameScreenWhichStaysHeld) {
    loadShop();
    const std::vector<std::string> guns = {ShopManager::productIdForWord("gausssniper"),
                                           ShopManager::productIdForWord("magicsniper"),
                                           ShopManager::productIdForWord("psychosniper")};
    for (const std::string& gun : guns) store->addOwnedProduct(gun);
    shop().restorePurchasesWithListener(listener);
    drain();
    std::vector<std::string> expected;
    for (const std::string& gun : guns) expected.push_back("completed " + gun);
    EXPECT_EQ(listener->heard, expected);
    EXPECT_TRUE(record().unlocked_gauss() && record().unlocked_magic() && record().unlocked_psycho());
    EXPECT_EQ(shop().eventListener(), listener);
    EXPECT_TRUE(shop().isRestoring());
    // The next purchase ends the restore; what the restore still brings reaches not that screen.
    auto buyer = std::make_shared<RecordingListener>();
    store->queueOutcome(PaymentOutcome::Hold);
    buy(test::kCoinPack, buyer);
    EXPECT_FALSE(shop().isRestoring());
    shop().restorePurchasesWithListener(listener);
    shop().buyProductFromExternalSourceWithListener(test::kCoinPack, buyer);
    drain();
    EXPECT_EQ(listener->heard.size(), 3u);
    EXPECT_TRUE(buyer->heard.empty());
}

// The offer's own purchase goes past the screen that waits: it hears only its own.
TEST_F(ShopManagerTest, TheOffersPurchaseNeverReachesAWaitingScreen) {
    installStore(std::make_shared<ScriptedStore>(StoreCatalogue::loadDefault()));
    loadShop();
    observeCredits();
    store->queueOutcome(PaymentOutcome::Hold);
    buy(test::kCoinPack, listener);
    store->queueOutcome(PaymentOutcome::Decline);
    shop().buyWeaponMagic();
    drain();
    shop().buyWeaponPsycho();  // approved
    drain();
    EXPECT_TRUE(listener->heard.empty());
    EXPECT_TRUE(record().unlocked_psycho());
    EXPECT_FALSE(record().unlocked_magic());
    EXPECT_EQ(credits, std::vector<std::string>{ShopManager::productIdForWord("psychosniper")});
    const auto waiting = store->transactions();
    ASSERT_EQ(waiting.size(), 1u);
    store->resolve(waiting.front().transactionIdentifier, PaymentOutcome::Approve);
    drain();
    EXPECT_EQ(listener->heard, std::vector<std::string>{std::string("completed ") + test::kCoinPack});
}

// Nothing is taken that was not saved: the store offers the purchase again until it is.
TEST_F(ShopManagerTest, APurchaseWhoseCreditCannotBeSavedStaysWithTheStore) {
    loadShop();
    const auto documents = Paths::shared().documents();
    std::filesystem::remove_all(documents);
    ASSERT_TRUE(atomicWriteFile(documents, "not a folder"));  // the record cannot be written
    buy(test::kCoinPack, listener);
    EXPECT_EQ(listener->heard, std::vector<std::string>{std::string("failed ") + test::kCoinPack});
    ASSERT_EQ(store->transactions().size(), 1u);

    std::filesystem::remove(documents);
    std::filesystem::create_directories(documents);
    store->redeliverUnfinished();
    drain();
    EXPECT_TRUE(store->transactions().empty());  // credited and saved this time, then finished
}

}  // namespace
}  // namespace qm
