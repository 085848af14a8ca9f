/*
 * Runs several players, each with its own chat and room manager, against a chat server and checks
 * that they see each other's arrivals, codes and departures. The server answers in real time, so
 * tests wait for a state or let a fixed time pass, while time-outs fire only when the virtual
 * clock is advanced. A test therefore first waits for the network and then advances the clock.
 * Accounts and rooms carry a token made new for each test. Connection data comes from two
 * environment variables, without which SetUp stops early.
 */
#include "libs/chat/LarkChatRoomManager.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>

#include "core/NotificationCenter.h"
#include "core/RunLoop.h"
#include "core/Settings.h"
#include "libs/chat/LarkChatDatabase.h"
#include "support/LogCapture.h"
#include "support/RequiredServices.h"
#include "support/TestSupport.h"

namespace qm {
namespace {

// Players in the lobby's room on the real chat server; time-outs run on the
// virtual clock, the network in real time.
class LarkChatRoomIntegrationTest : public test::VirtualTimeTest {
protected:
    struct Player {
        std::string id;
        std::unique_ptr<LarkChatManager> chat;
        std::unique_ptr<LarkChatRoomManager> rooms;  // after chat: goes first
        std::vector<std::pair<bool, std::string>> answers;
        // Counts notifications whose user list differed from the manager's own map at the moment
        // of delivery; tests expect zero.
        int mismatchedNotifications = 0;
        int notifications = 0;
        // The handler keeps a pointer to this Player, so a Player must not move or go away while a
        // join is pending. Holding them by unique_ptr ensures that the growing list doesn't move
        // them.
        LarkChatRoomManager::JoinHandler handler() {
            return [this](bool ok, const std::optional<LarkChatError>& e) {
                // An error becomes one string such as "LarkChat: timeout happened code 1", and a
                // success an empty one, so tests can compare a whole answer at once.
                answers.emplace_back(ok, e ? e->domain + " code " + std::to_string(e->code) : "");
            };
        }
    };

    void SetUp() override {
        VirtualTimeTest::SetUp();
        const char* port = std::getenv("QM_TEST_XMPP_PORT");
        const char* ca = std::getenv("QM_TEST_XMPP_CA_FILE");
        // Returning here leaves token and settings unset, but TearDown still works, as it then
        // clears an empty list.
        if (!port || !ca) return test::missingChatServer();
        LarkChatDatabase::resetSharedInstance();
        Settings::shared().set("chat.host", "localhost");
        Settings::shared().set("chat.port", std::atoi(port));
        Settings::shared().set("chat.caFile", std::string(ca));
        static int counter = 0;
        // Names on the server must not collide with those of other tests or runs. The process id
        // separates runs side by side, the counter separates tests within a process, and the last
        // six digits of the real time in milliseconds cover a reused process id. The virtual clock
        // would not do, as it can show the same time in every run. Process 4711 gives "rt4711x1z"
        // and those digits in its first test.
        token = "rt" + std::to_string(::getpid()) + "x" + std::to_string(++counter) + "z" +
                std::to_string(uint64_t(RealClock().now() * 1000) % 1000000);
    }
    void TearDown() override {
        // The managers have to go while the shared database they use is still in place.
        players.clear();
        LarkChatDatabase::resetSharedInstance();
        VirtualTimeTest::TearDown();
    }

    Player& online(const std::string& tag, const std::string& appToken = {}) {
        auto p = std::make_unique<Player>();
        // The list's size makes ids differ even for equal tags: a, b and c created in this order
        // become a0, b1 and c2.
        p->id = tag + std::to_string(players.size());
        p->chat = std::make_unique<LarkChatManager>();
        p->chat->setAppToken(appToken.empty() ? token : appToken);
        p->rooms = std::make_unique<LarkChatRoomManager>(*p->chat);
        // Taken before the unique_ptr is moved into the list. The object itself stays where it is,
        // so the lambdas below and the returned reference remain valid as more players are added.
        Player* player = p.get();
        // Naming the player's own room manager as the sender keeps other players' notifications
        // out. The comparison has to happen inside the callback, since the map may have changed
        // again by the time a test looks.
        NotificationCenter::defaultCenter().addObserver(
            player, LarkChatRoomManager::kUsersHaveChangedNotification,
            [player](const Notification& n) {
                ++player->notifications;
                const auto& users = n.userInfo["usersInRoom"].asDictionary();
                bool same = users.size() == player->rooms->occupants().size();
                for (const auto& [address, presence] : player->rooms->occupants())
                    same = same && users.count(address) && users.at(address).asString() == presence.toString();
                player->mismatchedNotifications += !same;
            },
            player->rooms.get());
        EXPECT_TRUE(p->chat->connectWithIDAndNickname(p->id, "Nick " + tag));
        EXPECT_TRUE(waitFor([&] { return player->chat->isConnected(); })) << tag;
        players.push_back(std::move(p));
        return *player;
    }
    bool waitFor(const std::function<bool()>& done, double seconds = 10) {
        return RunLoop::main().runUntil(done, seconds);
    }
    // The condition never holds, so this runs the loop for the full time. It serves where there is
    // no state to wait for, above all to show that nothing happens.
    void settle(double seconds) { RunLoop::main().runUntil([] { return false; }, seconds); }
    bool joined(Player& p, const std::string& roomId) {
        // Players join more than once and a join can be answered within the call, so the count is
        // taken first and a new answer is one beyond it. Otherwise an earlier success would pass
        // for this one.
        size_t before = p.answers.size();
        p.rooms->joinRoomWithIdWithCompletionHandler(roomId, p.handler());
        return waitFor([&] { return p.answers.size() > before; }) && p.answers.back().first;
    }
    std::string lobby() const { return token + "_lobby"; }
    // The owner submits the room's configuration as public: the server lists a
    // room made after its list was first asked for only once its configuration is saved.
    void publish(Player& owner, const std::string& roomId) {
        owner.chat->sendElement("<iq type='set' id='lc-config-1' to='" + roomId +
                                "@conference.localhost'><query xmlns='http://jabber.org/protocol/muc#owner'>"
                                "<x xmlns='jabber:x:data' type='submit'><field var='FORM_TYPE'><value>"
                                "http://jabber.org/protocol/muc#roomconfig</value></field>"
                                "<field var='muc#roomconfig_publicroom'><value>1</value></field></x></query></iq>");
        // The server's answer isn't observed here, so a short stretch of real time gives it the
        // chance to save the configuration.
        settle(0.3);
    }

    std::string token;
    std::vector<std::unique_ptr<Player>> players;
};

TEST_F(LarkChatRoomIntegrationTest, PlayersInANamedRoomSeeEachOthersCodesUntilTheyLeave) {
    Player& a = online("a");
    Player& b = online("b");
    Player& c = online("c");
    ASSERT_TRUE(joined(a, lobby()));
    test::LogCapture log(LogLevel::Warning);
    // Well beyond the 20 seconds after which a join times out. A time-out left running after the
    // success would add a second answer or a log line.
    advance(25);
    EXPECT_EQ(a.answers.size(), 1u);  // once, and the time-out never fired
    EXPECT_FALSE(log.contains("timeout"));
    EXPECT_TRUE(a.rooms->isOnline());

    ASSERT_TRUE(joined(b, lobby()));
    // Set before c enters, so c has to learn the code from the presences the room sends on entry,
    // and not from a later change.
    b.rooms->changeUserCustomStatusTo(1);
    ASSERT_TRUE(joined(c, lobby()));
    // The map leaves out the player who asks, and a player who never set a code counts as 0.
    std::map<std::string, int> expected{{b.id, 1}, {c.id, 0}};
    ASSERT_TRUE(waitFor([&] { return a.rooms->getAllOccupantsIdAndCustomStatus() == expected; }))
        << a.rooms->occupants().size();
    ASSERT_TRUE(waitFor([&] {
        return c.rooms->getAllOccupantsIdAndCustomStatus() == std::map<std::string, int>{{a.id, 0}, {b.id, 1}};
    }));

    c.rooms->leaveRoom();
    ASSERT_TRUE(waitFor([&] { return a.rooms->getAllOccupantsIdAndCustomStatus().size() == 1; }));
    ASSERT_TRUE(waitFor([&] { return !c.rooms->isOnline(); }));
    EXPECT_TRUE(c.rooms->occupants().empty());
    a.rooms->leaveRoom();
    // Leaving is a request: the player stays online until the room confirms. This can be checked
    // because the run loop hasn't turned since the call.
    EXPECT_TRUE(a.rooms->isOnline());
    ASSERT_TRUE(waitFor([&] { return !a.rooms->isOnline(); }));
    EXPECT_TRUE(a.rooms->occupants().empty());
    // The entries of b and c and the exit of c each changed the map. It is a lower bound, as code
    // changes and a's own presences can add more.
    EXPECT_GE(a.notifications, 3);
    EXPECT_EQ(a.mismatchedNotifications + b.mismatchedNotifications + c.mismatchedNotifications, 0);
    EXPECT_EQ(a.answers.size(), 1u);
}

// A join asked for while the first login (with its registration) is still under way, as
// the lobby does at start-up, is sent once online and enters the room.
TEST_F(LarkChatRoomIntegrationTest, AJoinAskedForDuringTheLoginEntersTheRoomOnceOnline) {
    Player& a = online("a");
    ASSERT_TRUE(joined(a, lobby()));
    // Built by hand because online() waits for the login to finish, and the join has to be asked
    // for before that.
    auto late = std::make_unique<Player>();
    Player& b = *late;
    b.id = "late" + std::to_string(players.size());
    b.chat = std::make_unique<LarkChatManager>();
    b.chat->setAppToken(token);
    b.rooms = std::make_unique<LarkChatRoomManager>(*b.chat);
    players.push_back(std::move(late));
    ASSERT_TRUE(b.chat->connectWithIDAndNickname(b.id, "Nick late"));
    // Guards the premise: if the login were already finished, the test would pass without showing
    // anything about a delayed join.
    ASSERT_FALSE(b.chat->isConnected());
    b.rooms->joinRoomWithIdWithCompletionHandler(lobby(), b.handler());
    // Allows more time than usual, since login, registration and join all have to fit in.
    ASSERT_TRUE(waitFor([&] { return !b.answers.empty(); }, 15));
    EXPECT_TRUE(b.answers[0].first);
    EXPECT_TRUE(waitFor([&] { return a.rooms->getAllOccupantsIdAndCustomStatus().count(b.id) == 1; }));
}

TEST_F(LarkChatRoomIntegrationTest, AnEmptyIdFindsThisApplicationsRoomOrEndsByTheTimeOut) {
    Player& a = online("a");
    Player& other = online("o", "other" + token);
    ASSERT_TRUE(joined(other, "other" + token + "_lobby"));
    ASSERT_TRUE(joined(a, lobby()));

    publish(a, lobby());
    Player& b = online("b");
    ASSERT_TRUE(joined(b, ""));
    // The empty id made the manager ask for the list of rooms and take the one whose name starts
    // with its own token.
    EXPECT_EQ(b.rooms->roomJid(), lobby() + "@conference.localhost");
    ASSERT_TRUE(waitFor([&] { return a.rooms->getAllOccupantsIdAndCustomStatus().count(b.id) == 1; }));

    Player& lonely = online("l", "lonely" + token);
    test::LogCapture log(LogLevel::Warning);
    lonely.rooms->joinRoomWithIdWithCompletionHandler("", lonely.handler());
    // The list has to arrive in real time first. After that nothing but the time-out can end the
    // join, and the pause below leaves room for a join wrongly sent on the strength of the list.
    ASSERT_TRUE(waitFor([&] { return !lonely.rooms->isWaitingForRoomList(); }));
    settle(0.2);
    // The limit is 20 virtual seconds: 19.9 must not yet end the join, and 0.2 more brings it to
    // 20.1.
    advance(19.9);
    EXPECT_TRUE(lonely.answers.empty());
    advance(0.2);
    ASSERT_EQ(lonely.answers.size(), 1u);
    EXPECT_EQ(lonely.answers[0], std::make_pair(false, std::string("LarkChat: timeout happened code 1")));
    EXPECT_TRUE(log.contains("LarkChat: timeout happened"));
    // A timed-out search leaves no room object behind.
    EXPECT_EQ(lonely.rooms->room(), nullptr);
}

TEST_F(LarkChatRoomIntegrationTest, AForgedRoomListFromAnotherClientChangesNothing) {
    Player& victim = online("v");
    Player& attacker = online("x");
    victim.rooms->joinRoomWithIdWithCompletionHandler("", victim.handler());
    // "lc-rooms-1" is the id of a manager's first list request, so this result matches in id and
    // content and differs from the genuine answer in its sender alone. The server's own list holds
    // no room with this token, so the join has to run into its time-out.
    for (const char* id : {"lc-rooms-1", "lc-rooms-2", "rooms"})
        attacker.chat->sendElement("<iq type='result' id='" + std::string(id) + "' to='" + victim.chat->myJID() +
                                   "'><query xmlns='http://jabber.org/protocol/disco#items'><item jid='" + token +
                                   "_trap@conference.localhost'/></query></iq>");
    ASSERT_TRUE(waitFor([&] { return !victim.rooms->isWaitingForRoomList(); }));
    settle(0.5);
    advance(20);
    ASSERT_EQ(victim.answers.size(), 1u);
    EXPECT_FALSE(victim.answers[0].first);
    EXPECT_EQ(victim.rooms->room(), nullptr);
    EXPECT_EQ(victim.rooms->roomJid(), "");
}

TEST_F(LarkChatRoomIntegrationTest, OccupantsOfAnotherApplicationOrServerAreNotListed) {
    Player& a = online("a");
    ASSERT_TRUE(joined(a, lobby()));
    Player& other = online("o", "other" + token);
    // This player enters the very same room under another token, so it appears in the room but
    // lacks the prefix.
    ASSERT_TRUE(joined(other, lobby()));

    // The host becomes part of the player's address, while the server address decides where the
    // connection goes. So this player logs in at the same machine under a different domain, and
    // the host is set back before anybody else is created.
    Settings::shared().set("chat.host", "elsewhere.localhost");
    Settings::shared().set("chat.serverAddress", "127.0.0.1");
    Player& far = online("f");
    Settings::shared().set("chat.host", "localhost");
    // Sent as raw XML because a room manager derives the conference address from the chat host,
    // while this names the room on conference.localhost outright.
    far.chat->sendElement("<presence to='" + lobby() + "@conference.localhost/" + far.id +
                          "'><x xmlns='http://jabber.org/protocol/muc'/></presence>");
    Player& b = online("b");
    ASSERT_TRUE(joined(b, lobby()));
    // Waits until both foreign players and b are in the raw map. Checking the filtered list
    // earlier could succeed merely because the foreign ones hadn't arrived yet.
    ASSERT_TRUE(waitFor([&] { return a.rooms->occupants().size() == 3; }));
    EXPECT_EQ(a.rooms->getAllOccupantsIdAndCustomStatus(), (std::map<std::string, int>{{b.id, 0}}));
}

TEST_F(LarkChatRoomIntegrationTest, LeavingAndJoiningAtOnceEntersTheRoomAgain) {
    Player& a = online("a");
    Player& b = online("b");
    ASSERT_TRUE(joined(a, lobby()));
    ASSERT_TRUE(joined(b, lobby()));
    ASSERT_TRUE(waitFor([&] { return a.rooms->getAllOccupantsIdAndCustomStatus().count(b.id) == 1; }));

    a.rooms->leaveRoom();
    // No wait after leaving, so the confirmation of the leave arrives while the new join is
    // pending and must not end it.
    ASSERT_TRUE(joined(a, lobby()));
    // The join can be answered by another occupant's presence, before a's own has come, so being
    // joined has to be awaited separately.
    ASSERT_TRUE(waitFor([&] { return a.rooms->room()->isJoined(); }));
    settle(0.5);  // the server has answered both presences
    EXPECT_TRUE(a.rooms->isOnline());
    EXPECT_EQ(a.rooms->getAllOccupantsIdAndCustomStatus(), (std::map<std::string, int>{{b.id, 0}}));
    a.rooms->changeUserCustomStatusTo(1);
    // The index operator adds a 0 for an id that isn't there yet, so the wait simply goes on until
    // the code 1 arrives.
    ASSERT_TRUE(waitFor([&] { return b.rooms->getAllOccupantsIdAndCustomStatus()[a.id] == 1; }));
}

TEST_F(LarkChatRoomIntegrationTest, ABannedPlayersJoinFailsAtOnce) {
    Player& owner = online("a");
    Player& banned = online("b");
    ASSERT_TRUE(joined(owner, lobby()));
    // The first to enter creates the room and becomes its owner, which is what allows this
    // request. The ban names the bare address, so it holds for every connection of that account.
    owner.chat->sendElement("<iq type='set' id='lc-ban-1' to='" + lobby() +
                            "@conference.localhost'><query xmlns='http://jabber.org/protocol/muc#admin'>"
                            "<item affiliation='outcast' jid='" + banned.chat->formatLogin(banned.id) +
                            "'/></query></iq>");
    // The ban has to be in force before the join is sent, or the join would succeed.
    settle(0.5);
    banned.rooms->joinRoomWithIdWithCompletionHandler(lobby(), banned.handler());
    ASSERT_TRUE(waitFor([&] { return !banned.answers.empty(); }));
    EXPECT_EQ(banned.answers[0], std::make_pair(false, std::string("LarkChat: could not join the room: forbidden code 1")));
    EXPECT_FALSE(banned.rooms->isOnline());
    // The refusal has to cancel the time-out as well, or the handler would be called a second
    // time.
    advance(25);
    EXPECT_EQ(banned.answers.size(), 1u);
}

}  // namespace
}  // namespace qm
