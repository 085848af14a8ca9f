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
#include "core/Settings.h"
#include "game/shop/ShopEventListener.h"
#include "libs/storekit/BRMStoreKit.h"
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
    }
    void TearDown() override {
        ShopManager::reset();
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
    std::shared_ptr<RecordingListener> listener = std::make_shared<RecordingListener>();
};

TEST_F(ShopManagerTest, TheCatalogueIsTheEditionsAndNoAdsAlwaysTheFreeOne) {
    auto ids = ShopManager::catalogueProductIds();
    ASSERT_EQ(ids.size(), 44u);
    EXPECT_EQ(ids.front(), "quietmeridian.kelptide.stuffedwallet");
    EXPECT_EQ(ids[8], "quietmeridian.kelptide.extralifesmall");
    EXPECT_EQ(ids.back(), "quietmeridian.kelptide.noAds");
    Settings::shared().set("app.bundleIdentifier", Settings::shared().getString("app.paidBundleIdentifier"));
    ids = ShopManager::catalogueProductIds();
    EXPECT_EQ(ids.front(), "quietmeridianpro.kelptide.stuffedwallet");
    EXPECT_EQ(ids.back(), "quietmeridian.kelptide.noAds");
    // Registering again at each activation adds nothing twice.
    shop().requestProductData();
    shop().requestProductData();
    EXPECT_EQ(BRMStoreKit::registeredProductIds().size(), 44u);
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

TEST_F(ShopManagerTest, AStoreThatNeverAnswersFailsAfterTwoMinutesAndALateSuccessStillArrives) {
    loadShop();
    store->queueOutcome(PaymentOutcome::Hold);
    buy(test::kCoinPack, listener);
    advance(ShopManager::kCancelDelay - 1);
    EXPECT_TRUE(listener->heard.empty());
    advance(1);
    EXPECT_EQ(listener->heard, std::vector<std::string>{std::string("failed ") + test::kCoinPack});
    ASSERT_EQ(store->transactions().size(), 1u);  // the queue is left alone
    store->resolve(store->transactions().front().transactionIdentifier, PaymentOutcome::Approve);
    drain();
    EXPECT_EQ(listener->heard.back(), std::string("completed ") + test::kCoinPack);
    EXPECT_TRUE(store->transactions().empty());
}

TEST_F(ShopManagerTest, ASecondPurchaseTakesOverTheListener) {
    loadShop();
    auto first = std::make_shared<RecordingListener>();
    store->queueOutcome(PaymentOutcome::Hold);
    buy(test::kCoinPack, first);
    buy(test::kGun, listener);
    EXPECT_TRUE(first->heard.empty());
    EXPECT_EQ(listener->heard, std::vector<std::string>{std::string("completed ") + test::kGun});
    EXPECT_EQ(shop().eventListener(), nullptr);
}

TEST_F(ShopManagerTest, ARestoreReportsEachProductToTheSameScreenWhichStaysHeld) {
    loadShop();
    store->addOwnedProduct(test::kGun);
    store->addOwnedProduct(test::kGun);
    shop().restorePurchasesWithListener(listener);
    drain();
    EXPECT_EQ(listener->heard, (std::vector<std::string>{std::string("completed ") + test::kGun,
                                                         std::string("completed ") + test::kGun}));
    EXPECT_EQ(shop().eventListener(), listener);
    EXPECT_TRUE(shop().isRestoring());
    buy(test::kCoinPack, std::make_shared<RecordingListener>());  // the next purchase ends the restore
    EXPECT_FALSE(shop().isRestoring());
    EXPECT_EQ(listener->heard.size(), 2u);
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
