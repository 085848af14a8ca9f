/*
 * Drives the shared BRMStoreKit module against a simulated store and checks what comes out on
 * three sides: the delegate's errors and deliveries, the analytics events, and the store's own
 * payments and transactions. A typical test loads the products, tells the store how to answer,
 * buys, and drains so that pending callbacks have run before it asserts. Store, delegate and event
 * lists are state shared through the fixture. The tests that restart the module do so on a
 * LocalStore, whose file carries unfinished transactions from one store object to the next. The
 * error and analytics helpers are tested at the end without any store.
 */
#include "libs/storekit/BRMStoreKit.h"

#include <gtest/gtest.h>

#include <fstream>

#include "libs/storekit/BRMStoreKitAnalyticsHelper.h"
#include "libs/storekit/BRMStoreKitErrorHelper.h"
#include "platform/desktop/LocalStore.h"
#include "support/LogCapture.h"
#include "support/StoreKitTest.h"
#include "support/StoreTestSupport.h"

namespace qm {
namespace {

using test::kCoinPack;
using test::kEuroPack;
using test::kGun;

// The prefix is part of every name compared here: event("IAP_01_BuyProduct") gives
// "[BRM_STORE_KIT] IAP_01_BuyProduct".
std::string event(const std::string& name) { return "[BRM_STORE_KIT] " + name; }

class BRMStoreKitTest : public test::StoreKitTest {
protected:
    // Asks for the instance on each call, so that no test keeps a reference across
    // relaunchModule().
    BRMStoreKit& kit() { return BRMStoreKit::sharedInstance(); }
    // Drains before it returns, so the store's answer has reached the delegate when the caller
    // asserts. A test that calls buyProduct() directly has to see to the draining itself.
    void buy(const std::string& product) {
        kit().buyProduct(product);
        drain();
    }
};

TEST_F(BRMStoreKitTest, BuyingBeforeProductDataArrivesFailsWithCouldNotLoadProducts) {
    // The delegate is set by hand because this test must do without loadProducts(); with no
    // delegate nothing would record the error.
    kit().setStoreDelegate(delegate);
    buy(kCoinPack);
    ASSERT_EQ(delegate->errors.size(), 1u);
    EXPECT_TRUE(BRMStoreKitErrorHelper::isErrorCouldNotLoadProducts(delegate->errors[0]));
    EXPECT_EQ(delegate->errors[0].code, 900002);
    // The refusal comes before a payment is made: no IAP_01_BuyProduct event, nothing in the
    // store, and the product is not marked as being processed.
    EXPECT_EQ(eventNames(), std::vector<std::string>{event("IAP_01_ProductNotLoaded")});
    EXPECT_TRUE(store->payments().empty());
    EXPECT_TRUE(kit().currentBeingProcessedPurchases().empty());
}

TEST_F(BRMStoreKitTest, BuyingWithoutAnIdentifierFailsWithWrongProductId) {
    loadProducts();
    // The products are loaded, so the empty identifier alone causes the refusal. Unlike missing
    // product data, it leaves no analytics event.
    buy("");
    ASSERT_EQ(delegate->errors.size(), 1u);
    EXPECT_TRUE(BRMStoreKitErrorHelper::isErrorWrongProductId(delegate->errors[0]));
    EXPECT_TRUE(store->payments().empty());
    EXPECT_TRUE(events.empty());
}

TEST_F(BRMStoreKitTest, ProductDataReplacesTheOldAndLeavesOutUnknownIdentifiers) {
    // An identifier the store has no product for; it must neither turn up in products() nor get a
    // price.
    BRMStoreKit::registerProductId("quietmeridian.kelptide.extrabullets");
    loadProducts();
    loadProducts();  // registered twice: still one product each
    EXPECT_EQ(kit().products().size(), 3u);
    EXPECT_FALSE(kit().products().count("quietmeridian.kelptide.extrabullets"));
    // One entry for each load, holding the number of products: 3 and 3, so the second load did not
    // add to the first.
    EXPECT_EQ(delegate->productLoads, (std::vector<size_t>{3, 3}));
    EXPECT_EQ(kit().getProductPriceByProductId(kCoinPack), "$0.99");
    // The amount and the euro sign are separated by a no-break space; an ordinary space would make
    // the comparison fail.
    EXPECT_EQ(kit().getProductPriceByProductId(kEuroPack), "1,99\u00a0€");
    EXPECT_FALSE(kit().getProductPriceByProductId("quietmeridian.kelptide.extrabullets"));
    EXPECT_FALSE(kit().getProductPriceByProductId(""));
}

TEST_F(BRMStoreKitTest, ApprovedPurchaseIsDeliveredFinishedAndReported) {
    loadProducts();
    buy(kCoinPack);

    ASSERT_EQ(delegate->deliveries.size(), 1u);
    EXPECT_EQ(delegate->deliveries[0].productId, kCoinPack);
    const std::string id = delegate->deliveries[0].transactionId;
    EXPECT_TRUE(store->transactions().empty()) << "finished";
    EXPECT_TRUE(kit().currentBeingProcessedPurchases().empty());
    // Finishing takes the transaction out of the queue, but its identifier stays on the delivered
    // list. That list is what prevents a second credit later.
    EXPECT_TRUE(kit().wasTransactionDelivered(id));
    // The whole list is compared, so an extra, missing or reordered event fails the test. The last
    // name has the product identifier appended.
    EXPECT_EQ(eventNames(), (std::vector<std::string>{event("IAP_01_BuyProduct"), event("IAP_02_PaymentProcessing"),
                                                      event("IAP_02_PaymentOK"),
                                                      event(std::string("IAP_04_TransactionFinishedOK_") + kCoinPack)}));

    const Value& p = lastEvent(event("IAP_02_PaymentOK"))->parameters;
    EXPECT_EQ(p["productId"].asString(), kCoinPack);
    EXPECT_EQ(p["transaction_id"].asString(), id);
    // Only a lower bound, so the test does not depend on the day it runs; an unset date of 0 would
    // fail.
    EXPECT_GT(p["transaction_date"].asDouble(), 1.7e9);
    EXPECT_EQ(p["iOSVersion"].asString(), "before_iOS7");  // the fixed device runs 6.1
    EXPECT_EQ(p["vendor_id"].asString(), kVendorId);
    // The storefront is read from the first product in identifier order, the gun.
    EXPECT_EQ(p["country"].asString(), "US");
    EXPECT_EQ(p["currency"].asString(), "USD");
    // The key is absent on success, not empty.
    EXPECT_FALSE(p.contains("errorCode"));

    // A sale adds exactly one session event, with the product under "i", the price as a plain
    // number under "v" and its currency under "lc". The "$0.99" shown in the shop is therefore
    // 0.99 here.
    ASSERT_EQ(sessionEvents.size(), 1u);
    EXPECT_EQ(sessionEvents[0].name, "iap");
    EXPECT_EQ(sessionEvents[0].parameters["i"].asString(), kCoinPack);
    EXPECT_DOUBLE_EQ(sessionEvents[0].parameters["v"].asDouble(), 0.99);
    EXPECT_EQ(sessionEvents[0].parameters["lc"].asString(), "USD");
}

TEST_F(BRMStoreKitTest, ParametersGivenWithAPurchaseGoWithEveryLaterEventOfThatProduct) {
    loadProducts();
    // "origin" is a new key, while "productId" collides with one the module fills in itself. The
    // first shows that extra keys are passed on, the second which side wins.
    kit().buyProductWithAnalyticsParameters(kCoinPack, Value(Value::Dictionary{{"origin", Value("result screen")},
                                                                               {"productId", Value("overridden")}}));
    drain();
    // One event from before the store's answer and one from after it, so the parameters must be
    // kept with the product in between.
    for (const char* name : {"IAP_01_BuyProduct", "IAP_02_PaymentOK"}) {
        const Value& p = lastEvent(event(name))->parameters;
        EXPECT_EQ(p["origin"].asString(), "result screen") << name;
        EXPECT_EQ(p["productId"].asString(), "overridden") << "later sources win";
    }
    // The gun is bought without parameters, and the latest PaymentOK event is now its own. An
    // "origin" in it would mean that parameters leak from one product to another.
    buy(kGun);
    EXPECT_FALSE(lastEvent(event("IAP_02_PaymentOK"))->parameters.contains("origin"));
}

TEST_F(BRMStoreKitTest, SecondPurchaseWhileTheFirstIsOpenIsRefused) {
    loadProducts();
    // Hold leaves the payment unanswered, so the coin pack is still being processed when it is
    // bought again.
    store->queueOutcome(PaymentOutcome::Hold);
    buy(kCoinPack);
    buy(kCoinPack);
    EXPECT_EQ(store->payments().size(), 1u);
    // The delegate hears of the refusal through its own callback and not as an error, and no
    // second payment reaches the store.
    EXPECT_EQ(delegate->beingProcessed, std::vector<std::string>{kCoinPack});
    EXPECT_TRUE(delegate->errors.empty());
    EXPECT_EQ(eventNames().back(), event("IAP_01_AlreadyProcessing"));

    // Another product is free to be bought meanwhile.
    buy(kGun);
    // The lock is held per product: the open coin pack and the gun make two payments.
    EXPECT_EQ(store->payments().size(), 2u);
}

// One row of the failure test: how the store answers, the name expected under "errorCode", and
// whether the failure counts as the user's own cancelling.
struct FailureCase {
    PaymentOutcome outcome;
    const char* errorName;
    bool cancelled;
};

// GoogleTest finds this through argument-dependent lookup, so it has to stay in the namespace of
// FailureCase. Failure messages then show the error name instead of the raw bytes of the struct.
void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.errorName; }

// The base is already a test fixture, so only the parameter interface is added; that is where
// GetParam() comes from.
class BRMStoreKitFailureTest : public BRMStoreKitTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(BRMStoreKitFailureTest, FailedPaymentIsReportedFinishedAndTheProductFreedAtOnce) {
    loadProducts();
    // Applies to the next payment alone. The retry made in the callback gets the store's default
    // answer, which approves it.
    store->queueOutcome(GetParam().outcome);
    // The shop may offer the purchase again from inside the failure callback.
    delegate->onError = [&](const StoreError&) { kit().buyProduct(kCoinPack); };
    buy(kCoinPack);

    ASSERT_EQ(delegate->errors.size(), 1u);
    // The two questions split the failures between them: Cancel answers true and false, Decline
    // false and true.
    EXPECT_EQ(BRMStoreKitErrorHelper::didUserCancelledPurchase(delegate->errors[0]), GetParam().cancelled);
    EXPECT_EQ(BRMStoreKitErrorHelper::didUserConfirmButErrorHappened(delegate->errors[0]), !GetParam().cancelled);
    // The retry has succeeded by now and added no failure event, so the latest events of these
    // names still belong to the first payment.
    for (const char* name : {"IAP_02_PaymentFailed", "IAP_04_TransactionFailed"}) {
        const Event* e = lastEvent(event(name));
        ASSERT_TRUE(e) << name;
        EXPECT_EQ(e->parameters["errorCode"].asString(), GetParam().errorName) << name;
        EXPECT_FALSE(e->parameters["error"].asString().empty());
    }
    // Two payments are possible only if the product is freed before the delegate is told. Freed
    // afterwards, the retry would be refused as already processing and the count would stay at 1.
    EXPECT_EQ(store->payments().size(), 2u) << "the retry started a new payment";
    EXPECT_EQ(delegate->deliveries.size(), 1u) << "and bought it";
    EXPECT_TRUE(store->transactions().empty());
}

// The last argument names the tests "Cancel" and "Decline" after the flag. GoogleTest wants these
// names unique, so a further case with the same flag needs another naming rule.
INSTANTIATE_TEST_SUITE_P(Failures, BRMStoreKitFailureTest,
                         ::testing::Values(FailureCase{PaymentOutcome::Cancel, "SKErrorPaymentCancelled", true},
                                           FailureCase{PaymentOutcome::Decline, "SKErrorUnknown", false}),
                         [](const auto& info) { return std::string(info.param.cancelled ? "Cancel" : "Decline"); });

TEST_F(BRMStoreKitTest, RestoredPurchasesAreDeliveredUnderTheOriginalProduct) {
    store->addOwnedProduct(kGun);
    loadProducts();
    kit().restorePurchases();
    drain();
    ASSERT_EQ(delegate->deliveries.size(), 1u);
    EXPECT_EQ(delegate->deliveries[0].productId, kGun);
    EXPECT_TRUE(store->transactions().empty());
    // A restore has its own pair of events, without IAP_01_BuyProduct or IAP_02_PaymentProcessing.
    EXPECT_EQ(eventNames(),
              (std::vector<std::string>{event("IAP_02_PaymentRestore"), event("IAP_04_TransactionRestored")}));
    EXPECT_TRUE(sessionEvents.empty()) << "a restore is no new revenue";
}

TEST_F(BRMStoreKitTest, PurchaseOfSomethingOwnedGoesTheRestoreWayAndCountsAsAPurchase) {
    store->addOwnedProduct(kGun);
    loadProducts();
    // The store answers this purchase with a restored transaction, hence PaymentRestore in place
    // of PaymentOK. Because the user asked to buy, the closing event and the session event are
    // still those of a sale, at the gun's price of 2.99.
    buy(kGun);
    ASSERT_EQ(delegate->deliveries.size(), 1u);
    EXPECT_EQ(delegate->deliveries[0].productId, kGun);
    EXPECT_TRUE(lastEvent(event("IAP_02_PaymentRestore")));
    EXPECT_FALSE(lastEvent(event("IAP_02_PaymentOK")));
    EXPECT_TRUE(lastEvent(event(std::string("IAP_04_TransactionFinishedOK_") + kGun)));
    ASSERT_EQ(sessionEvents.size(), 1u);
    EXPECT_DOUBLE_EQ(sessionEvents[0].parameters["v"].asDouble(), 2.99);
}

TEST_F(BRMStoreKitTest, TransactionOfferedTwiceInOneRunIsDeliveredOnce) {
    loadProducts();
    // The queue offers the transaction again before its finishing has got through.
    delegate->onDelivery = [&](const test::RecordingStoreDelegate::Delivery&) { store->redeliverUnfinished(); };
    buy(kCoinPack);
    // A further drain lets an offer made during the delivery be handled before the deliveries are
    // counted.
    drain();
    EXPECT_EQ(delegate->deliveries.size(), 1u);
    EXPECT_TRUE(store->transactions().empty());
}

TEST_F(BRMStoreKitTest, RefusedDeliveryStaysInTheQueueAndIsDeliveredAtTheNextStart) {
    auto local = std::make_shared<LocalStore>(test::sampleProducts());
    local->setPolicy(LocalStore::Policy::Approve);
    installStore(local);
    // A refused delivery must leave the transaction unfinished; otherwise the user would have paid
    // and nothing could offer the content again.
    delegate->acceptDeliveries = false;
    loadProducts();
    buy(kCoinPack);
    ASSERT_EQ(store->transactions().size(), 1u) << "not finished";
    EXPECT_EQ(kit().currentBeingProcessedPurchases().count(kCoinPack), 1u);

    // The game exits and starts again: a new store on the same file, a new module.
    installStore(std::make_shared<LocalStore>(test::sampleProducts()));
    // Set before the relaunch, because the waiting transaction can be offered from then on.
    delegate->acceptDeliveries = true;
    relaunchModule();
    drain();
    ASSERT_EQ(delegate->deliveries.size(), 1u);
    EXPECT_EQ(delegate->deliveries[0].productId, kCoinPack);
    EXPECT_TRUE(store->transactions().empty());
    // Builds one more store from the file, so this checks what was written to disk and not what
    // the running store remembers.
    EXPECT_TRUE(LocalStore(test::sampleProducts()).transactions().empty()) << "the finish reached the file";
}

TEST_F(BRMStoreKitTest, CrashBetweenCreditingAndFinishingDoesNotCreditTwice) {
    auto local = std::make_shared<LocalStore>(test::sampleProducts());
    local->setPolicy(LocalStore::Policy::Approve);
    installStore(local);
    loadProducts();
    // Keep the store's file as it was when the content was credited: the finish that
    // follows is what the crash loses.
    const auto file = LocalStore::defaultFile();
    const auto snapshot = file.string() + ".snapshot";
    // The hook runs inside the delivery, before the transaction is finished, so the copy still
    // holds it as open.
    delegate->onDelivery = [&](const test::RecordingStoreDelegate::Delivery&) {
        std::filesystem::copy_file(file, snapshot);
    };
    buy(kCoinPack);
    ASSERT_EQ(delegate->deliveries.size(), 1u);
    // The old copy has to be in place before the next LocalStore is built, since the store object
    // in use has already finished the transaction.
    std::filesystem::rename(snapshot, file);

    delegate->onDelivery = nullptr;
    installStore(std::make_shared<LocalStore>(test::sampleProducts()));
    // Checks the setup: had the transaction not come back, the single delivery below would prove
    // nothing.
    ASSERT_EQ(store->transactions().size(), 1u);
    relaunchModule();
    drain();
    // The delivered list outlives the relaunch, so the module recognises the identifier, skips the
    // delegate and only finishes the transaction.
    EXPECT_EQ(delegate->deliveries.size(), 1u) << "credited once";
    EXPECT_TRUE(store->transactions().empty()) << "and finished this time";
}

TEST_F(BRMStoreKitTest, UnreadableDeliveredListIsMovedAsideAndTheModuleStillSells) {
    std::filesystem::create_directories(BRMStoreKit::deliveredTransactionsFile().parent_path());
    // A JSON array that breaks off after its first element. It has to be on disk before the module
    // reads its list.
    std::ofstream(BRMStoreKit::deliveredTransactionsFile()) << "[\"1000000001\",";
    test::LogCapture errors;
    loadProducts();
    EXPECT_TRUE(errors.contains("unreadable"));
    bool movedAside = false;
    // The name is matched by its beginning, so anything may follow ".corrupt".
    for (const auto& entry : std::filesystem::directory_iterator(BRMStoreKit::deliveredTransactionsFile().parent_path()))
        if (entry.path().filename().string().starts_with("storekit-delivered.json.corrupt")) movedAside = true;
    EXPECT_TRUE(movedAside);
    buy(kCoinPack);
    EXPECT_EQ(delegate->deliveries.size(), 1u);
}

TEST_F(BRMStoreKitTest, FinishingByIdentifierFindsTheTransactionInTheQueue) {
    // Refusing the delivery is how the test gets a transaction that stays open in the queue.
    delegate->acceptDeliveries = false;
    loadProducts();
    buy(kCoinPack);
    ASSERT_EQ(store->transactions().size(), 1u);
    // An unknown identifier must leave the queue as it is.
    kit().finishTransactionWithId("no such transaction");
    EXPECT_EQ(store->transactions().size(), 1u);
    kit().finishTransactionWithId(store->transactions()[0].transactionIdentifier);
    EXPECT_TRUE(store->transactions().empty());
    // Finishing by identifier also releases the product, as a normal delivery does.
    EXPECT_TRUE(kit().currentBeingProcessedPurchases().empty());
}

TEST_F(BRMStoreKitTest, DeferredPaymentWaitsWithoutAnyReport) {
    loadProducts();
    store->queueOutcome(PaymentOutcome::Defer);
    buy(kCoinPack);
    EXPECT_TRUE(delegate->deliveries.empty());
    EXPECT_TRUE(delegate->errors.empty());
    // Processing is still the last event: a deferred payment is neither a success nor a failure
    // yet.
    EXPECT_EQ(eventNames().back(), event("IAP_02_PaymentProcessing"));
    // Settles the same transaction later; from here it takes the ordinary way to the delegate.
    store->resolve(store->transactions()[0].transactionIdentifier, PaymentOutcome::Approve);
    drain();
    EXPECT_EQ(delegate->deliveries.size(), 1u);
}

TEST_F(BRMStoreKitTest, FailedProductRequestsAreRetriedAfter2To32Seconds) {
    // The first request and six retries fail, so the seventh retry is the eighth request and the
    // first to succeed.
    store->failProductRequests(7);
    loadProducts();
    EXPECT_EQ(store->productRequestCount(), 1);
    // The wait doubles from 2 seconds and stays at 32 once it gets there.
    const double delays[] = {2, 4, 8, 16, 32, 32, 32};
    for (int i = 0; i < 7; ++i) {
        // Each wait is split to pin its length: after 1.99 s the count is still 1, and the last
        // 0.01 s makes it 2.
        advance(delays[i] - 0.01);
        EXPECT_EQ(store->productRequestCount(), i + 1) << "not before " << delays[i] << " s";
        advance(0.01);
        // Lets the failed answer arrive, which is what starts the next wait; without it the next
        // advance would find no timer.
        drain();
        EXPECT_EQ(store->productRequestCount(), i + 2) << "retry " << i + 1;
    }
    EXPECT_EQ(kit().products().size(), 3u) << "the eighth request succeeded";
    // Counted in milliseconds, so 2000.0 is the first wait of 2 s.
    EXPECT_DOUBLE_EQ(BRMStoreKit::productRequestRetryDelay(), 2000.0) << "reset by the success";
    advance(100);
    EXPECT_EQ(store->productRequestCount(), 8);
}

TEST_F(BRMStoreKitTest, RequestingAgainReplacesAPendingRetry) {
    store->failProductRequests(1);
    loadProducts();
    kit().requestProductsData();  // the application became active again
    drain();
    // Far beyond the first wait of 2 s, so a retry that had survived would show up as a third
    // request.
    advance(60);
    EXPECT_EQ(store->productRequestCount(), 2);
    EXPECT_EQ(kit().products().size(), 3u);
}

TEST_F(BRMStoreKitTest, ApplicationIdIsKept) {
    kit().setApplicationId("123456789");
    EXPECT_EQ(kit().applicationId(), "123456789");
}

// Neither half is enough: the right text with code 900003 is rejected, and so is code 900002 with
// its text cut short.
TEST(BRMStoreKitErrorHelperTest, ErrorsAreRecognisedByCodeAndTextTogether) {
    EXPECT_TRUE(BRMStoreKitErrorHelper::isErrorCouldNotLoadProducts({"Could not load products yet", 900002}));
    EXPECT_FALSE(BRMStoreKitErrorHelper::isErrorCouldNotLoadProducts({"Could not load products yet", 900003}));
    EXPECT_FALSE(BRMStoreKitErrorHelper::isErrorCouldNotLoadProducts({"Could not load", 900002}));
    EXPECT_TRUE(BRMStoreKitErrorHelper::isErrorWrongProductId({"Product id passed is null", 900003}));
    EXPECT_TRUE(BRMStoreKitErrorHelper::isAlreadyProcessingError({"Is already processing this purchase", 900001}));
    EXPECT_FALSE(BRMStoreKitErrorHelper::isAlreadyProcessingError({"Is already processing this purchase", 2}));
}

TEST(BRMStoreKitAnalyticsHelperTest, StoreErrorCodesHaveTheirNames) {
    // The position in the array is the error code, so 2 stands for SKErrorPaymentCancelled.
    const char* names[] = {"SKErrorUnknown",          "SKErrorClientInvalid",     "SKErrorPaymentCancelled",
                           "SKErrorPaymentInvalid",   "SKErrorPaymentNotAllowed", "SKErrorStoreProductNotAvailable"};
    for (int code = 0; code < 6; ++code)
        EXPECT_EQ(BRMStoreKitAnalyticsHelper::getStringForTransactionErrorCode(code), names[code]);
    // 6 and -1 lie just outside the table on either side and must both give the fallback name.
    EXPECT_EQ(BRMStoreKitAnalyticsHelper::getStringForTransactionErrorCode(6), "SKErrorWeird");
    EXPECT_EQ(BRMStoreKitAnalyticsHelper::getStringForTransactionErrorCode(-1), "SKErrorWeird");
}

}  // namespace
}  // namespace qm
