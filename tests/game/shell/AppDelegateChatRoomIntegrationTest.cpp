// Going to the background with the chat online, over the real chat server (prosody,
// started by scripts/services): the player leaves the room he is in while the
// connection still stands, then the session ends; another player sees him go.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "core/NotificationCenter.h"
#include "core/RunLoop.h"
#include "core/Settings.h"
#include "game/records/RecordsManager.h"
#include "game/shell/AppDelegate.h"
#include "libs/chat/LarkChatDatabase.h"
#include "libs/chat/LarkChatManager.h"
#include "libs/chat/LarkChatRoomManager.h"
#include "libs/chat/XmlElement.h"
#include "support/AnalyticsTest.h"

namespace qm {
namespace {

// Puts two chat clients in one process: the shared one, which the application delegate logs in,
// and a second one owned by the fixture that watches from the same room. SetUp points the settings
// at the local server and saves a record with an identity, so the launch in the test has somebody
// to log in as. The test then notes what the shared client sends while the delegate goes to the
// background, and asks the second client whether the first has gone. The two clients meet only
// through the server, so whatever one sees of the other is waited for on the run loop.
class AppDelegateChatRoomIntegrationTest : public test::AnalyticsTest {
protected:
    void SetUp() override {
        AnalyticsTest::SetUp();
        const char* port = std::getenv("QM_TEST_XMPP_PORT");
        const char* ca = std::getenv("QM_TEST_XMPP_CA_FILE");
        // The skip returns from SetUp here but TearDown still runs; started is then false, so it
        // touches none of the chat objects.
        if (!port || !ca) GTEST_SKIP() << "no chat server: QM_TEST_XMPP_PORT and QM_TEST_XMPP_CA_FILE are set by "
                                          "scripts/services start";
        Settings::shared().set("ntp.hosts", Value::array());
        Settings::shared().set("chat.host", "localhost");
        Settings::shared().set("chat.port", std::atoi(port));
        Settings::shared().set("chat.caFile", std::string(ca));
        // Keeps one run's token and players apart from another's on the same server: process
        // 123456 at 1700000000.5 gives 23456 and 5, so run is "234565".
        const std::string run =
            std::to_string(::getpid() % 100000) + std::to_string(uint64_t(RealClock().now() * 10) % 100000);
        token = "bg" + run;
        Settings::shared().set("chat.applicationToken", token);
        me = "81" + run;
        other = "82" + run;
        AppDelegate::reset();
        LarkChatManager::resetSharedInstance();
        LarkChatDatabase::resetSharedInstance();
        RecordsManager::resetSharedRecordsManager();
        RecordsManager::sharedRecordsManager().load();
        // The record keeps the "G:" prefix, while the chat and its occupant lists know the player
        // without it; otherSeesMe therefore compares with the bare me.
        RecordsManager::sharedRecordsManager().setMultiplayer_gamecenterID("G:" + me);
        RecordsManager::sharedRecordsManager().setMultiplayer_alias("Me");
        RecordsManager::sharedRecordsManager().save();
        // Dropping the shared record makes the launch read the identity from the file just saved.
        RecordsManager::resetSharedRecordsManager();
        started = true;
    }
    void TearDown() override {
        if (started) {
            // The observer writes to a vector local to the finished test, so it is removed before
            // anything below could post again.
            NotificationCenter::defaultCenter().removeObserver(this);
            // The rooms were built on otherChat and go before it.
            otherRooms.reset();
            otherChat.reset();
            AppDelegate::reset();
            LarkChatManager::resetSharedInstance();
            LarkChatDatabase::resetSharedInstance();
            RecordsManager::resetSharedRecordsManager();
        }
        AnalyticsTest::TearDown();
    }
    static bool waitFor(const std::function<bool()>& done) { return RunLoop::main().runUntil(done, 15); }
    bool otherSeesMe() const {
        for (const std::string& id : otherRooms->getAllOccupantsId())
            if (id == me) return true;
        return false;
    }

    bool started = false;
    std::string token, me, other;
    std::unique_ptr<LarkChatManager> otherChat;
    std::unique_ptr<LarkChatRoomManager> otherRooms;
};

TEST_F(AppDelegateChatRoomIntegrationTest, TheBackgroundLeavesTheRoomBeforeTheSessionEnds) {
    AppDelegate& delegate = AppDelegate::sharedAppDelegate();
    ASSERT_TRUE(delegate.applicationDidFinishLaunchingWithOptions());
    delegate.applicationDidBecomeActive();
    LarkChatManager& chat = LarkChatManager::sharedInstance();
    ASSERT_TRUE(waitFor([&] { return chat.isConnected(); }));
    const std::string room = token + "_lobby";
    bool joined = false;
    LarkChatRoomManager::sharedInstance().joinRoomWithIdWithCompletionHandler(
        room, [&](bool ok, const std::optional<LarkChatError>&) { joined = ok; });
    ASSERT_TRUE(waitFor([&] { return joined; }));

    otherChat = std::make_unique<LarkChatManager>();
    otherChat->setAppToken(token);
    otherRooms = std::make_unique<LarkChatRoomManager>(*otherChat);
    ASSERT_TRUE(otherChat->connectWithIDAndNickname(other, "Other"));
    ASSERT_TRUE(waitFor([&] { return otherChat->isConnected(); }));
    bool otherJoined = false;
    otherRooms->joinRoomWithIdWithCompletionHandler(room,
                                                    [&](bool ok, const std::optional<LarkChatError>&) { otherJoined = ok; });
    // Joining does not by itself prove that the occupant list already holds the first player.
    // Without the second condition the last check on him could pass because he had never been
    // seen.
    ASSERT_TRUE(waitFor([&] { return otherJoined && otherSeesMe(); }));

    // What the player's session sends, and where the disconnect begins.
    std::vector<std::string> steps;
    chat.setSendObserver([&](const std::string& xml) {
        auto stanza = XmlElement::parse(xml);
        // Only an unavailable presence counts. One sent to an address that begins with the room's
        // name and "@" leaves the room; one with another address or none is noted as "other" and
        // would spoil the expected list.
        if (!stanza || stanza->name() != "presence" || stanza->attribute("type") != "unavailable") return;
        const std::string to = stanza->attribute("to").value_or("");
        steps.push_back(to.rfind(room + "@", 0) == 0 ? "leave room" : "other");
    });
    NotificationCenter::defaultCenter().addObserver(this, "WillGoOfflineNotification",
                                                    [&](const Notification&) { steps.push_back("disconnect"); });
    delegate.applicationDidEnterBackground();
    // No run loop turn comes in between: the leave and the disconnect are both done when the
    // background call returns.
    EXPECT_TRUE(chat.isDisconnected());
    EXPECT_EQ(steps, (std::vector<std::string>{"leave room", "disconnect"}));
    EXPECT_TRUE(waitFor([&] { return !otherSeesMe(); }));

    // Back in the foreground the session logs in again; the room waits for whoever asks for it.
    delegate.applicationWillEnterForeground();
    EXPECT_TRUE(waitFor([&] { return chat.isConnected(); }));
    // The observer refers to steps, which dies with this test, while the shared manager lives on
    // until TearDown.
    chat.setSendObserver(nullptr);
}

}  // namespace
}  // namespace qm
