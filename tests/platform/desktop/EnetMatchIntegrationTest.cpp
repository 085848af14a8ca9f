/*
 * Runs real ENet connections over loopback inside one process. The fixture starts a listener for
 * G:1 that awaits G:2; a test then connects another EnetMatch to it, or a bare ENet client where
 * it needs to send bytes that a match would not. Both ends advance on one thread through the main
 * RunLoop, so a test turns that loop until a condition holds or a time limit passes, and only then
 * looks at what a callback recorded. Heard objects collect those callbacks, one for each side.
 */
#include "platform/desktop/EnetMatch.h"

#include <enet/enet.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "core/Clock.h"
#include "core/RunLoop.h"
#include "support/LogCapture.h"

namespace qm {
namespace {

using test::LogCapture;

// Both ends of a pairing use this same value, so a hello built by pairing() is accepted unless a
// test alters its copy or leaves the secret out.
const PeerHello::Secret kSecret = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};

// What one side of a match heard.
struct Heard : GameCenterMatchListener {
    std::vector<std::string> states;
    std::vector<std::vector<uint8_t>> packets;
    // Failures about one player and failures of the whole match go into the same list, as the
    // error's domain alone, so a test cannot tell from it which callback fired.
    std::vector<std::string> failures;
    void matchDidReceiveData(GameCenterMatch&, const std::vector<uint8_t>& data, const std::string&) override {
        packets.push_back(data);
    }
    void matchPlayerDidChangeState(GameCenterMatch&, const std::string& id, GameCenterPlayerState state) override {
        // Any state other than Connected is written down as disconnected.
        states.push_back((state == GameCenterPlayerState::Connected ? "connected " : "disconnected ") + id);
    }
    void matchConnectionWithPlayerDidFail(GameCenterMatch&, const std::string&, const GameCenterError& e) override {
        failures.push_back(e.domain);
    }
    void matchDidFail(GameCenterMatch&, const GameCenterError& e) override { failures.push_back(e.domain); }
};

// Builds one side's view of a match: who it says it is and whom it expects. The two ends swap the
// ids, so pairing("G:1", "G:2") on the listener fits pairing("G:2", "G:1") on the connector.
// Without a secret, both the hello's field and the pairing's own keep their defaults.
EnetMatch::Pairing pairing(const std::string& self, const std::string& other, bool withSecret = true) {
    EnetMatch::Pairing p;
    p.localHello.playerID = self;
    p.localHello.alias = "alias of " + self;
    if (withSecret) {
        p.localHello.secret = kSecret;
        p.secret = kSecret;
    }
    p.expectedID = other;
    return p;
}

// A bare ENet client that says whatever the test wants on the data channel.
class RawPeer {
public:
    explicit RawPeer(uint16_t port) {
        // A null address makes a client-only host, here with one peer, three channels and no
        // bandwidth limits. enet_host_connect() only begins the handshake; it completes while
        // waitConnected() services the host.
        host_ = enet_host_create(nullptr, 1, 3, 0, 0);
        ENetAddress address{};
        enet_address_set_host(&address, "127.0.0.1");
        address.port = port;
        peer_ = enet_host_connect(host_, &address, 3, 0);
    }
    // Destroying the host resets its peer without sending a disconnect, so the listener is not
    // told at once that this client has gone.
    ~RawPeer() { enet_host_destroy(host_); }
    // Services the raw side and the main loop until connected or disconnected; the state.
    bool waitConnected() { return waitFor(ENET_EVENT_TYPE_CONNECT); }
    bool waitDisconnected() { return waitFor(ENET_EVENT_TYPE_DISCONNECT); }
    void send(uint8_t channel, const std::vector<uint8_t>& bytes) {
        enet_peer_send(peer_, channel, enet_packet_create(bytes.data(), bytes.size(), ENET_PACKET_FLAG_RELIABLE));
        // Outside waitFor() nothing services this host, so without the flush the packet would stay
        // queued while a test turns only the main loop.
        enet_host_flush(host_);
    }

private:
    // The loop polls the lambda, which services the raw host with a zero timeout and so never
    // blocks the listener's side. Events of other kinds are consumed on the way: a disconnect that
    // arrives during waitConnected() will not be seen by a later waitDisconnected().
    bool waitFor(ENetEventType wanted) {
        bool seen = false;
        RunLoop::main().runUntil(
            [&] {
                ENetEvent event;
                while (enet_host_service(host_, &event, 0) > 0) {
                    // ENet hands a received packet over to the caller, who has to destroy it.
                    if (event.type == ENET_EVENT_TYPE_RECEIVE) enet_packet_destroy(event.packet);
                    if (event.type == wanted) seen = true;
                }
                return seen;
            },
            8);
        return seen;
    }
    ENetHost* host_ = nullptr;
    ENetPeer* peer_ = nullptr;
};

class EnetMatchIntegrationTest : public ::testing::Test {
protected:
    void SetUp() override {
        Clock::setShared(nullptr);
        RunLoop::resetMain(nullptr);
        std::string error;
        // Port 0 lets the system pick a free port, so test runs side by side do not collide;
        // boundPort() gives the number to connect to.
        listener = EnetMatch::listen("127.0.0.1", 0, pairing("G:1", "G:2"), &error);
        ASSERT_TRUE(listener) << error;
        listener->setListener(&heardByListener);
    }
    void TearDown() override { RunLoop::resetMain(nullptr); }

    // The match is given the address of heard, so a test declares heard before the returned match:
    // locals are destroyed in reverse order, and the match then goes first.
    std::shared_ptr<EnetMatch> connectAs(EnetMatch::Pairing p, Heard& heard) {
        auto match = EnetMatch::connect("127.0.0.1", listener->boundPort(), std::move(p));
        if (match) match->setListener(&heard);
        return match;
    }
    bool until(const std::function<bool()>& done, double seconds = 8) {
        return RunLoop::main().runUntil(done, seconds);
    }

    std::shared_ptr<EnetMatch> listener;
    Heard heardByListener;
};

TEST_F(EnetMatchIntegrationTest, TheRightHelloConnectsBothSidesAndPacketsFlowBothWays) {
    Heard heard;
    auto connector = connectAs(pairing("G:2", "G:1"), heard);
    ASSERT_TRUE(connector);
    // This counts players still awaited: 1 until G:2 has said its hello, 0 afterwards.
    EXPECT_EQ(listener->expectedPlayerCount(), 1);
    // Waits for both sides, since one may learn of the connection some turns of the loop before
    // the other.
    ASSERT_TRUE(until([&] { return !heard.states.empty() && !heardByListener.states.empty(); }));
    EXPECT_EQ(heard.states, std::vector<std::string>{"connected G:1"});
    EXPECT_EQ(heardByListener.states, std::vector<std::string>{"connected G:2"});
    EXPECT_EQ(listener->playerIDs(), std::vector<std::string>{"G:2"});
    EXPECT_EQ(connector->remoteHello().alias, "alias of G:1");
    EXPECT_EQ(listener->expectedPlayerCount(), 0);

    // The first byte is the packet's number, so the check below also proves order: packet 7 holds
    // {7, 8} and must be found at index 7.
    for (uint8_t i = 0; i < 50; ++i) {
        const std::vector<uint8_t> packet{i, uint8_t(i + 1)};
        ASSERT_TRUE(connector->sendDataToAllPlayers(packet, GameCenterSendMode::Reliable));
    }
    ASSERT_TRUE(listener->sendDataToAllPlayers(std::vector<uint8_t>{7}, GameCenterSendMode::Unreliable));
    ASSERT_TRUE(until([&] { return heardByListener.packets.size() == 50 && heard.packets.size() == 1; }));
    for (uint8_t i = 0; i < 50; ++i) EXPECT_EQ(heardByListener.packets[i][0], i);

    GameCenterError error;
    // One byte above the limit is refused by the call itself, which returns false and puts the
    // reason in error.
    EXPECT_FALSE(connector->sendDataToAllPlayers(std::vector<uint8_t>(GameCenterMatch::kMaxPacketSize + 1),
                                                 GameCenterSendMode::Reliable, &error));
    EXPECT_EQ(error.domain, "packet too large");

    // Leaving: the packets sent just before still arrive, then the other side sees it go.
    connector->sendDataToAllPlayers(std::vector<uint8_t>{99}, GameCenterSendMode::Reliable);
    connector->disconnect();
    // The test gives up its reference at once, so the last packet and the goodbye must get through
    // without the test keeping the match alive.
    connector.reset();
    ASSERT_TRUE(until([&] { return heardByListener.states.size() == 2; }));
    EXPECT_EQ(heardByListener.packets.back(), std::vector<uint8_t>{99});
    EXPECT_EQ(heardByListener.states.back(), "disconnected G:2");
    EXPECT_TRUE(listener->playerIDs().empty());
}

TEST_F(EnetMatchIntegrationTest, AForgedHelloIsDroppedAndTheRightPeerStillGetsIn) {
    LogCapture log(LogLevel::Warning);
    struct Case {
        const char* name;
        EnetMatch::Pairing forged;
        const char* logged;
    };
    EnetMatch::Pairing wrongSecret = pairing("G:2", "G:1");
    // Flips every bit of the first byte, turning 1 into 254, so a single byte of the hello is
    // wrong. The forger's own copy in wrongSecret.secret stays right.
    wrongSecret.localHello.secret[0] ^= 0xff;
    EnetMatch::Pairing wrongId = pairing("G:3", "G:1");
    EnetMatch::Pairing noSecret = pairing("G:2", "G:1", false);
    for (Case c : {Case{"wrong secret", wrongSecret, "lacks this pairing's secret"},
                   Case{"another id", wrongId, "names G:3, not the paired G:2"},
                   Case{"no secret", noSecret, "lacks this pairing's secret"}}) {
        SCOPED_TRACE(c.name);
        Heard heard;
        auto forger = connectAs(c.forged, heard);
        // The forger's failure shows that the attempt is over; only after it does an empty list of
        // states mean that nobody was let in.
        ASSERT_TRUE(until([&] { return !heard.failures.empty(); }));
        EXPECT_TRUE(heard.states.empty());
        EXPECT_TRUE(log.contains(c.logged)) << c.logged;
        EXPECT_TRUE(heardByListener.states.empty());
    }

    Heard heard;
    // This goes to the same listener that met the forgeries, so none of them may have used up its
    // one place.
    auto genuine = connectAs(pairing("G:2", "G:1"), heard);
    ASSERT_TRUE(until([&] { return !heardByListener.states.empty(); }));
    EXPECT_EQ(heardByListener.states, std::vector<std::string>{"connected G:2"});

    // A second peer once the match is complete: turned away.
    Heard late;
    auto second = connectAs(pairing("G:2", "G:1"), late);
    ASSERT_TRUE(until([&] { return !late.failures.empty(); }));
    EXPECT_TRUE(log.contains("a second peer"));
    EXPECT_EQ(listener->playerIDs(), std::vector<std::string>{"G:2"});
}

TEST_F(EnetMatchIntegrationTest, MalformedHellosAndOversizePacketsAreDropped) {
    LogCapture log(LogLevel::Warning);
    {
        RawPeer raw(listener->boundPort());
        ASSERT_TRUE(raw.waitConnected());
        raw.send(0, {'Q', 'M', 'H', 'I', 2, 0});  // short, and of another version
        EXPECT_TRUE(raw.waitDisconnected());
    }
    {
        RawPeer raw(listener->boundPort());
        ASSERT_TRUE(raw.waitConnected());
        raw.send(0, {1, 2, 3});  // the first reliable packet is no hello
        EXPECT_TRUE(raw.waitDisconnected());
        EXPECT_TRUE(log.contains("dropped"));
    }
    {
        RawPeer raw(listener->boundPort());
        ASSERT_TRUE(raw.waitConnected());
        raw.send(1, {1, 2, 3});  // unreliable data before any hello
        // The hello that a genuine G:2 would send, encoded by hand so that the raw client can join
        // and then misbehave as an accepted player.
        PeerHello hello = pairing("G:2", "G:1").localHello;
        raw.send(0, hello.encode());
        ASSERT_TRUE(until([&] { return !heardByListener.states.empty(); }));
        raw.send(0, std::vector<uint8_t>(GameCenterMatch::kMaxPacketSize + 1, 5));
        // Channel 0 is reliable and ordered, so by the time {42} arrives the oversize packet ahead
        // of it has been dealt with. Finding {42} alone shows that the large one was dropped and
        // that the connection outlived it.
        raw.send(0, {42});
        ASSERT_TRUE(until([&] { return !heardByListener.packets.empty(); }));
        EXPECT_EQ(heardByListener.packets, std::vector<std::vector<uint8_t>>{{42}});
        EXPECT_TRUE(log.contains("a packet before the hello was dropped"));
        EXPECT_TRUE(log.contains("bytes from G:2 was dropped"));
    }
}

// Connections that never say a hello: each is dropped and logged after 2 s, more of them than
// the listener keeps push the oldest out, and the right peer gets in whatever they do.
TEST_F(EnetMatchIntegrationTest, SilentConnectionsAreDroppedAndNeverKeepTheRightPeerOut) {
    LogCapture log(LogLevel::Warning);
    // Holding the clients here keeps their hosts alive until clear(), so the genuine peer joins
    // while they still exist.
    std::vector<std::unique_ptr<RawPeer>> silent;
    for (int i = 0; i < 12; ++i) {
        silent.push_back(std::make_unique<RawPeer>(listener->boundPort()));
        ASSERT_TRUE(silent.back()->waitConnected()) << "silent connection " << i;
    }
    EXPECT_TRUE(log.contains("too many connections waiting to say their hello"));
    Heard heard;
    auto genuine = connectAs(pairing("G:2", "G:1"), heard);
    ASSERT_TRUE(until([&] { return !heardByListener.states.empty() && !heard.states.empty(); }));
    EXPECT_EQ(heardByListener.states, std::vector<std::string>{"connected G:2"});
    EXPECT_EQ(heard.states, std::vector<std::string>{"connected G:1"});
    silent.clear();

    // Before any peer: a silent one alone goes after its 2 s.
    auto fresh = EnetMatch::listen("127.0.0.1", 0, pairing("G:1", "G:2"));
    ASSERT_TRUE(fresh);
    RawPeer quiet(fresh->boundPort());
    ASSERT_TRUE(quiet.waitConnected());
    EXPECT_TRUE(quiet.waitDisconnected());
    EXPECT_TRUE(log.contains("no hello within 2 s"));
}

// A listener whose match is taken tells a newcomer so, and logs it once however often it tries.
TEST_F(EnetMatchIntegrationTest, ASecondPeerIsToldTheMatchIsTaken) {
    LogCapture log(LogLevel::Warning);
    Heard heard;
    auto genuine = connectAs(pairing("G:2", "G:1"), heard);
    ASSERT_TRUE(until([&] { return !heardByListener.states.empty(); }));
    for (int i = 0; i < 3; ++i) {
        // Both objects are made anew on each pass, so these are three separate connections that
        // together may add just one line to the log.
        Heard late;
        auto second = connectAs(pairing("G:2", "G:1"), late);
        ASSERT_TRUE(until([&] { return !late.failures.empty(); }));
        EXPECT_EQ(late.failures, std::vector<std::string>{"the peer is in another match"});
    }
    EXPECT_EQ(std::count_if(log.lines().begin(), log.lines().end(),
                            [](const std::string& line) { return line.find("told the match is taken") != line.npos; }),
              1);
}

TEST_F(EnetMatchIntegrationTest, NobodyListeningFailsTheConnection) {
    // The port has to be read before the listener is released; afterwards it is a port where the
    // test has nobody listening.
    const uint16_t port = listener->boundPort();
    listener.reset();
    Heard heard;
    auto match = EnetMatch::connect("127.0.0.1", port, pairing("G:2", "G:1"));
    // connect() still returns a match, as the failure is reported later through the listener
    // callback.
    ASSERT_TRUE(match);
    match->setListener(&heard);
    // No answer comes back to end the attempt early, so the wait is longer than the usual 8 s.
    ASSERT_TRUE(until([&] { return !heard.failures.empty(); }, 15));
    EXPECT_EQ(heard.failures, std::vector<std::string>{"the opponent could not be reached"});
    EXPECT_EQ(match->expectedPlayerCount(), 0);
}

}  // namespace
}  // namespace qm
