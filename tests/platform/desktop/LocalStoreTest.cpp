/*
 * Tests the desktop store from payment to restore, with its transactions kept in a file. A payment
 * is queued, settled on the run loop by the policy or by the player's answer, and reported to
 * observers; it stays in the file until it is finished. Destroying a store and opening another on
 * the same file stands in for a restart. The damaged file tests write that file by hand before the
 * first store is opened.
 */
#include "platform/desktop/LocalStore.h"

#include <gtest/gtest.h>

#include <fstream>

#include "core/Settings.h"
#include "support/LogCapture.h"
#include "support/StoreTestSupport.h"
#include "support/TestSupport.h"

namespace qm {
namespace {

using test::kCoinPack;
using test::kEuroPack;
using test::kGun;

class LocalStoreTest : public test::VirtualTimeTest {
protected:
    void TearDown() override {
        Settings::reset();
        VirtualTimeTest::TearDown();
    }
    // Every store opened in a test uses the default file, so whatever one leaves unfinished the
    // next one finds.
    std::unique_ptr<LocalStore> open(LocalStore::Policy policy = LocalStore::Policy::Approve) {
        auto store = std::make_unique<LocalStore>(test::sampleProducts(), LocalStore::defaultFile());
        store->setPolicy(policy);
        return store;
    }
    void drain() { RunLoop::main().runPending(); }
    // The observer must already be added to the store, since the result is the last entry of its
    // latest update. With a prompt waiting, that entry is still in the Purchasing state.
    StoreTransaction buy(LocalStore& store, test::RecordingStoreObserver& observer, const std::string& product) {
        store.addPayment(Payment{product, 1});
        drain();
        return observer.latest().back();
    }
};

TEST_F(LocalStoreTest, PolicyComesFromTheSettings) {
    // With nobody to ask (a headless run), "ask" approves.
    const std::tuple<const char*, LocalStore::Policy, PaymentOutcome> cases[] = {
        {"ask", LocalStore::Policy::Ask, PaymentOutcome::Approve},
        {"approve", LocalStore::Policy::Approve, PaymentOutcome::Approve},
        {"decline", LocalStore::Policy::Decline, PaymentOutcome::Decline},
        {"cancel", LocalStore::Policy::Cancel, PaymentOutcome::Cancel},
        {"hold", LocalStore::Policy::Hold, PaymentOutcome::Hold},
    };
    for (const auto& [name, policy, unattended] : cases) {
        Settings::shared().set("store.paymentPolicy", name);
        EXPECT_EQ(LocalStore::policyFromSettings(), policy) << name;
        EXPECT_EQ(LocalStore::unattendedOutcome(policy), unattended) << name;
    }
    // An unknown word falls back to Ask and logs one error.
    Settings::shared().set("store.paymentPolicy", "always");
    test::LogCapture errors;
    EXPECT_EQ(LocalStore::policyFromSettings(), LocalStore::Policy::Ask) << "nothing is bought without asking";
    EXPECT_EQ(errors.lines().size(), 1u);
}

TEST_F(LocalStoreTest, EachPolicySettlesThePayment) {
    // The -1 stands for a transaction without an error.
    const std::tuple<LocalStore::Policy, TransactionState, int> cases[] = {
        {LocalStore::Policy::Approve, TransactionState::Purchased, -1},
        {LocalStore::Policy::Decline, TransactionState::Failed, int(StoreErrorCode::Unknown)},
        {LocalStore::Policy::Cancel, TransactionState::Failed, int(StoreErrorCode::PaymentCancelled)},
    };
    for (const auto& [policy, state, code] : cases) {
        auto store = open(policy);
        test::RecordingStoreObserver observer;
        store->addObserver(&observer);
        StoreTransaction t = buy(*store, observer, kCoinPack);
        EXPECT_EQ(t.state, state);
        EXPECT_EQ(t.error ? t.error->code : -1, code);
        // The cases share one file, so an unfinished transaction would be offered again to the
        // next case's observer.
        store->finishTransaction(t.transactionIdentifier);
        store->removeObserver(&observer);
    }
}

TEST_F(LocalStoreTest, AskingShowsTheProductAndItsPriceAndTheAnswerDecides) {
    auto store = open(LocalStore::Policy::Ask);
    test::RecordingStoreObserver observer;
    store->addObserver(&observer);
    std::vector<std::string> shown;
    std::function<void(bool)> answer;
    store->setPurchasePrompt([&](const StoreProduct& product, std::function<void(bool)> reply) {
        shown.push_back(product.title + " " + product.priceLocale.formatPrice(product.price));
        // Keeping the reply leaves the purchase open after the prompt returns, as a dialog on
        // screen would.
        answer = std::move(reply);
    });

    StoreTransaction t = buy(*store, observer, kEuroPack);
    // The price follows the product's own locale, with a decimal comma and a no-break space before
    // the euro sign.
    EXPECT_EQ(shown, std::vector<std::string>{"Pile of Money 1,99\u00a0€"});
    EXPECT_EQ(t.state, TransactionState::Purchasing) << "waits for the player";
    answer(false);
    drain();
    EXPECT_EQ(observer.latest().back().state, TransactionState::Failed);
    // A refusal in the dialog gives the same error code as the Cancel policy, so the game sees one
    // kind of cancellation.
    EXPECT_EQ(observer.latest().back().error->code, int(StoreErrorCode::PaymentCancelled));

    buy(*store, observer, kCoinPack);
    // The second purchase replaced the stored reply, so this answers the coin pack and not the
    // refused euro pack.
    answer(true);
    drain();
    EXPECT_EQ(observer.latest().back().state, TransactionState::Purchased);
}

TEST_F(LocalStoreTest, AskingWithoutADialogApprovesAndSaysSo) {
    auto store = open(LocalStore::Policy::Ask);
    test::RecordingStoreObserver observer;
    store->addObserver(&observer);
    // Clears the record of messages logged once, so that a warning already given in this process
    // can appear again for the capture.
    Log::resetOnce();
    test::LogCapture warnings(LogLevel::Warning);
    EXPECT_EQ(buy(*store, observer, kCoinPack).state, TransactionState::Purchased);
    EXPECT_TRUE(warnings.contains("no purchase dialog"));
}

TEST_F(LocalStoreTest, UnfinishedTransactionSurvivesARestartAndIsOfferedAgain) {
    std::string unfinished, finished;
    {
        auto store = open();
        test::RecordingStoreObserver observer;
        store->addObserver(&observer);
        unfinished = buy(*store, observer, kCoinPack).transactionIdentifier;
        finished = buy(*store, observer, kGun).transactionIdentifier;
        // Only the gun is finished; the coin pack stays open in the file and has to come back.
        store->finishTransaction(finished);
        store->removeObserver(&observer);
    }
    auto store = open();
    test::RecordingStoreObserver observer;
    store->addObserver(&observer);
    // The leftover transaction is delivered on the run loop after the observer is added, with no
    // new payment.
    drain();
    ASSERT_EQ(observer.updates.size(), 1u);
    EXPECT_EQ(observer.updates[0].transactionIdentifier, unfinished);
    EXPECT_EQ(observer.updates[0].state, TransactionState::Purchased);
    EXPECT_EQ(observer.updates[0].payment.productIdentifier, kCoinPack);

    // Finished now, it is gone for good; the gun bought before stays restorable.
    store->finishTransaction(unfinished);
    store->removeObserver(&observer);
    // The new store is built before the assignment destroys the old one, so the finish must
    // already be in the file by now.
    store = open();
    test::RecordingStoreObserver third;
    store->addObserver(&third);
    drain();
    EXPECT_TRUE(third.updates.empty());
    store->restoreCompletedTransactions();
    drain();
    // Both products are finished at this point, but only the gun comes back: a used coin pack
    // can't be restored.
    ASSERT_EQ(third.updates.size(), 1u);
    EXPECT_EQ(third.updates[0].state, TransactionState::Restored);
    // A restore is reported as a transaction of its own that points back to the purchase it came
    // from.
    EXPECT_EQ(third.updates[0].originalTransaction->transactionIdentifier, finished);
    store->removeObserver(&third);
}

TEST_F(LocalStoreTest, PaymentStillAskingAtExitIsAskedAgainAtTheNextStart) {
    {
        auto store = open(LocalStore::Policy::Ask);
        store->setPurchasePrompt([](const StoreProduct&, std::function<void(bool)>) {});  // never answered
        store->addPayment(Payment{kCoinPack, 1});
        drain();
        // The unanswered payment is still held as a transaction when the store is destroyed.
        ASSERT_EQ(store->transactions().size(), 1u);
    }
    auto store = open(LocalStore::Policy::Ask);
    std::vector<std::string> asked;
    // The prompt is set before the run loop runs, because that is when the saved payment asks
    // again.
    store->setPurchasePrompt([&](const StoreProduct& product, std::function<void(bool)> answer) {
        asked.push_back(product.identifier);
        answer(true);
    });
    drain();
    EXPECT_EQ(asked, std::vector<std::string>{kCoinPack}) << "the player's word is still needed";
    EXPECT_EQ(store->transactions().at(0).state, TransactionState::Purchased);
}

TEST_F(LocalStoreTest, CorruptFileIsMovedAsideAndTheStoreStartsEmpty) {
    // The stream below doesn't create folders, and no store has been opened yet to make this one.
    std::filesystem::create_directories(LocalStore::defaultFile().parent_path());
    // The text breaks off in the middle of an entry, as after an interrupted write. The temporary
    // stream closes at the end of the statement, so the file is complete on disk before the store
    // opens it.
    std::ofstream(LocalStore::defaultFile()) << "{\"transactions\": [{\"transactionIdentifier\": ";
    test::LogCapture errors;
    auto store = open();
    EXPECT_TRUE(store->transactions().empty());
    EXPECT_TRUE(errors.contains("unreadable"));
    // The damaged file is kept under a new name, so its content isn't lost when the store writes a
    // fresh one.
    bool movedAside = false;
    for (const auto& entry : std::filesystem::directory_iterator(LocalStore::defaultFile().parent_path()))
        if (entry.path().filename().string().starts_with("store.json.corrupt")) movedAside = true;
    EXPECT_TRUE(movedAside);

    // Still a working store, and what it writes now reads back.
    test::RecordingStoreObserver observer;
    store->addObserver(&observer);
    buy(*store, observer, kCoinPack);
    store->removeObserver(&observer);
    // The purchase was never finished, so a store opened afterwards must find it in the file.
    EXPECT_EQ(open()->transactions().size(), 1u);
}

TEST_F(LocalStoreTest, MalformedEntriesAreSkippedAndTheRestKept) {
    std::filesystem::create_directories(LocalStore::defaultFile().parent_path());
    // Only the first entry is usable. The second has an unknown state and the third has no
    // identifier, and each costs one error line without affecting its neighbours.
    std::ofstream(LocalStore::defaultFile()) << R"({"version": 1, "owned": [], "transactions": [
        {"transactionIdentifier": "1", "state": "purchased", "productIdentifier": "p"},
        {"transactionIdentifier": "2", "state": "sold", "productIdentifier": "p"},
        {"state": "failed", "productIdentifier": "p"}
    ]})";
    test::LogCapture errors;
    auto store = open();
    ASSERT_EQ(store->transactions().size(), 1u);
    EXPECT_EQ(store->transactions()[0].transactionIdentifier, "1");
    EXPECT_EQ(errors.lines().size(), 2u);
}

}  // namespace
}  // namespace qm
