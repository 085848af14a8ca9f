/*
 * Checks LarkChatRoomManager without a chat server's answers: each test starts a login towards a
 * local test server and then gives the manager hand-written stanzas in a chosen order. This allows
 * cases that are hard to provoke on a network, such as wrong senders, odd status codes or a leave
 * confirmed after the next join. Answers to joins are collected in JoinAnswers and user
 * notifications in a list of the fixture. Stanzas take effect within the call, so results are
 * checked right after it, and the virtual clock is advanced for time-outs alone.
 */
#include "libs/chat/LarkChatRoomManager.h"

#include <gtest/gtest.h>

#include "core/NotificationCenter.h"
#include "core/RunLoop.h"
#include "core/Settings.h"
#include "libs/chat/LarkChatDatabase.h"
#include "support/LogCapture.h"
#include "support/SilentServer.h"
#include "support/TestSupport.h"

namespace qm {
namespace {

// Collects the calls of a join handler. The handler points back to this object, so the object must
// stay in place and outlive the join it was given to.
struct JoinAnswers {
    std::vector<std::pair<bool, std::string>> calls;  // success, error domain
    LarkChatRoomManager::JoinHandler handler() {
        return [this](bool ok, const std::optional<LarkChatError>& e) {
            calls.emplace_back(ok, e ? e->domain + " code " + std::to_string(e->code) : "");
        };
    }
};

class LarkChatRoomManagerTest : public test::VirtualTimeTest {
protected:
    static constexpr const char* kRoom = "larkrow_vessel_lobby@conference.chat.test";
    void SetUp() override {
        VirtualTimeTest::SetUp();
        LarkChatDatabase::resetSharedInstance();
        // The host is the domain used in addresses and the server address is where the connection
        // goes, so chat.test needs no name lookup. The port is known already, as the server member
        // is built before SetUp runs.
        Settings::shared().set("chat.host", "chat.test");
        Settings::shared().set("chat.serverAddress", "127.0.0.1");
        Settings::shared().set("chat.port", server.port());
        chat = std::make_unique<LarkChatManager>();
        chat->setAppToken("larkrow_vessel");
        rooms = std::make_unique<LarkChatRoomManager>(*chat);
        // Keeps a copy of every user list posted, so a test can look at the last one and count how
        // many came.
        center().addObserver(this, LarkChatRoomManager::kUsersHaveChangedNotification,
                             [this](const Notification& n) { posted.push_back(n.userInfo["usersInRoom"]); });
    }
    void TearDown() override {
        // The room manager was built on the chat manager and has to go before it.
        rooms.reset();
        chat.reset();
        LarkChatDatabase::resetSharedInstance();
        VirtualTimeTest::TearDown();
    }
    static NotificationCenter& center() { return NotificationCenter::defaultCenter(); }
    // Joins need a login at least under way, since a disconnected manager fails them at once.
    void connecting() { ASSERT_TRUE(chat->connectWithIDAndNickname("me", "Me")); }
    void give(const std::string& xml) { chat->receiveStanza(xml); }
    // An occupant's presence; real: its real address (none: no item), inner: more children.
    static std::string occupant(const std::string& nick, const std::optional<std::string>& real,
                                const std::string& inner = "", const std::string& type = "") {
        // Without an address there is no item at all, which is how a room that hides addresses
        // looks to an ordinary occupant.
        std::string item = real ? "<item affiliation='none' role='participant' jid='" + *real + "'/>" : "";
        return "<presence from='" + std::string(kRoom) + "/" + nick + "'" +
               (type.empty() ? "" : " type='" + type + "'") +
               "><x xmlns='http://jabber.org/protocol/muc#user'>" + item + "</x>" + inner + "</presence>";
    }
    // Status code 110 marks a presence as the receiver's own. Here the extra XML goes inside the x
    // element, where the room protocol puts "destroy"; occupant() puts it beside x, where
    // customStatus is expected.
    static std::string self(const std::string& type = "", const std::string& inner = "") {
        return "<presence from='" + std::string(kRoom) + "/me'" + (type.empty() ? "" : " type='" + type + "'") +
               "><x xmlns='http://jabber.org/protocol/muc#user'><item jid='larkrow_vessel_me@chat.test/r'/>" +
               inner + "<status code='110'/></x></presence>";
    }
    void joined(JoinAnswers& answers) {
        connecting();
        rooms->joinRoomWithIdWithCompletionHandler("larkrow_vessel_lobby", answers.handler());
        // Our own presence completes the join within this call, so the answer can be checked
        // without running the loop.
        give(self());
        ASSERT_EQ(answers.calls.size(), 1u);
        ASSERT_TRUE(answers.calls[0].first);
    }

    test::SilentServer server;
    std::unique_ptr<LarkChatManager> chat;
    std::unique_ptr<LarkChatRoomManager> rooms;
    std::vector<Value> posted;
};

TEST_F(LarkChatRoomManagerTest, RoomAddressesAndRoomListsAreReadFromTheirContent) {
    EXPECT_EQ(rooms->conferenceUrl(), "conference.chat.test");
    EXPECT_EQ(rooms->getRoomIdString("lobby"), "lobby@conference.chat.test");

    const std::string ns = " xmlns='http://jabber.org/protocol/disco#items'";
    // The three functions are judged apart. isListOfRooms wants an iq of type "result" with a
    // query in the disco#items namespace, while getListOfRooms counts items even in the error iq.
    // In the first row the upper-case ITEM and the item without an address count too, but "note"
    // doesn't, which makes three, and one of them is ours.
    struct Case {
        std::string xml;
        bool isList;
        size_t items, ours;
    } cases[] = {
        {"<iq type='result'><query" + ns + "><item jid='larkrow_vessel_a@c'/><ITEM jid='other_b@c'/>"
         "<item/><note/></query></iq>", true, 3, 1},
        {"<iq type='result'><query" + ns + "/></iq>", true, 0, 0},
        {"<iq type='error'><query" + ns + "><item jid='larkrow_vessel_a@c'/></query></iq>", false, 1, 1},
        {"<iq type='result'><query xmlns='jabber:iq:roster'><item jid='larkrow_vessel_a@c'/></query></iq>", false,
         0, 0},
        {"<iq type='result'/>", false, 0, 0},
        {"<message type='result'><query" + ns + "/></message>", false, 0, 0},
    };
    for (const Case& c : cases) {
        auto iq = XmlElement::parse(c.xml);
        ASSERT_TRUE(iq) << c.xml;
        EXPECT_EQ(LarkChatRoomManager::isListOfRooms(*iq), c.isList) << c.xml;
        EXPECT_EQ(LarkChatRoomManager::getListOfRooms(*iq).size(), c.items) << c.xml;
        // Whatever the name says, the text matched here stands at the start of the address:
        // "larkrow_vessel_a@c" counts and "other_b@c" doesn't.
        EXPECT_EQ(LarkChatRoomManager::getListOfRoomsWithSuffix(*iq, "larkrow_vessel").size(), c.ours) << c.xml;
    }
}

TEST_F(LarkChatRoomManagerTest, ADisconnectedStreamFailsTheJoinAtOnceWithNoTimeOut) {
    JoinAnswers answers;
    rooms->joinRoomWithIdWithCompletionHandler("larkrow_vessel_lobby", answers.handler());
    rooms->joinRoomWithIdWithCompletionHandler("", nullptr);  // no handler: nothing to tell
    ASSERT_EQ(answers.calls.size(), 1u);
    EXPECT_EQ(answers.calls[0], std::make_pair(false, std::string("[LarkChat] User is not connected. code 1")));
    EXPECT_EQ(rooms->room(), nullptr);
    EXPECT_FALSE(rooms->hasJoinPending());
    test::LogCapture log(LogLevel::Warning);
    // The immediate failure must not leave a time-out running that would call the handler again.
    advance(25);
    EXPECT_EQ(answers.calls.size(), 1u);
    EXPECT_FALSE(log.contains("timeout"));
    std::vector<std::string> sent;
    chat->setSendObserver([&](const std::string& xml) { sent.push_back(xml); });
    rooms->changeUserCustomStatusTo(1);  // without a room: nothing is sent, no room appears
    EXPECT_TRUE(sent.empty());
    EXPECT_EQ(rooms->room(), nullptr);
    EXPECT_FALSE(rooms->sendMessageToRoom("hi"));
}

TEST_F(LarkChatRoomManagerTest, OnlyTheRoomServicesAnswerToOurOwnRequestChoosesTheRoom) {
    connecting();
    JoinAnswers answers;
    rooms->joinRoomWithIdWithCompletionHandler("", answers.handler());
    // The waiting flag is set within the call, before any answer can come.
    ASSERT_TRUE(rooms->isWaitingForRoomList());
    // Lists a room with our prefix, so taking any of the next three stanzas for the answer would
    // set a room and show up in the checks below.
    const std::string list = "<query xmlns='http://jabber.org/protocol/disco#items'>"
                             "<item jid='larkrow_vessel_trap@conference.chat.test'/></query>";
    // The id is right but the sender is another user.
    give("<iq type='result' id='lc-rooms-1' from='larkrow_vessel_evil@chat.test/x'>" + list + "</iq>");
    // The sender is right but the id belongs to a request that hasn't been made yet.
    give("<iq type='result' id='lc-rooms-2' from='conference.chat.test'>" + list + "</iq>");
    give("<iq type='result' id='other' from='conference.chat.test'>" + list + "</iq>");
    EXPECT_EQ(rooms->room(), nullptr);
    EXPECT_TRUE(rooms->isWaitingForRoomList());

    // The real answer lists only another application's rooms: the join ends by its time-out.
    give("<iq type='result' id='lc-rooms-1' from='conference.chat.test'><query "
         "xmlns='http://jabber.org/protocol/disco#items'><item jid='otherapp_lobby@conference.chat.test'/>"
         "</query></iq>");
    // An answer ends the waiting even if it holds no room of ours. The join itself stays pending,
    // so its handler has still heard nothing.
    EXPECT_FALSE(rooms->isWaitingForRoomList());
    EXPECT_EQ(rooms->room(), nullptr);
    test::LogCapture log(LogLevel::Warning);
    // Together the two steps cross the limit of 20 seconds: nothing at 19.9, the answer at 20.1.
    advance(19.9);
    EXPECT_TRUE(answers.calls.empty());
    advance(0.2);
    ASSERT_EQ(answers.calls.size(), 1u);
    EXPECT_EQ(answers.calls[0], std::make_pair(false, std::string("LarkChat: timeout happened code 1")));
    EXPECT_TRUE(log.contains("LarkChat: timeout happened"));
    advance(30);  // the discovery's own time-out finds nothing pending
    EXPECT_EQ(answers.calls.size(), 1u);

    // The next search finds our room and joins it; an item without an address fails.
    rooms->joinRoomWithIdWithCompletionHandler("", answers.handler());
    // The request number has gone up by one, so the id ignored above is now the right one. The
    // sender's letter case differs from the setting, since domains are compared without regard to
    // case.
    give("<iq type='result' id='lc-rooms-2' from='Conference.Chat.Test'><query "
         "xmlns='http://jabber.org/protocol/disco#items'><item jid='" + std::string(kRoom) + "'/></query></iq>");
    ASSERT_NE(rooms->room(), nullptr);
    EXPECT_EQ(rooms->roomJid(), kRoom);
    // Finding the room only starts the join; our own presence, given next, completes it.
    EXPECT_EQ(rooms->room()->state(), LarkChatRoom::State::Joining);
    give(self());
    ASSERT_EQ(answers.calls.size(), 2u);
    EXPECT_TRUE(answers.calls[1].first);
    EXPECT_TRUE(rooms->isOnline());

    // Items without an address are never ours: the search ends by its time-out.
    rooms->joinRoomWithIdWithCompletionHandler("", answers.handler());
    give("<iq type='result' id='lc-rooms-3' from='conference.chat.test'><query "
         "xmlns='http://jabber.org/protocol/disco#items'><item jid=''/><item/></query></iq>");
    // The failed search leaves the room entered before in place, although its handler is told of a
    // time-out.
    EXPECT_EQ(rooms->roomJid(), kRoom);
    advance(20);
    ASSERT_EQ(answers.calls.size(), 3u);
    EXPECT_EQ(answers.calls[2], std::make_pair(false, std::string("LarkChat: timeout happened code 1")));
}

TEST_F(LarkChatRoomManagerTest, OccupantsArePlayersOfThisGameOnTheChatHostWithTheirCodes) {
    JoinAnswers answers;
    joined(answers);
    // The first seven rows are players of this game. A code that is absent, not a number, too
    // large for an int (99999999999 is above 2147483647) or a fraction counts as 0, so "2.5" isn't
    // cut to 2, while -3 is kept. The rest are left out: no address, another prefix or host, no id
    // after the prefix, an id with a space or "<", and an address without a host.
    struct Case {
        std::string nick;
        std::optional<std::string> real;
        std::string inner;
        std::optional<int> listedAs;  // the code, for raw id = nick
    } cases[] = {
        {"123", "larkrow_vessel_123@chat.test/phone", "<customStatus code='1'/>", 1},
        {"124", "larkrow_vessel_124@CHAT.test", "", 0},
        {"125", "larkrow_vessel_125@chat.test/a", "<customStatus/>", 0},
        {"126", "larkrow_vessel_126@chat.test/a", "<customStatus code='busy'/>", 0},
        {"127", "larkrow_vessel_127@chat.test/a", "<customStatus code='99999999999'/>", 0},
        {"128", "larkrow_vessel_128@chat.test/a", "<customStatus code='-3'/>", -3},
        {"129", "larkrow_vessel_129@chat.test/a", "<customStatus code='2.5'/>", 0},
        {"130", std::nullopt, "<customStatus code='1'/>", std::nullopt},
        {"131", "otherapp_131@chat.test/a", "", std::nullopt},
        {"132", "larkrow_vessel_132@elsewhere.test/a", "", std::nullopt},
        {"133", "larkrow_vessel_@chat.test/a", "", std::nullopt},
        {"134", "larkrow_vessel_1 4@chat.test/a", "", std::nullopt},
        {"135", "larkrow_vessel_13&lt;5@chat.test/a", "", std::nullopt},
        {"136", "larkrow_vessel_136", "", std::nullopt},
    };
    std::map<std::string, int> expected;
    for (const Case& c : cases) {
        // One presence has to bring exactly one notification, even for an occupant who isn't
        // listed. The raw map and the notification hold everybody in the room, and filtering
        // happens only when ids are asked for.
        size_t before = posted.size();
        give(occupant(c.nick, c.real, c.inner));
        ASSERT_EQ(posted.size(), before + 1) << c.nick;
        EXPECT_EQ(posted.back().asDictionary().size(), rooms->occupants().size());
        // The key is the address in the room, room/nick, and not the player's own address.
        EXPECT_TRUE(posted.back()[std::string(kRoom) + "/" + c.nick].isString()) << c.nick;
        if (c.listedAs) expected[c.nick] = *c.listedAs;
    }
    // Started before the query because the reason for leaving an occupant out is logged while the
    // list is being made.
    test::LogCapture log(LogLevel::Info);
    EXPECT_EQ(rooms->getAllOccupantsIdAndCustomStatus(), expected);
    EXPECT_TRUE(log.contains("is not a player of this game (otherapp_131@chat.test/a)"));
    EXPECT_EQ(rooms->getAllOccupantsId().size(), expected.size());

    // A status change replaces the occupant's presence; leaving removes it.
    give(occupant("124", "larkrow_vessel_124@chat.test/a", "<customStatus code='1'/>"));
    // The player who left had been listed with code 1, so the count of 0 below shows a removal and
    // not an entry that was never there.
    give(occupant("123", "larkrow_vessel_123@chat.test/phone", "", "unavailable"));
    EXPECT_EQ(rooms->getAllOccupantsIdAndCustomStatus().count("123"), 0u);
    EXPECT_EQ(rooms->getAllOccupantsIdAndCustomStatus().at("124"), 1);
    EXPECT_EQ(posted.back().asDictionary().size(), rooms->occupants().size());
    // Presences that come after the join must not call its handler again.
    EXPECT_EQ(answers.calls.size(), 1u);

    // A destroyed room empties the map; our own later presences change nothing.
    give(self("unavailable", "<destroy/>"));
    EXPECT_TRUE(rooms->occupants().empty());
    EXPECT_FALSE(rooms->isOnline());
    // A second exit and a late error for a room already gone find no join pending, so the number
    // of answers stays at one.
    give(self("unavailable"));
    give("<presence from='" + std::string(kRoom) + "' type='error'/>");
    EXPECT_EQ(answers.calls.size(), 1u);
}

TEST_F(LarkChatRoomManagerTest, ARefusedJoinAndALostStreamCompleteThePendingJoin) {
    struct Case {
        const char* condition;
    } cases[] = {{"forbidden"}, {"service-unavailable"}, {"registration-required"}, {"not-allowed"}};
    // One login serves every row, so a refused join also has to leave the manager fit for the next
    // one.
    connecting();
    for (const Case& c : cases) {
        // A new object for each row: the handler points to it, so the join must be over before the
        // row ends. Advancing past the time-out below proves that.
        JoinAnswers answers;
        rooms->joinRoomWithIdWithCompletionHandler("larkrow_vessel_lobby", answers.handler());
        // The condition is the name of the element inside "error", and it ends up in the message:
        // "forbidden" gives "LarkChat: could not join the room: forbidden code 1".
        give("<presence from='" + std::string(kRoom) + "/me' type='error'><x xmlns='http://jabber.org/protocol/muc'/>"
             "<error type='auth'><" + c.condition + " xmlns='urn:ietf:params:xml:ns:xmpp-stanzas'/></error>"
             "</presence>");
        ASSERT_EQ(answers.calls.size(), 1u) << c.condition;
        EXPECT_EQ(answers.calls[0].second,
                  std::string("LarkChat: could not join the room: ") + c.condition + " code 1");
        advance(25);
        EXPECT_EQ(answers.calls.size(), 1u);
        EXPECT_FALSE(rooms->isOnline());
    }

    JoinAnswers answers;
    rooms->joinRoomWithIdWithCompletionHandler("larkrow_vessel_lobby", answers.handler());
    // Losing the stream completes the pending join within the call instead of leaving it to the
    // time-out.
    chat->disconnect();
    ASSERT_EQ(answers.calls.size(), 1u);
    EXPECT_EQ(answers.calls[0], std::make_pair(false, std::string("LarkChat: left room code 1")));
}

TEST_F(LarkChatRoomManagerTest, AJoinRightAfterALeaveEntersTheRoomAgain) {
    JoinAnswers answers;
    joined(answers);
    give(occupant("123", "larkrow_vessel_123@chat.test/a"));
    // Leaving drops the room object at once, but the occupants and the online flag stay until the
    // room's confirmation arrives.
    rooms->leaveRoom();
    EXPECT_EQ(rooms->room(), nullptr);
    EXPECT_TRUE(rooms->isOnline());  // until the room confirms
    EXPECT_EQ(rooms->occupants().size(), 1u);

    rooms->joinRoomWithIdWithCompletionHandler("larkrow_vessel_lobby", answers.handler());
    ASSERT_NE(rooms->room(), nullptr);
    EXPECT_EQ(rooms->room()->state(), LarkChatRoom::State::Joining);
    EXPECT_EQ(answers.calls.size(), 1u);  // not at once: the new room object is not in the room
    // It comes from the same address as the new join uses, so it must not be taken for that join's
    // failure.
    give(self("unavailable"));            // the confirmation of the leave
    EXPECT_EQ(answers.calls.size(), 1u);
    // Another occupant's presence shows that the room has let us in, and this is enough to answer
    // the join before our own presence comes.
    give(occupant("123", "larkrow_vessel_123@chat.test/a"));
    ASSERT_EQ(answers.calls.size(), 2u);
    EXPECT_TRUE(answers.calls[1].first);
    // Our own presence now marks the room as joined but must not answer the same join twice.
    give(self());
    EXPECT_TRUE(rooms->room()->isJoined());
    EXPECT_EQ(answers.calls.size(), 2u);

    // Joined now: another join of the same room succeeds at once.
    rooms->joinRoomWithIdWithCompletionHandler("larkrow_vessel_lobby", answers.handler());
    // No stanza was given since the call, so the answer came from within it.
    EXPECT_EQ(answers.calls.size(), 3u);

    // A plain leave: its confirmation empties the map and the flag.
    rooms->leaveRoom();
    // The same stanza that left the new join alone above now ends the stay, because no join is
    // pending this time.
    give(self("unavailable"));
    EXPECT_FALSE(rooms->isOnline());
    EXPECT_TRUE(rooms->occupants().empty());
}

}  // namespace
}  // namespace qm
