/*
 * Feeds stanzas straight into receiveStanza and checks what reaches the delegates, the
 * notification center and the database, so most tests need no connection. An incoming message
 * passes type, body and sender checks before it is dated and handed on; presences, roster items
 * and profile events have to pass the same host and prefix test. The sending tests watch the
 * outgoing XML through a send observer instead. Manager and recorder are shared by all steps of a
 * test, so tables reset them between rows.
 */
#include <gtest/gtest.h>

#include "core/NotificationCenter.h"
#include "core/Settings.h"
#include "libs/chat/LarkChatDatabase.h"
#include "libs/chat/LarkChatManager.h"
#include "libs/chat/XmlElement.h"
#include "support/ChatRecorder.h"
#include "support/LocalTimeZone.h"
#include "support/SilentServer.h"
#include "support/TestSupport.h"

namespace qm {
namespace {

using Recorder = test::ChatRecorder;

// The receive path, fed with stanzas as the stream hands them over.
class LarkChatMessagesTest : public test::VirtualTimeTest {
protected:
    // The shared database is reset before and after each test because chat messages are stored in
    // it, and the row counts below hold only if no earlier rows are left.
    void SetUp() override {
        VirtualTimeTest::SetUp();
        Settings::shared().set("chat.host", "localhost");
        LarkChatDatabase::resetSharedInstance();
        chat = std::make_unique<LarkChatManager>();
        chat->setAppToken("larkrow_vessel");
        chat->addMessageDelegate(&recorder);
        chat->addContactsDelegate(&recorder);
    }
    void TearDown() override {
        // The manager goes before the database is reset, and also before the recorder, a member
        // that lives on after TearDown; a manager still alive then would hold delegate pointers to
        // a dead object.
        chat.reset();
        LarkChatDatabase::resetSharedInstance();
        VirtualTimeTest::TearDown();
    }
    std::unique_ptr<LarkChatManager> chat;
    Recorder recorder;
};

TEST_F(LarkChatMessagesTest, OnlyChatAndCustomMessagesFromTheChatHostWithThePrefixGetThrough) {
    // localSender shows how far a stanza got. It is set to the bare address even when the prefix
    // or host is then refused, as in the otherapp row, but stays empty when the type, the body,
    // the sender or the XML itself is unusable. An empty body element is enough for a custom
    // message, and so is the bare type "custom_".
    struct Case {
        const char* stanza;
        size_t chats, customs;
        const char* localSender;
    } cases[] = {
        {"<message type='chat' from='larkrow_vessel_7@localhost/r'><body>hi</body></message>", 1, 0,
         "larkrow_vessel_7@localhost"},
        {"<message type='custom_match_accept' from='larkrow_vessel_7@localhost/r'><body><x/></body></message>", 0, 1,
         "larkrow_vessel_7@localhost"},
        {"<message type='custom_' from='larkrow_vessel_7@localhost'><body/></message>", 0, 1,
         "larkrow_vessel_7@localhost"},
        {"<message type='chat' from='otherapp_7@localhost/r'><body>hi</body></message>", 0, 0, "otherapp_7@localhost"},
        {"<message type='chat' from='larkrow_vessel_7@elsewhere.localhost/r'><body>hi</body></message>", 0, 0,
         "larkrow_vessel_7@elsewhere.localhost"},
        {"<message type='custom_x' from='larkrow_vessel_7@elsewhere.localhost'><body/></message>", 0, 0,
         "larkrow_vessel_7@elsewhere.localhost"},
        {"<message type='groupchat' from='larkrow_vessel_7@localhost/r'><body>hi</body></message>", 0, 0, ""},
        {"<message type='chat' from='larkrow_vessel_7@localhost/r'><composing/></message>", 0, 0, ""},
        {"<message type='custom_x' from='larkrow_vessel_7@localhost/r'/>", 0, 0, ""},
        {"<message type='chat'><body>hi</body></message>", 0, 0, ""},
        {"<message type='chat' from='larkrow_vessel_'><body>hi</body></message>", 0, 0, "larkrow_vessel_"},
        {"<message type='chat' from='larkrow_vessel_7@localhost'><body>hi</body>", 0, 0, ""},
    };
    for (const Case& c : cases) {
        // Assigning a fresh Recorder empties its lists but keeps its address, which the manager
        // got in SetUp, so it goes on receiving.
        recorder = Recorder();
        // The manager keeps the last sender, so without this a row that expects an empty one would
        // see the value of the row before.
        chat->setLocalSender("");
        chat->receiveStanza(c.stanza);
        EXPECT_EQ(recorder.received.size(), c.chats) << c.stanza;
        EXPECT_EQ(recorder.custom.size(), c.customs) << c.stanza;
        EXPECT_EQ(chat->localSender(), c.localSender) << c.stanza;
    }
}

TEST_F(LarkChatMessagesTest, ADelayedChatMessageIsDatedByItsStampAndStored) {
    std::vector<std::string> posted;
    NotificationCenter::defaultCenter().addObserver(this, "messageReceived", [&](const Notification& n) {
        // The notification names the sender by bare address, while the delegate's dictionary below
        // holds the raw id "7".
        posted.push_back(n.userInfo.asDictionary().at("sender").asString());
    });
    // Of two bodies the first one counts. The stamp is 14:07:32 at three hours behind UTC, so
    // 17:07:32 UTC, which is 1394039252 in Unix time.
    chat->receiveStanza(
        "<message type='chat' from='larkrow_vessel_7@localhost/r'><body>first</body><body>second</body>"
        "<delay xmlns='urn:xmpp:delay' stamp='2014-03-05T14:07:32-0300'/></message>");
    // A stamp that can't be read doesn't cost the message: it is dated by the current clock
    // instead. The comparison below can be exact because the virtual clock stands still between
    // the two.
    chat->receiveStanza(
        "<message type='chat' from='larkrow_vessel_7@localhost/r'><body>undated</body>"
        "<delay xmlns='urn:xmpp:delay' stamp='last tuesday'/></message>");
    // The observer's lambda refers to the local vector, so it has to be gone before the test
    // returns.
    NotificationCenter::defaultCenter().removeObserver(this);
    ASSERT_EQ(recorder.received.size(), 2u);
    const auto& m = recorder.received[0].asDictionary();
    EXPECT_EQ(m.at("message").asString(), "first");
    EXPECT_EQ(m.at("sender").asString(), "7");
    EXPECT_FALSE(m.at("read").asBool(true));
    // Dates count from the reference date; adding the offset turns them into Unix time.
    EXPECT_DOUBLE_EQ(m.at("createdAt").asDate().sinceReferenceDate + kReferenceDateOffset, 1394039252);
    EXPECT_EQ(m.at("updatedAt"), m.at("createdAt"));
    EXPECT_GT(m.at("id").asInt(), 0);
    EXPECT_DOUBLE_EQ(recorder.received[1].asDictionary().at("createdAt").asDate().sinceReferenceDate,
                     clock->sinceReferenceDate());
    EXPECT_EQ(posted, (std::vector<std::string>{"larkrow_vessel_7@localhost", "larkrow_vessel_7@localhost"}));
    // The local raw id is empty while offline; the row is the sender's.
    auto rows = LarkChatDatabase::sharedInstance().getMessagesBetweenAndUserLimit("7", "", 10);
    ASSERT_EQ(rows.size(), 2u);
    // The message received first is in the second row, so the list runs from the latest arrival
    // back.
    EXPECT_EQ(rows[1].asDictionary().at("message").asString(), "first");
}

TEST_F(LarkChatMessagesTest, SentMessagesAreStampedInLocalTimeAndBothFormsReadBack) {
    test::SilentServer server;
    server.pointChatSettingsHere();
    // Sending needs a login that has at least begun, as a disconnected manager refuses. The
    // observer is set after this call, so nothing sent during the call itself is counted among the
    // three stanzas.
    ASSERT_TRUE(chat->connectWithIDAndNickname("me", "Me"));
    std::vector<std::string> sent;
    chat->setSendObserver([&](const std::string& xml) { sent.push_back(xml); });
    // POSIX zone strings count westwards: the name is "-03" and the 3 means three hours behind
    // UTC. The 17:07:32 UTC set below therefore has to be written as 14:07:32-0300.
    test::LocalTimeZone zone("<-03>3");
    clock->setWallTime(1394039252);  // 2014-03-05 17:07:32 UTC
    chat->sendMessageTo("hi", "7");
    chat->sendCustomMessageWithTypeTo(XmlElement("invite"), "match_invite", "7");
    chat->sendPlainCustomMessageWithTypeTo("hi", "note", "7");
    ASSERT_EQ(sent.size(), 3u);
    for (const std::string& xml : sent) {
        auto message = XmlElement::parse(xml);
        ASSERT_TRUE(message) << xml;
        const XmlElement* delay = message->child("delay", "urn:xmpp:delay");
        ASSERT_TRUE(delay) << xml;
        EXPECT_EQ(delay->attribute("stamp"), "2014-03-05T14:07:32-0300");
    }
    // What this version writes and what older ones wrote (still in stored histories) read alike.
    recorder = Recorder();
    // Both stamps name the same instant, one with an offset and one in UTC. The sender is at
    // chat.test here because the server helper has changed the chat settings, and a message from
    // another host would be dropped.
    for (const char* stamp : {"2014-03-05T14:07:32-0300", "2014-03-05T17:07:32Z"})
        chat->receiveStanza(std::string("<message type='chat' from='larkrow_vessel_7@chat.test/r'><body>hi</body>"
                                         "<delay xmlns='urn:xmpp:delay' stamp='") +
                            stamp + "'/></message>");
    ASSERT_EQ(recorder.received.size(), 2u);
    for (const Value& m : recorder.received)
        EXPECT_DOUBLE_EQ(m["createdAt"].asDate().sinceReferenceDate + kReferenceDateOffset, 1394039252);
}

TEST_F(LarkChatMessagesTest, ACustomMessageHandsOverItsWholeBodyAndKind) {
    chat->receiveStanza(
        "<message type='custom_match_invite' from='larkrow_vessel_9@localhost/r'>"
        "<body><invite xmlns='urn:x:duel' token='abc'/></body></message>");
    // The kind is the type without its "custom_" start, so "custom_match_invite" arrives as
    // "match_invite".
    ASSERT_EQ(recorder.kinds, std::vector<std::string>{"match_invite"});
    const auto& m = recorder.custom[0].asDictionary();
    EXPECT_EQ(m.at("sender").asString(), "9");
    // The body is handed over as XML text with the body element itself around it, so the receiver
    // has to parse it and then look up the child by name and namespace.
    auto body = XmlElement::parse(m.at("body").asString());
    ASSERT_TRUE(body);
    EXPECT_EQ(body->child("invite", "urn:x:duel")->attribute("token"), "abc");
    // Custom messages are passed on but not stored, unlike chat messages.
    EXPECT_TRUE(LarkChatDatabase::sharedInstance().getMessagesBetweenAndUserLimit("9", "", 10).empty());
}

TEST_F(LarkChatMessagesTest, SendingWhileDisconnectedDoesNothing) {
    EXPECT_FALSE(chat->sendMessageTo("hi", "7"));
    EXPECT_FALSE(chat->sendCustomMessageWithTypeTo(XmlElement("x"), "match_invite", "7"));
    EXPECT_FALSE(chat->sendPlainCustomMessageWithTypeTo("hi", "k", "7"));
    // Besides returning false, a refused send must not tell the delegates that something was sent.
    EXPECT_TRUE(recorder.sent.empty());
}

TEST_F(LarkChatMessagesTest, PresencesRosterItemsAndProfilesCountOnlyFromTheChatHost) {
    // A presence without a type means available. The third and fourth stanzas fail on host and
    // prefix, so two of the four are reported.
    chat->receiveStanza("<presence from='larkrow_vessel_7@localhost/r'/>");
    chat->receiveStanza("<presence from='larkrow_vessel_7@localhost/r' type='unavailable'/>");
    chat->receiveStanza("<presence from='larkrow_vessel_7@elsewhere.localhost/r'/>");
    chat->receiveStanza("<presence from='otherapp_7@localhost/r'/>");
    EXPECT_EQ(recorder.statuses, (std::vector<std::string>{"7 available", "7 unavailable"}));

    // An item is reported when its subscription is "to", "both" or absent. With "from" or "none"
    // it counts only if ask='subscribe' shows that our own request is still open. The last two
    // rows have a good subscription and fail on host or prefix alone.
    struct Item {
        const char* attributes;
        bool reported;
    } items[] = {
        {"jid='larkrow_vessel_1@localhost' subscription='to' name='Ann'", true},
        {"jid='larkrow_vessel_2@localhost' subscription='both'", true},
        {"jid='larkrow_vessel_3@localhost' subscription='from'", false},
        {"jid='larkrow_vessel_4@localhost' subscription='from' ask='subscribe'", true},
        {"jid='larkrow_vessel_5@localhost' subscription='none'", false},
        {"jid='larkrow_vessel_6@localhost' subscription='none' ask='subscribe'", true},
        {"jid='larkrow_vessel_8@localhost'", true},
        {"jid='larkrow_vessel_9@elsewhere.localhost' subscription='both'", false},
        {"jid='otherapp_9@localhost' subscription='both'", false},
    };
    std::vector<std::string> expected;
    for (const Item& item : items) {
        auto parsed = XmlElement::parse(std::string("<item ") + item.attributes + "/>");
        ASSERT_TRUE(parsed);
        // Every item goes in a roster push of its own, so an ignored one can't affect its
        // neighbours.
        chat->receiveStanza(std::string("<iq type='set' id='push'><query xmlns='jabber:iq:roster'><item ") +
                            item.attributes + "/></query></iq>");
        // The recorder notes an item as raw id and name, with "-" for a missing name: the first
        // row gives "1 Ann", the second "2 -".
        if (item.reported) expected.push_back(chat->rawIdFromLogin(*parsed->attribute("jid")) +
                                              (std::string(item.attributes).find("Ann") != std::string::npos ? " Ann"
                                                                                                             : " -"));
    }
    EXPECT_EQ(recorder.names, expected);

    // The two placeholders are the sender's host and the node, so each of the three stanzas below
    // differs in one thing. Of the fields, "k" keeps its first value, while the one without a
    // value and the one without a var are left out, which leaves {"k": "1"}.
    const char* event =
        "<message from='larkrow_vessel_7@%s'><event xmlns='http://jabber.org/protocol/pubsub#event'>"
        "<items node='%s'><item id='current'><profile xmlns='urn:xmpp:larkchat:profile'>"
        "<field var='k'><value>1</value><value>2</value></field><field var='novalue'/><field><value>x</value></field>"
        "</profile></item></items></event></message>";
    // The filled template has to fit in here: snprintf would cut the rest, and the unclosed XML
    // would be dropped like any malformed stanza.
    char text[1024];
    std::snprintf(text, sizeof text, event, "localhost", "urn:xmpp:larkchat:profile");
    chat->receiveStanza(text);
    std::snprintf(text, sizeof text, event, "localhost", "urn:xmpp:other");
    chat->receiveStanza(text);
    std::snprintf(text, sizeof text, event, "elsewhere.localhost", "urn:xmpp:larkchat:profile");
    chat->receiveStanza(text);
    ASSERT_EQ(recorder.profiles.size(), 1u);
    EXPECT_EQ(recorder.profiles[0].second, "7");
    EXPECT_EQ(recorder.profiles[0].first, Value(Value::Dictionary{{"k", "1"}}));
}

}  // namespace
}  // namespace qm
