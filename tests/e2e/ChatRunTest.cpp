// The chat clicked through as a player would: the title's two-player entry opens
// the friends list, a friend's row the chat, where a message is typed and sent
// with Return. Then two games over the real chat server (prosody, from
// scripts/services): A writes to B, B's list shows A's row with the text, B (started
// again once it has) opens the chat, and both stores keep the message.
#include <gtest/gtest.h>

#include <cstdlib>

#include "core/FileUtil.h"
#include "core/Json.h"
#include "core/Paths.h"
#include "game/records/Chapter.h"
#include "game/records/RecordsManager.h"
#include "libs/chat/Contact.h"
#include "libs/chat/LarkChatDatabase.h"
#include "support/ChildProcess.h"
#include "support/RequiredServices.h"
#include "support/TwoPlayerRunSupport.h"
#include "support/GameRun.h"
#include "support/LoopbackHttpServer.h"
#include "support/MenuRunSupport.h"
#include "support/SntpResponder.h"
#include "support/TestSupport.h"

namespace qm {
namespace {

using test::ChildProcess;

class ChatRunTest : public ::testing::Test {
protected:
    void SetUp() override {
        // What the two-player entry checks first: the configuration document and the network time.
        // The A/B document is served too (the group the players hold), so that it is asked for once.
        test::serveAbGroups(http, {{"kABTest_sniperFacebookChat", 1}});
        ASSERT_TRUE(test::serveEmptyConfigDocument(http));
        sntp = std::make_unique<test::SntpResponder>("127.0.0.1", 0, test::SntpResponder::Behaviour::Correct);
        ASSERT_TRUE(sntp->ok());
    }
    std::string file(const std::string& name, const std::string& text) {
        const auto path = dir.path() / name;
        EXPECT_TRUE(atomicWriteFile(path, text));
        return path.string();
    }
    std::string settings(const std::string& name, const std::string& chat = {}) {
        Value s = Value::dictionary();
        s.set("publisher.freeBaseUrl", http.url("/"));
        s.set("ntp.port", int(sntp->port()));
        if (!chat.empty()) {
            s.set("chat.host", "localhost");
            s.set("chat.serverAddress", "127.0.0.1");
            s.set("chat.port", std::atoi(std::getenv("QM_TEST_XMPP_PORT")));
            s.set("chat.caFile", chat);
        }
        return file(name + "-settings.json", toJson(s));
    }
    // A player with chapter 4 open and a Game Center identity; `friends`: added after duels.
    // An identity of digits is the one the lobby signs in with too, as after a real first sign-in:
    // otherwise a run whose sign-in ends while the lobby is in front takes the lobby's own
    // identity, and the next run chats as another player.
    std::filesystem::path player(const std::string& name, const std::string& identity,
                                 const std::vector<std::pair<std::string, std::string>>& friends = {}) {
        const auto data = dir.path() / name;
        const std::string digits = identity.substr(2);
        if (digits.find_first_not_of("0123456789") == std::string::npos) {
            EXPECT_TRUE(test::writePreparedIdentity(data, digits));
        }
        EXPECT_TRUE(test::writePreparedRecord(data, [&](RecordsManager& record) {
            for (int c = 1; c <= 3 && c < int(record.chapters().size()); ++c) record.chapters()[size_t(c)]->setIsUnlocked(true);
            record.setMultiplayer_gamecenterID(identity);
            record.setMultiplayer_alias(name);
            Contacts added;
            for (const auto& [id, alias] : friends) {
                auto c = Contact::contactWithId(id);
                c->setName(alias);
                added.push_back(c);
            }
            record.setAddedFriendsContactList(added);
        }));
        // The lobby's friends button, which leads to the friends list, shows in its A/B group.
        EXPECT_TRUE(test::writePreparedGroups(data, {{"kABTest_sniperFacebookChat", 1}}));
        return data;
    }
    std::vector<std::string> arguments(const std::string& device, const std::filesystem::path& data,
                                       const std::string& settingsFile, const std::string& script,
                                       std::optional<int> frames, const std::filesystem::path& shot) {
        std::vector<std::string> a = {"--headless", "--seed", "5", "--device", device, "--data-dir", data.string(),
                                      "--settings", settingsFile, "--input", script, "--screenshot", shot.string()};
        if (frames) {
            a.push_back("--frames");
            a.push_back(std::to_string(*frames));
        }
        return a;
    }
    // The chat store of a finished run: the messages between the two, newest first.
    static Value::Array storedMessages(const std::filesystem::path& data, const std::string& a, const std::string& b) {
        Paths::reset();
        Paths::shared().setDataDir(data);
        LarkChatDatabase::resetSharedInstance();
        Value::Array rows = LarkChatDatabase::sharedInstance().getMessagesBetweenAndUserLimit(a, b, 10);
        LarkChatDatabase::resetSharedInstance();
        Paths::reset();
        return rows;
    }

    test::TempDir dir;
    test::LoopbackHttpServer http;
    std::unique_ptr<test::SntpResponder> sntp;
    test::LoopbackNtpHosts ntpHosts;
};

// The configuration document, refused at launch while the A/B document is on the shared
// connection, is asked again 4 s later; the wheel turn of no notches at 3 s is a move that does
// nothing, so the replay first lets the A/B answer in (however long the machine takes) and the
// configuration's second request finds the connection free.
constexpr const char* kOpenChatScript = R"([{"time": 3.0, "wheel": 0, "at": [2, 2]}, {"time": 6.0, "tap": "bt_twoPlayer"}, {"time": 6.5, "tap": "buttonFacebook"},
    {"time": 7.0, "tap": "contactRow"},
    {"time": 8.0, "tap": "inputField"}, {"time": 8.5, "text": "see you at the range"}, {"time": 9.0, "key": "return"},
    {"time": 9.5, "tap": "inputField"}, {"time": 10.0, "text": "ok ✓"}])";

TEST_F(ChatRunTest, TheTwoPlayerEntryLeadsThroughTheFriendsListToTheChat) {
    const std::string script = file("open.json", kOpenChatScript);
    for (const char* device : {"iphone5", "ipad3"}) {
        SCOPED_TRACE(device);
        const auto data = player(std::string("solo-") + device, "G:solo", {{"buddy", "Buddy"}});
        const auto shot = dir.path() / (std::string("chat-") + device + ".png");
        ChildProcess run(QM_EXECUTABLE, arguments(device, data, settings(device), script, 660, shot));
        ASSERT_EQ(run.wait(300), 0) << run.errors();  // a slow software renderer on a busy machine
        EXPECT_EQ(test::resultLine(run.output())["screen"], "ChatViewController") << run.errors();
        // Offline, Return sends nothing but clears the field; the second text stays in it.
        EXPECT_NE(run.errors().find("was not sent"), std::string::npos) << run.errors();
    }
}

TEST_F(ChatRunTest, TwoGamesChatOverTheRealServer) {
    const char* port = std::getenv("QM_TEST_XMPP_PORT");
    const char* ca = std::getenv("QM_TEST_XMPP_CA_FILE");
    if (!port || !ca) return test::missingChatServer();
    // Distinct identities per run: the chat server keeps accounts and rosters between runs.
    const std::string tag = std::to_string(100000 + ::getpid() % 800000);
    const std::string a = "81" + tag, b = "82" + tag;
    // The phone profile: two tablet-sized software renderers paced to real time fall too far behind.
    for (const char* device : {"iphone5"}) {
        SCOPED_TRACE(device);
        const std::string suffix = std::string("-") + device;
        const auto dataA = player("A" + suffix, "G:" + a, {{b, "Bee"}});
        // Each lists the other as a friend: a stranger's messages reach the list, but a
        // player the ranking server cannot name stays out of it.
        const auto dataB = player("B" + suffix, "G:" + b, {{a, "Ay"}});
        // B opens its friends list and waits, paced to real time.
        const std::string scriptB =
            file("b" + suffix + ".json", R"([{"time": 6.0, "tap": "bt_twoPlayer"}, {"time": 6.5, "tap": "buttonFacebook"}])");
        ChildProcess gameB(QM_EXECUTABLE, arguments(device, dataB, settings("b" + suffix, ca), scriptB, std::nullopt,
                                                     dir.path() / ("b" + suffix + ".png")));
        ASSERT_TRUE(gameB.waitForErrors("LarkChat: Status is online", 20)) << gameB.errors();
        // A opens the list, selects B, types and sends.
        const std::string scriptA = file("a" + suffix + ".json", R"([{"time": 6.0, "tap": "bt_twoPlayer"},
            {"time": 6.5, "tap": "buttonFacebook"}, {"time": 7.0, "tap": "contactRow"}, {"time": 8.0, "tap": "inputField"},
            {"time": 8.5, "text": "meet me at the docks"}, {"time": 9.0, "key": "return"}])");
        ChildProcess gameA(QM_EXECUTABLE, arguments(device, dataA, settings("a" + suffix, ca), scriptA, std::nullopt,
                                                    dir.path() / ("a" + suffix + ".png")));
        ASSERT_TRUE(gameA.waitForErrors("Sending message", 60)) << gameA.errors();
        // B's list shows A's row with the text, still unread.
        ASSERT_TRUE(gameB.waitForErrors("Friends: the row of " + a + " shows \"meet me at the docks\" (unread)", 40))
            << gameB.errors() << "\n---- A ----\n" << gameA.errors();
        gameB.kill(SIGTERM);
        EXPECT_EQ(gameB.wait(60), 0) << gameB.errors();
        // Then B, started again now that the message is in (however slowly this machine got there),
        // opens A's row: the chat opens on the message, still new.
        const std::string reopenB = file("b2" + suffix + ".json", R"([{"time": 6.0, "tap": "bt_twoPlayer"},
            {"time": 6.5, "tap": "buttonFacebook"}, {"time": 7.0, "tap": "contactRow"}])");
        ChildProcess againB(QM_EXECUTABLE, arguments(device, dataB, settings("b" + suffix, ca), reopenB, std::nullopt,
                                                     dir.path() / ("b2" + suffix + ".png")));
        ASSERT_TRUE(againB.waitForErrors("Chat: the conversation with " + a + " opens on 1 messages, 1 of them new", 90))
            << againB.errors();
        gameA.kill(SIGTERM);
        EXPECT_EQ(gameA.wait(60), 0) << gameA.errors();
        againB.kill(SIGTERM);
        EXPECT_EQ(againB.wait(60), 0) << againB.errors();
        EXPECT_EQ(test::resultLine(gameA.output())["screen"], "ChatViewController") << gameA.errors();

        auto sent = storedMessages(dataA, b, a);
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0]["message"].asString(), "meet me at the docks");
        EXPECT_EQ(sent[0]["status"].asString(), "sent");
        EXPECT_TRUE(sent[0]["read"].asBool());
        auto received = storedMessages(dataB, a, b);
        ASSERT_EQ(received.size(), 1u);
        EXPECT_EQ(received[0]["message"].asString(), "meet me at the docks");
        EXPECT_EQ(received[0]["status"].asString(), "received");
        EXPECT_TRUE(received[0]["read"].asBool());  // read once B opened the chat
    }
}

}  // namespace
}  // namespace qm
