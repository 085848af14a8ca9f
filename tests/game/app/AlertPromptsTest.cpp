/*
 * Plays two purchases against the desktop store set to ask first, and answers the alert that each
 * one raises. The fixture joins store, recording observer and prompts before the test and unhooks
 * them afterwards. Payments and button answers take effect through the main run loop, so the test
 * pumps it before it reads the alert or the observer's last transaction.
 */
#include "game/app/AlertPrompts.h"

#include <gtest/gtest.h>

#include "core/RunLoop.h"
#include "platform/Platform.h"
#include "platform/desktop/LocalStore.h"
#include "support/StoreTestSupport.h"
#include "support/UiTest.h"
#include "ui/AlertView.h"

namespace qm {
namespace {

class AlertPromptsTest : public test::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        store = std::make_shared<LocalStore>(test::sampleProducts(), LocalStore::defaultFile());
        store->setPolicy(LocalStore::Policy::Ask);
        store->addObserver(&observer);
        platform.store = store;
        AlertPrompts::install(platform);
    }
    void TearDown() override {
        AlertPrompts::uninstall(platform);
        store->removeObserver(&observer);
        UiTest::TearDown();
    }
    // Adds one payment and runs the pending work, so the alert can be looked up as soon as this
    // returns.
    void buy() {
        store->addPayment(Payment{test::kCoinPack, 1});
        RunLoop::main().runPending();
    }

    Platform platform;
    std::shared_ptr<LocalStore> store;
    test::RecordingStoreObserver observer;
};

TEST_F(AlertPromptsTest, TheSandboxStoreAsksThePlayerInAnAlert) {
    buy();
    AlertView* alert = AlertView::visibleAlert();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->title(), "Confirm Your In-App Purchase");
    EXPECT_NE(alert->message().find("Stuffed Wallet for $0.99"), std::string::npos) << alert->message();
    EXPECT_EQ(observer.latest().back().state, TransactionState::Purchasing);
    EXPECT_TRUE(alert->clickButtonWithTitle("Buy"));
    RunLoop::main().runPending();
    EXPECT_EQ(observer.latest().back().state, TransactionState::Purchased);

    // The second purchase raises an alert of its own, and cancelling it ends the transaction as
    // Failed.
    buy();
    ASSERT_NE(AlertView::visibleAlert(), nullptr);
    AlertView::visibleAlert()->clickButtonWithTitle("Cancel");
    RunLoop::main().runPending();
    EXPECT_EQ(observer.latest().back().state, TransactionState::Failed);
}

}  // namespace
}  // namespace qm
