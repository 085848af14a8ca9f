/*
 * Checks the timer that tells the shop about purchases the store has left unanswered for 120
 * seconds. Each schedule() starts a timer of its own, and one that fires reports every transaction
 * still waiting in the queue, not just the one it was started for. It only reports: the
 * transactions stay and can still succeed. Time is moved by advance(), so nothing here really
 * waits.
 */
#include "libs/storekit/PurchaseCancelTimer.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "libs/storekit/BRMStoreKit.h"
#include "support/LogCapture.h"
#include "support/StoreKitTest.h"
#include "support/StoreTestSupport.h"

namespace qm {
namespace {

using test::kCoinPack;
using test::kGun;

class PurchaseCancelTimerTest : public test::StoreKitTest {
protected:
    void SetUp() override {
        StoreKitTest::SetUp();
        loadProducts();
        // A default, not a queued outcome, because it has to hold for every payment of a test.
        store->setDefaultOutcome(PaymentOutcome::Hold);  // the store never answers
    }
    // A purchase as the shop starts it: the payment, then the timer.
    void startPurchase(const std::string& product) {
        BRMStoreKit::sharedInstance().buyProduct(product);
        timer.schedule();
        drain();
    }
    // Declared before the timer whose callback writes to it: members are destroyed in reverse
    // order, so the list outlives the timer.
    std::vector<std::string> timedOut;
    PurchaseCancelTimer timer{[this](const std::string& product) { timedOut.push_back(product); }};
};

TEST_F(PurchaseCancelTimerTest, ReportsEveryWaitingTransactionAfter120Seconds) {
    startPurchase(kCoinPack);
    advance(10);
    startPurchase(kGun);
    // The clock stands at 119.9 s for the coin pack and 109.9 s for the gun. At 120 s the first
    // timer reports both, though the gun has waited only 110 s.
    advance(109.9);
    EXPECT_TRUE(timedOut.empty());
    advance(0.1);
    EXPECT_EQ(timedOut, (std::vector<std::string>{kCoinPack, kGun}));
    EXPECT_EQ(store->transactions().size(), 2u) << "nothing is finished or removed";

    // The second purchase's own timer reports both again ten seconds later.
    advance(10);
    EXPECT_EQ(timedOut.size(), 4u);
    // A timer that has fired no longer counts as pending.
    EXPECT_EQ(timer.pendingCount(), 0u);
}

TEST_F(PurchaseCancelTimerTest, LateSuccessIsStillDelivered) {
    startPurchase(kCoinPack);
    advance(120);
    ASSERT_EQ(timedOut.size(), 1u);
    store->resolve(store->transactions()[0].transactionIdentifier, PaymentOutcome::Approve);
    drain();
    ASSERT_EQ(delegate->deliveries.size(), 1u);
    EXPECT_EQ(delegate->deliveries[0].productId, kCoinPack);
}

TEST_F(PurchaseCancelTimerTest, AnOutcomeCancelsEveryPendingTimer) {
    startPurchase(kCoinPack);
    startPurchase(kGun);
    EXPECT_EQ(timer.pendingCount(), 2u);
    timer.cancelAll();
    advance(300);
    EXPECT_TRUE(timedOut.empty());
}

TEST_F(PurchaseCancelTimerTest, EmptyQueueTellsNobody) {
    // The purchase is finished long before the timer fires, which then finds the queue empty.
    store->setDefaultOutcome(PaymentOutcome::Approve);
    startPurchase(kCoinPack);
    advance(120);
    EXPECT_TRUE(timedOut.empty());
}

TEST_F(PurchaseCancelTimerTest, AFailingReportIsLoggedAndTheWalkGoesOn) {
    int reports = 0;
    PurchaseCancelTimer throwing([&](const std::string&) {
        ++reports;
        throw std::runtime_error("listener went away");
    });
    BRMStoreKit::sharedInstance().buyProduct(kCoinPack);
    BRMStoreKit::sharedInstance().buyProduct(kGun);
    throwing.schedule();
    drain();
    test::LogCapture errors;
    advance(120);
    // One schedule() and two calls: the exception from the first report does not stop the second.
    EXPECT_EQ(reports, 2);
    EXPECT_TRUE(errors.contains("Finish transaction error: listener went away"));
}

TEST_F(PurchaseCancelTimerTest, TimerGoneBeforeItFiresDoesNothing) {
    {
        PurchaseCancelTimer shortLived([this](const std::string& product) { timedOut.push_back(product); });
        BRMStoreKit::sharedInstance().buyProduct(kCoinPack);
        shortLived.schedule();
    }
    // The timer object went with the block above, so its pending timeout must have gone too.
    advance(200);
    EXPECT_TRUE(timedOut.empty());
}

}  // namespace
}  // namespace qm
