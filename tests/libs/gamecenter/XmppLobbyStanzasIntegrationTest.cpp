/*
 * Drives a real XmppLobbyGameCenter against a running chat server while scripted accounts on that
 * server send it raw stanzas, some of them malformed or badly timed. A test reads the lobby's real
 * address from the presence in the waiting room, sends match elements there, and judges the lobby
 * by its replies, its log lines and the handler or listener it calls. Lobby and accounts both
 * report through callbacks that tests wait for on the main RunLoop, so each expectation on an
 * answer follows a runUntil. The server's place travels through Settings, which therefore have to
 * be filled before a lobby or account is created. The relay alone has its own thread, because it
 * must move bytes while the test is waiting.
 */
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "core/Clock.h"
#include "core/RunLoop.h"
#include "core/Settings.h"
#include "libs/chat/LarkChatStream.h"
#include "libs/chat/XmlElement.h"
#include "libs/gamecenter/XmppLobbyGameCenter.h"
#include "platform/headless/MemorySecureStore.h"
#include "support/LogCapture.h"
#include "support/RequiredServices.h"

namespace qm {
namespace {

using test::LogCapture;

// Another account on the chat server that says whatever the test writes, raw.
class RawAccount {
public:
    explicit RawAccount(const std::string& digits) : digits_(digits) {
        LarkChatLogin login;
        login.host = host();
        // The connection goes to loopback whatever the host is called; host() still supplies the
        // domain part of the addresses used here.
        login.address = "127.0.0.1";
        login.port = int(Settings::shared().getInt("chat.port"));
        login.caFile = Settings::shared().getString("chat.caFile");
        // The same digits make up both names of an account: 7000000011 logs in as "gc.7000000011"
        // and is the player "G:7000000011".
        login.localPart = std::string("gc.") + digits;
        login.password = "raw-account-password-" + digits;
        stream_.open(login, [this](LarkChatStreamEvent event, const std::string& detail) {
            // The Online event brings the account's own address. Until then address_ is empty, and
            // that is what online() tests.
            if (event == LarkChatStreamEvent::Online) address_ = detail;
            // Text that does not parse as an element is dropped, so a test waiting for it sees a
            // timeout.
            if (event == LarkChatStreamEvent::Stanza)
                if (auto stanza = XmlElement::parse(detail)) stanzas_.push_back(*stanza);
        });
    }
    static std::string host() { return Settings::shared().getString("chat.host"); }
    bool online() {
        // Returns true at once if the login is already through, and false after ten seconds
        // without one.
        return RunLoop::main().runUntil([&] { return !address_.empty(); }, 10);
    }
    const std::string& address() const { return address_; }
    std::string playerID() const { return "G:" + digits_; }
    void send(const std::string& xml) { stream_.sendElement(xml); }
    void join(const std::string& room, const std::string& since) {
        // The digits in the room nickname keep two raw accounts in one room apart. The since value
        // tells how long the account claims to have waited; the lobby asks "1" before "2".
        send("<presence to='" + room + "/raw" + digits_ + "'><x xmlns='http://jabber.org/protocol/muc'/>"
             "<waiting xmlns='urn:quietmeridian:match' since='" + since + "'/></presence>");
    }
    void match(const std::string& to, const std::string& attributes) {
        // The attributes are pasted in unescaped and unchecked, which lets a test leave out the
        // token or send nonsense values.
        send("<message to='" + to + "' type='normal'><match xmlns='urn:quietmeridian:match' " + attributes +
             "/></message>");
    }
    // The first stanza received that the test has not taken yet and passes the check.
    std::optional<XmlElement> take(const std::function<bool(const XmlElement&)>& wanted, double seconds = 8) {
        // Stays empty when the time runs out, so callers have to test the result before using it.
        std::optional<XmlElement> found;
        RunLoop::main().runUntil(
            [&] {
                // Searches from the oldest stanza on. Those that fail the check stay queued for a
                // later call, so a test can take replies in another order than they came.
                for (size_t i = 0; i < stanzas_.size(); ++i)
                    if (wanted(stanzas_[i])) {
                        found = stanzas_[i];
                        // The copy is made before the erase, and the loop is left right after it,
                        // because erasing shifts the remaining elements.
                        stanzas_.erase(stanzas_.begin() + long(i));
                        return true;
                    }
                return false;
            },
            seconds);
        return found;
    }
    // The next pairing message of this kind.
    std::optional<XmlElement> takeMatch(const std::string& kind, double seconds = 8) {
        auto message = take(
            [&](const XmlElement& s) {
                // Both the element name and the namespace must fit. A message without such a child
                // gives null here, so m is tested before its kind is read.
                const XmlElement* m = s.child("match", "urn:quietmeridian:match");
                return s.name() == "message" && m && m->attribute("kind") == kind;
            },
            seconds);
        if (!message) return std::nullopt;
        // Hands back a copy of the inner element, since the message around it ends with this
        // function.
        return *message->child("match", "urn:quietmeridian:match");
    }

private:
    std::string digits_;
    std::string address_;
    std::vector<XmlElement> stanzas_;
    // Declared last and so destroyed first: its callback writes to address_ and stanzas_, which
    // must still exist while the stream does.
    LarkChatStream stream_;
};

// A TCP relay in front of the chat server that the test can cut.
class Relay {
public:
    // Listens on loopback before the thread starts, so a client may connect as soon as the
    // constructor returns; it waits in the backlog until run() accepts it.
    explicit Relay(int upstreamPort) : upstream_(upstreamPort) {
        listen_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in a{};
        // The port is left at zero, which makes the system choose a free one.
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(listen_, reinterpret_cast<sockaddr*>(&a), sizeof a);
        ::listen(listen_, 4);
        // Reading the address back replaces the zero port with the one really bound, in network
        // byte order.
        socklen_t len = sizeof a;
        ::getsockname(listen_, reinterpret_cast<sockaddr*>(&a), &len);
        port_ = ntohs(a.sin_port);
        thread_ = std::thread([this] { run(); });
    }
    ~Relay() {
        // The thread has to be joined before the listening socket is closed, as it polls that
        // socket. Its polls last at most 20 ms, so it soon sees the flag.
        stop_ = true;
        thread_.join();
        ::close(listen_);
    }
    int port() const { return port_; }
    // Only raises a flag; the relay thread closes the sockets on its next pass. With no client
    // connected the flag stays up and hits the next connection instead.
    void cut() { cut_ = true; }

private:
    void run() {
        // One pair of sockets is served at a time, and -1 means that there is no client. Further
        // clients wait in the backlog until the current pair is closed.
        int client = -1, server = -1;
        while (!stop_) {
            if (client < 0) {
                pollfd p{listen_, POLLIN, 0};
                // The short timeout brings the loop back to the stop_ test even if nobody
                // connects.
                if (::poll(&p, 1, 20) <= 0) continue;
                client = ::accept4(listen_, nullptr, nullptr, SOCK_CLOEXEC);
                server = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
                sockaddr_in a{};
                a.sin_family = AF_INET;
                a.sin_port = htons(uint16_t(upstream_));
                a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
                ::connect(server, reinterpret_cast<sockaddr*>(&a), sizeof a);
                continue;
            }
            // Tested before any bytes are moved, so nothing more is passed on once the cut is
            // noticed.
            if (cut_) {
                ::shutdown(client, SHUT_RDWR);
                ::close(client);
                ::close(server);
                client = server = -1;
                // Lowered again so that a cut ends one connection and a client that reconnects
                // gets through.
                cut_ = false;
                continue;
            }
            // The order matters: what is read from entry i goes to entry 1 - i, so 0 (client)
            // feeds 1 (server) and the reverse.
            pollfd fds[2] = {{client, POLLIN, 0}, {server, POLLIN, 0}};
            if (::poll(fds, 2, 20) <= 0) continue;
            char buffer[8192];
            bool closed = false;
            // Stops at the first end that closes, because the pair is then torn down as a whole.
            for (int i = 0; i < 2 && !closed; ++i) {
                // Hang-up and error are reported even when not asked for. They count as readable
                // here, so that the read returns zero or less and the pair is closed.
                if (!(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
                ssize_t n = ::read(fds[i].fd, buffer, sizeof buffer);
                if (n > 0)
                    ::send(fds[1 - i].fd, buffer, size_t(n), MSG_NOSIGNAL);
                else
                    closed = true;
            }
            if (closed) {  // one connection over: the next one (a login after registering) may come
                ::close(client);
                ::close(server);
                client = server = -1;
            }
        }
        // Reached when the relay is stopped in the middle of a connection.
        if (client >= 0) ::close(client);
        if (server >= 0) ::close(server);
    }
    int upstream_;
    int listen_ = -1;
    int port_ = 0;
    // Both flags are atomic because the test's thread and the relay thread share them.
    std::atomic<bool> stop_{false};
    std::atomic<bool> cut_{false};
    std::thread thread_;
};

// What a match handed over heard.
struct Heard : GameCenterMatchListener {
    // Failures of a single player's connection and of the whole match land in one list, by their
    // domain text and in the order they were heard.
    std::vector<std::string> failures;
    void matchDidReceiveData(GameCenterMatch&, const std::vector<uint8_t>&, const std::string&) override {}
    void matchPlayerDidChangeState(GameCenterMatch&, const std::string&, GameCenterPlayerState) override {}
    void matchConnectionWithPlayerDidFail(GameCenterMatch&, const std::string&, const GameCenterError& e) override {
        failures.push_back(e.domain);
    }
    void matchDidFail(GameCenterMatch&, const GameCenterError& e) override { failures.push_back(e.domain); }
};

// Gives each test fresh settings, a random player group and random account digits, and holds the
// helpers for signing in and for finding the lobby's address.
class XmppLobbyStanzasIntegrationTest : public ::testing::Test {
protected:
    void SetUp() override {
        const char* port = std::getenv("QM_TEST_XMPP_PORT");
        const char* ca = std::getenv("QM_TEST_XMPP_CA_FILE");
        // Checked before any shared state is touched. Without a port and a certificate file there
        // is no server to talk to.
        if (!port || !ca) return test::missingChatServer();
        Clock::setShared(nullptr);
        RunLoop::resetMain(nullptr);
        // The reset comes before the values below, which it would otherwise wipe out.
        Settings::reset();
        const char* host = std::getenv("QM_TEST_XMPP_HOST");
        Settings::shared().set("chat.host", host ? host : "localhost");
        Settings::shared().set("chat.serverAddress", "127.0.0.1");
        Settings::shared().set("chat.port", std::atoi(port));
        Settings::shared().set("chat.caFile", ca);
        Settings::shared().set("player.alias", "lobby-a");
        std::random_device entropy;
        // Lies between 500000 and 899999, so that runs sharing a server are unlikely to meet in
        // one waiting room.
        group = 500000 + entropy() % 400000;
        // Nine digits from 700000000 to 799999999. Tests append one more digit for each raw
        // account, which keeps the accounts of a run distinct.
        digits = std::to_string(700000000 + entropy() % 100000000);
    }
    void TearDown() override {
        // The test's own lobby and accounts are locals of its body, so they are already gone when
        // the loop is reset.
        RunLoop::resetMain(nullptr);
        Settings::reset();
    }

    std::unique_ptr<XmppLobbyGameCenter> signedInLobby() {
        auto lobby = std::make_unique<XmppLobbyGameCenter>(std::make_shared<MemorySecureStore>());
        // The outer optional tells that the handler ran, the inner one whether it brought an
        // error. A successful sign-in is thus an engaged outer value around an empty one.
        std::optional<std::optional<GameCenterError>> answer;
        lobby->authenticateLocalPlayer([&](const std::optional<GameCenterError>& e) { answer = e; });
        // EXPECT is used because ASSERT needs a function that returns void; the lobby is returned
        // even after a failure.
        EXPECT_TRUE(RunLoop::main().runUntil([&] { return answer.has_value(); }, 10));
        EXPECT_TRUE(answer && !*answer);
        return lobby;
    }
    std::string room() const { return "qm-match-" + std::to_string(group) + "@conference." + RawAccount::host(); }
    std::string groupAttribute() const { return "group='" + std::to_string(group) + "'"; }
    bool logged(const LogCapture& log, const std::string& text, double seconds = 5) {
        // A line already captured counts as well, so the text has to be one that no earlier step
        // of the test logs.
        return RunLoop::main().runUntil([&] { return log.contains(text); }, seconds);
    }
    // The real address of the lobby's occupant in the room, as another occupant sees it.
    std::string lobbyAddressSeenBy(RawAccount& raw, const std::string& lobbyID) {
        // The room's presence carries the occupant's jid in its item. It is compared by player ID,
        // which picks out the lobby among all occupants, the raw account itself included.
        auto presence = raw.take([&](const XmlElement& s) {
            const XmlElement* x = s.child("x", "http://jabber.org/protocol/muc#user");
            const XmlElement* item = x ? x->child("item") : nullptr;
            return s.name() == "presence" && item &&
                   XmppLobbyGameCenter::playerIDFromAddress(item->attribute("jid").value_or(""), RawAccount::host()) ==
                       lobbyID;
        });
        // An empty string tells the caller that no fitting presence came within take's eight
        // seconds.
        if (!presence) return {};
        return presence->child("x", "http://jabber.org/protocol/muc#user")->child("item")->attribute("jid").value_or("");
    }

    uint32_t group = 0;
    std::string digits;
};

// The rejected messages each have one thing wrong and must leave the search running. Then a proper
// proposal is accepted, and its sender's cancel has to reach the match's listener.
TEST_F(XmppLobbyStanzasIntegrationTest, BadProposalsAreIgnoredAndAWithdrawnAcceptFailsTheMatch) {
    LogCapture log(LogLevel::Info);
    auto lobby = signedInLobby();
    std::shared_ptr<GameCenterMatch> found;
    std::optional<GameCenterError> error;
    bool answered = false;
    GameCenterMatchRequest request;
    request.playerGroup = group;
    lobby->findMatch(request, [&](std::shared_ptr<GameCenterMatch> m, const std::optional<GameCenterError>& e) {
        found = std::move(m);
        error = e;
        answered = true;
    });
    // The lobby enters an empty room here, so it is the one to be asked. In the next test the
    // others are there first and the lobby proposes.
    ASSERT_TRUE(logged(log, "in the waiting room " + room()));

    RawAccount occupant(digits + "1"), outsider(digits + "2");
    ASSERT_TRUE(occupant.online() && outsider.online());
    occupant.join(room(), "1");
    const std::string lobbyAddress = lobbyAddressSeenBy(occupant, lobby->localPlayerID());
    ASSERT_FALSE(lobbyAddress.empty());
    RunLoop::main().runUntil([] { return false; }, 0.3);  // the lobby hears of the occupant too

    // The group is right but the pairing token is missing.
    occupant.match(lobbyAddress, "kind='propose' " + groupAttribute());
    EXPECT_TRUE(logged(log, "without its kind or token"));
    // Group 1 lies outside the range SetUp draws from, so it can never be the lobby's own.
    occupant.match(lobbyAddress, "kind='propose' pairing='p0' group='1'");
    EXPECT_TRUE(logged(log, "for another player group"));
    std::optional<XmlElement> busy = occupant.takeMatch("busy");
    ASSERT_TRUE(busy) << "not this room's: answered busy, so that the proposer goes on at once";
    EXPECT_EQ(busy->attribute("pairing"), "p0");
    occupant.match(lobbyAddress, "kind='surrender' pairing='p0'");
    EXPECT_TRUE(logged(log, "of unknown kind \"surrender\""));
    // Apart from the reused token this proposal is well formed and names the right group; what is
    // wrong is that the outsider never joined the room.
    outsider.match(lobbyAddress, "kind='propose' pairing='p0' " + groupAttribute());
    EXPECT_TRUE(logged(log, "who is not in the waiting room, was ignored"));
    // None of the messages so far may have ended the search.
    EXPECT_FALSE(answered);

    // The outsider's proposal again with a new token, this time from an occupant.
    occupant.match(lobbyAddress, "kind='propose' pairing='p1' " + groupAttribute());
    std::optional<XmlElement> accept = occupant.takeMatch("accept");
    ASSERT_TRUE(accept);
    EXPECT_EQ(accept->attribute("pairing"), "p1");
    EXPECT_EQ(accept->attribute("host"), "127.0.0.1");
    EXPECT_EQ(accept->attribute("secret").value_or("").size(), 32u);
    // Seeing the accept does not prove that the findMatch handler has run, so that is waited for
    // separately.
    ASSERT_TRUE(RunLoop::main().runUntil([&] { return answered; }, 5));
    ASSERT_TRUE(found) << (error ? error->domain : "");
    // The raw account never connects to the host it was given, so one player is still awaited.
    EXPECT_EQ(found->expectedPlayerCount(), 1);

    Heard heard;
    found->setListener(&heard);
    outsider.match(lobbyAddress, "kind='cancel' pairing='p1'");  // not the partner: nothing happens
    occupant.match(lobbyAddress, "kind='cancel' pairing='p1'");
    ASSERT_TRUE(RunLoop::main().runUntil([&] { return !heard.failures.empty(); }, 5));
    // Two cancels were sent, but just one failure may have been heard.
    EXPECT_EQ(heard.failures, std::vector<std::string>{"The opponent withdrew"});
}

// Here the lobby is the one that proposes. It must get past a silent occupant and an unusable
// accept, and still be searching after a late one.
TEST_F(XmppLobbyStanzasIntegrationTest, SilentAndUnusableAnswersMoveTheProposerOn) {
    LogCapture log(LogLevel::Info);
    RawAccount first(digits + "4"), second(digits + "5");
    ASSERT_TRUE(first.online() && second.online());
    first.join(room(), "1");
    second.join(room(), "2");
    // Waits for the room's reaction to the join before the lobby is started.
    ASSERT_TRUE(first.take([](const XmlElement& s) { return s.name() == "presence"; }));
    auto lobby = signedInLobby();
    GameCenterMatchRequest request;
    request.playerGroup = group;
    bool answered = false;
    lobby->findMatch(request, [&](std::shared_ptr<GameCenterMatch>, const std::optional<GameCenterError>&) {
        answered = true;
    });

    // The longest waiting is asked first; silence for five seconds passes the turn.
    std::optional<XmlElement> toFirst = first.takeMatch("propose");
    ASSERT_TRUE(toFirst);
    EXPECT_EQ(toFirst->attribute("group"), std::to_string(group));
    // With five seconds of silence and three of slack, this waits up to eight seconds for the turn
    // to pass.
    std::optional<XmlElement> toSecond = second.takeMatch("propose", XmppLobbyGameCenter::kProposalTimeout + 3);
    ASSERT_TRUE(toSecond);
    EXPECT_TRUE(log.contains("no answer from " + first.playerID()));

    // An accept without a usable address: refused, and withdrawn.
    const std::string lobbyAddress = lobbyAddressSeenBy(second, lobby->localPlayerID());
    ASSERT_FALSE(lobbyAddress.empty());
    // The token is the right one, so the refusal must come from the rest: a host with spaces, a
    // port above 65535 and a secret of two characters instead of 32.
    second.match(lobbyAddress, "kind='accept' pairing='" + toSecond->attribute("pairing").value_or("") +
                                   "' host='not a host!' port='99999' secret='00'");
    EXPECT_TRUE(logged(log, "is unusable"));
    EXPECT_TRUE(second.takeMatch("cancel"));

    // The first one's accept comes too late: withdrawn as well.
    first.match(lobbyAddress, "kind='accept' pairing='" + toFirst->attribute("pairing").value_or("") +
                                  "' host='127.0.0.1' port='4000' secret='" + std::string(32, 'a') + "'");
    EXPECT_TRUE(first.takeMatch("cancel"));
    EXPECT_FALSE(answered) << "nobody left to ask: the lobby waits in the room";
    lobby->cancelMatchmaking();
    // Cancelling has to answer the search, not silently drop its handler.
    EXPECT_TRUE(RunLoop::main().runUntil([&] { return answered; }, 2));
}

TEST_F(XmppLobbyStanzasIntegrationTest, AVCardWithoutNicknameGivesNoAliasAndABrokenPhotoNone) {
    LogCapture log(LogLevel::Warning);
    auto lobby = signedInLobby();
    RawAccount other(digits + "6");
    ASSERT_TRUE(other.online());
    other.send("<iq type='set' id='lc-1'><vCard xmlns='vcard-temp'><PHOTO><TYPE>image/png</TYPE>"
               "<BINVAL>aGVsbG8gd29ybGQ=</BINVAL></PHOTO></vCard></iq>");
    // The reply repeats the request's id. Waiting for it makes sure the server has dealt with the
    // vCard before the lobby asks for it.
    ASSERT_TRUE(other.take([](const XmlElement& s) { return s.name() == "iq" && s.attribute("id") == "lc-1"; }));

    // And the lobby's own vCard carries its alias.
    other.send("<iq type='get' id='lc-2' to='gc." + lobby->localPlayerID().substr(2) + "@" + RawAccount::host() +
               "'><vCard xmlns='vcard-temp'/></iq>");
    auto own = other.take([](const XmlElement& s) { return s.name() == "iq" && s.attribute("id") == "lc-2"; });
    ASSERT_TRUE(own);
    ASSERT_TRUE(own->child("vCard", "vcard-temp") && own->child("vCard", "vcard-temp")->child("NICKNAME"));
    EXPECT_EQ(own->child("vCard", "vcard-temp")->child("NICKNAME")->text(), "lobby-a");

    std::optional<std::vector<GameCenterPlayer>> players;
    // "G:1" stands for a player without a vCard of this test's making. Both players must come back
    // in the order asked, with empty aliases and no error.
    lobby->loadPlayers({other.playerID(), "G:1"}, [&](const std::vector<GameCenterPlayer>& p,
                                                      const std::optional<GameCenterError>& e) {
        EXPECT_FALSE(e);
        players = p;
    });
    ASSERT_TRUE(RunLoop::main().runUntil([&] { return players.has_value(); }, 12));
    ASSERT_EQ(players->size(), 2u);
    EXPECT_EQ((*players)[0].playerID, other.playerID());
    EXPECT_EQ((*players)[0].alias, "");
    EXPECT_EQ((*players)[1].alias, "");
    // The photo is already tried while the players are loaded, since loadPhoto has not been called
    // yet.
    EXPECT_TRUE(log.contains("cannot be decoded"));
    // Nested as in signedInLobby: the outer value says the handler ran, the inner one would hold
    // the picture.
    std::optional<std::optional<Image>> photo;
    lobby->loadPhoto(other.playerID(), [&](std::optional<Image> p) { photo = std::move(p); });
    ASSERT_TRUE(RunLoop::main().runUntil([&] { return photo.has_value(); }, 2));
    EXPECT_FALSE(*photo);
}

TEST_F(XmppLobbyStanzasIntegrationTest, LosingTheServerWhileSearchingFailsTheSearch) {
    LogCapture log(LogLevel::Info);
    // The real port has to be read before the setting is replaced below, or the relay would
    // forward to itself. Declared before the lobby, the relay also outlives it.
    Relay relay(int(Settings::shared().getInt("chat.port")));
    Settings::shared().set("chat.port", relay.port());
    auto lobby = signedInLobby();
    int changes = 0;
    // Added after signing in, so the one change counted at the end is the loss of the connection.
    lobby->addAuthenticationChangeListener([&] { ++changes; });
    std::optional<GameCenterError> error;
    GameCenterMatchRequest request;
    request.playerGroup = group;
    lobby->findMatch(request, [&](std::shared_ptr<GameCenterMatch>, const std::optional<GameCenterError>& e) {
        error = e;
    });
    // The cut must come while the search is on, not during the login.
    ASSERT_TRUE(logged(log, "in the waiting room"));
    relay.cut();
    ASSERT_TRUE(RunLoop::main().runUntil([&] { return error.has_value(); }, 20));
    EXPECT_EQ(error->domain, "The connection to the lobby server was lost");
    EXPECT_FALSE(lobby->isLocalPlayerAuthenticated());
    EXPECT_EQ(changes, 1);
}

}  // namespace
}  // namespace qm
