/*
 * Checks that questions from the desktop store and social network reach the player as alerts, and
 * that the clicked button decides the outcome. A request is made, the main run loop is run to
 * bring up the alert, a button is clicked, and the loop is run again to deliver the result. The
 * result is then read from the store observer, the session or the dialog's callback.
 */
#include "game/shell/AlertPrompts.h"

#include <gtest/gtest.h>

#include "core/RunLoop.h"
#include "platform/Platform.h"
#include "core/FileUtil.h"
#include "core/Paths.h"
#include "platform/desktop/LocalSocialNetwork.h"
#include "platform/desktop/LocalStore.h"
#include "platform/headless/MemorySecureStore.h"
#include "support/StoreTestSupport.h"
#include "support/UiTest.h"
#include "ui/AlertView.h"

namespace qm {
namespace {

class AlertPromptsTest : public test::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        // The Ask policy makes the store wait for an answer. Both services must be in the platform
        // before AlertPrompts::install receives it.
        store = std::make_shared<LocalStore>(test::sampleProducts(), LocalStore::defaultFile());
        store->setPolicy(LocalStore::Policy::Ask);
        store->addObserver(&observer);
        platform.store = store;
        const auto profile = Paths::shared().applicationSupport() / "profile.json";
        std::filesystem::create_directories(profile.parent_path());
        // The alerts take their names from this profile: Robin in the login text, and Bo for
        // friend 10.
        EXPECT_TRUE(atomicWriteFile(profile, R"({"id": "1", "name": "Robin", "friends": [{"id": "10", "name": "Bo"}]})"));
        social = std::make_shared<LocalSocialNetwork>(profile, LocalSocialNetwork::Policy::Ask,
                                                      std::make_shared<MemorySecureStore>(), "000000000000000", "");
        platform.socialNetwork = social;
        AlertPrompts::install(platform);
    }
    void TearDown() override {
        AlertPrompts::uninstall(platform);
        // The observer is declared after the store and so is destroyed before it. It is removed
        // here so that the store keeps no pointer to it.
        store->removeObserver(&observer);
        UiTest::TearDown();
    }
    void buy() {
        store->addPayment(Payment{test::kCoinPack, 1});
        RunLoop::main().runPending();
    }

    Platform platform;
    std::shared_ptr<LocalStore> store;
    std::shared_ptr<LocalSocialNetwork> social;
    test::RecordingStoreObserver observer;
};

TEST_F(AlertPromptsTest, TheSandboxStoreAsksThePlayerInAnAlert) {
    buy();
    AlertView* alert = AlertView::visibleAlert();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->title(), "Confirm Your In-App Purchase");
    EXPECT_NE(alert->message().find("Stuffed Wallet for $0.99"), std::string::npos) << alert->message();
    // While the alert is open the payment is pending; only the click and the next run of the loop
    // settle it.
    EXPECT_EQ(observer.latest().back().state, TransactionState::Purchasing);
    EXPECT_TRUE(alert->clickButtonWithTitle("Buy"));
    RunLoop::main().runPending();
    EXPECT_EQ(observer.latest().back().state, TransactionState::Purchased);

    buy();
    ASSERT_NE(AlertView::visibleAlert(), nullptr);
    // The second purchase raises its own alert, so it is looked up again and the earlier pointer
    // is not reused.
    AlertView::visibleAlert()->clickButtonWithTitle("Cancel");
    RunLoop::main().runPending();
    EXPECT_EQ(observer.latest().back().state, TransactionState::Failed);
}

TEST_F(AlertPromptsTest, TheLocalSocialNetworkAsksToLogInAndShowsItsDialogsInAlerts) {
    social->openActiveSession({}, true, nullptr);
    RunLoop::main().runPending();
    AlertView* login = AlertView::visibleAlert();
    ASSERT_NE(login, nullptr);
    EXPECT_EQ(login->title(), "Log In to Play with Friends");
    EXPECT_NE(login->message().find("Log in as Robin"), std::string::npos) << login->message();
    EXPECT_TRUE(login->clickButtonWithTitle("Log In"));
    RunLoop::main().runPending();
    EXPECT_TRUE(social->isOpen());

    // The callback writes to this string by reference, so it must stay in scope until the loop has
    // delivered the result.
    std::string url;
    social->presentDialog({SocialDialog::Kind::Requests, "Duel?", "", {{"to", "10"}, {"message", "Duel?"}}, nullptr},
                          [&url](SocialDialogResult, const std::string& u, const auto&) { url = u; });
    RunLoop::main().runPending();
    AlertView* dialog = AlertView::visibleAlert();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->title(), "Send to Friends");
    // The recipient's id 10 is shown as the friend's name, on its own line after a blank one.
    EXPECT_EQ(dialog->message(), "Duel?\n\nTo: Bo");
    EXPECT_TRUE(dialog->clickButtonWithTitle("Cancel"));
    RunLoop::main().runPending();
    // A cancelled dialog returns the bare base address with nothing appended.
    EXPECT_EQ(url, ScriptedSocialNetwork::kResultUrlBase);
}

}  // namespace
}  // namespace qm
