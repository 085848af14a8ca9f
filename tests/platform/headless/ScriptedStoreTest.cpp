/*
 * Exercises the scripted store the way a client sees it: payments and requests go in, the run loop
 * is drained, and the recorded updates are compared with the scripted outcome. Answers and updates
 * travel through the run loop, so results can be read only after a drain. A transaction stays in
 * the store's list until it is finished, while ownership of a gun outlasts that and feeds both
 * restores and repeat purchases.
 */
#include "platform/headless/ScriptedStore.h"

#include <gtest/gtest.h>

#include "support/StoreTestSupport.h"
#include "support/TestSupport.h"

namespace qm {
namespace {

using test::kCoinPack;
using test::kGun;

class ScriptedStoreTest : public test::VirtualTimeTest {
protected:
    void SetUp() override {
        VirtualTimeTest::SetUp();
        store = std::make_unique<ScriptedStore>(test::sampleProducts());
        store->addObserver(&observer);
    }
    void TearDown() override {
        // The store holds the observer's address, and members are destroyed in reverse order of
        // declaration, so without this reset the observer would go first.
        store.reset();
        VirtualTimeTest::TearDown();
    }
    void drain() { RunLoop::main().runPending(); }
    // Buys one product and returns the transaction as the store left it.
    StoreTransaction buy(const std::string& product) {
        store->addPayment(Payment{product, 1});
        drain();
        // Relies on the newest transaction being last in the observer's list; earlier ones that
        // are still open come before it.
        return observer.latest().back();
    }

    std::unique_ptr<ScriptedStore> store;
    test::RecordingStoreObserver observer;
};

TEST_F(ScriptedStoreTest, ProductRequestAnswersKnownAndUnknownIdentifiersLater) {
    std::optional<ProductsResult> result;
    ProductsRequestId id = store->requestProducts({kCoinPack, kGun, "com.example.nothing"},
                                                  [&](const ProductsResult& r) { result = r; });
    EXPECT_FALSE(result) << "the answer never comes inside the call";
    drain();
    ASSERT_TRUE(result);
    EXPECT_EQ(result->request, id);
    // One unknown identifier does not fail the request: it is listed as invalid beside the two
    // products that were found.
    EXPECT_FALSE(result->error);
    ASSERT_EQ(result->response.products.size(), 2u);
    EXPECT_EQ(result->response.products[0].title, "Super Rifle");
    EXPECT_EQ(result->response.invalidProductIdentifiers, std::vector<std::string>{"com.example.nothing"});
}

TEST_F(ScriptedStoreTest, ScriptedRequestFailuresComeFirst) {
    // One failure is scripted for two requests. The first request uses it up and the second is
    // answered normally, which also shows that answers come in the order asked.
    store->failProductRequests(1);
    std::vector<ProductsResult> results;
    store->requestProducts({kCoinPack}, [&](const ProductsResult& r) { results.push_back(r); });
    store->requestProducts({kCoinPack}, [&](const ProductsResult& r) { results.push_back(r); });
    drain();
    ASSERT_EQ(results.size(), 2u);
    EXPECT_TRUE(results[0].error);
    EXPECT_FALSE(results[1].error);
    EXPECT_EQ(results[1].response.products.size(), 1u);
}

struct OutcomeCase {
    PaymentOutcome outcome;
    TransactionState state;
    std::optional<StoreErrorCode> error;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// OutcomeCase; without it a failing case would be printed as raw bytes.
void PrintTo(const OutcomeCase& c, std::ostream* os) { *os << transactionStateName(c.state); }

class ScriptedStoreOutcomeTest : public ScriptedStoreTest, public ::testing::WithParamInterface<OutcomeCase> {};

TEST_P(ScriptedStoreOutcomeTest, PaymentEndsAsScripted) {
    store->queueOutcome(GetParam().outcome);
    StoreTransaction t = buy(kCoinPack);
    // The observer hears of Purchasing first whatever the outcome, so exactly two states are
    // expected, even for a deferred payment.
    EXPECT_EQ(observer.statesOf(t.transactionIdentifier),
              (std::vector<TransactionState>{TransactionState::Purchasing, GetParam().state}));
    EXPECT_EQ(t.payment.productIdentifier, kCoinPack);
    EXPECT_FALSE(t.transactionIdentifier.empty());
    // Stops the test when just one side has an error, so the expected code can be dereferenced
    // below.
    ASSERT_EQ(t.error.has_value(), GetParam().error.has_value());
    if (t.error) {
        EXPECT_EQ(t.error->code, int(*GetParam().error));
    }
    EXPECT_EQ(store->transactions().size(), 1u) << "waits to be finished";
}

// Decline and Cancel both end in Failed, and test names must be unique within a suite, so the name
// generator appends the index of the case to its state.
INSTANTIATE_TEST_SUITE_P(
    Outcomes, ScriptedStoreOutcomeTest,
    ::testing::Values(OutcomeCase{PaymentOutcome::Approve, TransactionState::Purchased, std::nullopt},
                      OutcomeCase{PaymentOutcome::Decline, TransactionState::Failed, StoreErrorCode::Unknown},
                      OutcomeCase{PaymentOutcome::Cancel, TransactionState::Failed, StoreErrorCode::PaymentCancelled},
                      OutcomeCase{PaymentOutcome::Defer, TransactionState::Deferred, std::nullopt}),
    [](const auto& info) { return std::string(transactionStateName(info.param.state)) + std::to_string(info.index); });

TEST_F(ScriptedStoreTest, PaymentForAProductNotSoldFails) {
    // No outcome is queued, and a known product would be approved in that case; the failure comes
    // from the identifier alone.
    StoreTransaction t = buy("quietmeridian.kelptide.extrabullets");
    EXPECT_EQ(t.state, TransactionState::Failed);
    EXPECT_EQ(t.error->code, int(StoreErrorCode::PaymentInvalid));
}

TEST_F(ScriptedStoreTest, FinishRemovesOnlyTransactionsThatAreDone) {
    // A queued outcome serves one payment: the first purchase stays in Purchasing, and the second
    // falls back to approval.
    store->queueOutcome(PaymentOutcome::Hold);
    StoreTransaction held = buy(kCoinPack);
    StoreTransaction bought = buy(kCoinPack);
    EXPECT_FALSE(store->finishTransaction(held.transactionIdentifier)) << "still purchasing";
    EXPECT_TRUE(store->finishTransaction(bought.transactionIdentifier));
    EXPECT_FALSE(store->finishTransaction(bought.transactionIdentifier));
    ASSERT_EQ(store->transactions().size(), 1u);
    EXPECT_EQ(store->transactions()[0].transactionIdentifier, held.transactionIdentifier);

    // A held payment can be decided once. After this approval the transaction is Purchased, so the
    // later Cancel is refused and returns false.
    EXPECT_TRUE(store->resolve(held.transactionIdentifier, PaymentOutcome::Approve));
    drain();
    EXPECT_EQ(observer.latest().front().state, TransactionState::Purchased);
    EXPECT_FALSE(store->resolve(held.transactionIdentifier, PaymentOutcome::Cancel)) << "already decided";
}

TEST_F(ScriptedStoreTest, RestoreBringsBackOnlyWhatIsOwnedOnce) {
    StoreTransaction gun = buy(kGun);
    store->finishTransaction(gun.transactionIdentifier);
    StoreTransaction coins = buy(kCoinPack);
    store->finishTransaction(coins.transactionIdentifier);
    // Drops the updates of the two purchases so that what follows counts only the restore. Both
    // were finished, yet only the gun is expected back, because coins are not kept as owned.
    observer.updates.clear();

    store->restoreCompletedTransactions();
    drain();
    ASSERT_EQ(observer.updates.size(), 1u);
    const StoreTransaction& restored = observer.updates[0];
    EXPECT_EQ(restored.state, TransactionState::Restored);
    // A restore creates a transaction with an identifier of its own and refers to the purchase
    // through the original transaction.
    EXPECT_NE(restored.transactionIdentifier, gun.transactionIdentifier);
    ASSERT_TRUE(restored.originalTransaction);
    EXPECT_EQ(restored.originalTransaction->transactionIdentifier, gun.transactionIdentifier);
    EXPECT_EQ(restored.originalTransaction->payment.productIdentifier, kGun);
    EXPECT_EQ(observer.restoresFinished, 1);
}

TEST_F(ScriptedStoreTest, BuyingAGunOwnedAlreadyComesWithTheFirstPurchase) {
    StoreTransaction first = buy(kGun);
    store->finishTransaction(first.transactionIdentifier);
    StoreTransaction again = buy(kGun);
    EXPECT_EQ(again.state, TransactionState::Purchased);
    ASSERT_TRUE(again.originalTransaction);
    EXPECT_EQ(again.originalTransaction->transactionIdentifier, first.transactionIdentifier);
    // The repeat purchase has its own transaction but adds no second entry to what is owned.
    EXPECT_EQ(store->ownedPurchases().size(), 1u);
}

TEST_F(ScriptedStoreTest, NewObserverHearsOfUnfinishedTransactionsAndARemovedOneHearsNothing) {
    StoreTransaction t = buy(kCoinPack);
    test::RecordingStoreObserver late;
    store->addObserver(&late);
    // Removed before the drain, so the old observer misses the update that is on its way to the
    // new one.
    store->removeObserver(&observer);
    observer.updates.clear();
    drain();
    ASSERT_EQ(late.updates.size(), 1u);
    EXPECT_EQ(late.updates[0].transactionIdentifier, t.transactionIdentifier);
    EXPECT_EQ(late.updates[0].state, TransactionState::Purchased);

    // The transaction was never finished, so it is sent again and the new observer's count goes
    // from one to two.
    store->redeliverUnfinished();
    drain();
    EXPECT_EQ(late.updates.size(), 2u);
    EXPECT_TRUE(observer.updates.empty());
}

TEST_F(ScriptedStoreTest, UpdatesQueuedBeforeTheStoreGoesAwayAreDropped) {
    store->addPayment(Payment{kCoinPack, 1});
    // The payment's updates are still waiting in the run loop at this point; draining first would
    // have delivered them and left nothing to test.
    store.reset();
    drain();  // must not touch the destroyed store
    EXPECT_TRUE(observer.updates.empty());
}

}  // namespace
}  // namespace qm
