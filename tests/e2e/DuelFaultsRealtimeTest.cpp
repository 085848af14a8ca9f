// Two real games over --peer on loopback, one of them meeting a fault: stopped mid-duel.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <filesystem>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include <enet/enet.h>

#include "core/FileUtil.h"
#include "core/Paths.h"
#include "game/records/RecordsManager.h"
#include "platform/desktop/PeerHello.h"
#include "support/ChildProcess.h"
#include "support/TestSupport.h"
#include "support/TwoPlayerRunSupport.h"

namespace qm {
namespace {

using test::ChildProcess;
using test::duelLine;

class DuelFaultsRealtimeTest : public ::testing::Test {
protected:
    std::filesystem::path player(const std::string& name, const std::string& moreSettings = "") {
        EXPECT_TRUE(atomicWriteFile(dir.path() / (name + ".json"),
                                    "{\"player.alias\": \"" + name + "\"" + moreSettings + "}"));
        return dir.path() / name;
    }
    std::vector<std::string> peerArguments(const std::string& name, const std::string& peer, int frames) {
        return {"--headless", "--peer", peer, "--frames", std::to_string(frames), "--data-dir",
                (dir.path() / name).string(), "--settings", (dir.path() / (name + ".json")).string()};
    }
    struct Booked {
        int wins, draws, defeats, bucks;
    };
    static Booked booked(const std::filesystem::path& data) {
        Paths::shared().setDataDir(data);
        RecordsManager::resetSharedRecordsManager();
        RecordsManager& record = RecordsManager::sharedRecordsManager();
        record.load();
        Booked b{record.multiplayer_wins(), record.multiplayer_draws(), record.multiplayer_defeats(), record.buck()};
        RecordsManager::resetSharedRecordsManager();
        Paths::reset();
        return b;
    }
    test::TempDir dir;
};

// A is stopped a moment into the duel, long enough for B to see it gone, and then continued:
// it was away, so it books nothing (result 22, both standing level), and it does not make up
// the frames it missed (before, it ran them all at once, saw B gone and booked the duel).
TEST_F(DuelFaultsRealtimeTest, AGameStoppedMidDuelIsAwayAndPaidNothing) {
    const auto dataA = player("stopped"), dataB = player("running");
    const std::string peer = "127.0.0.1:" + std::to_string(test::freeLoopbackUdpPort());
    // 40 s of frames each: the duel stands level after the entry, the stop falls into it.
    ChildProcess a(QM_EXECUTABLE, peerArguments("stopped", peer, 2400));
    ChildProcess b(QM_EXECUTABLE, peerArguments("running", peer, 2400));
    // Either game's log alone cannot tell whom the other one met: both are shown.
    ASSERT_TRUE(a.waitForErrors(" entered at x", 60)) << a.errors() << "--- the other game:\n" << b.errors();
    ASSERT_TRUE(b.waitForErrors(" entered at x", 60)) << b.errors() << "--- the other game:\n" << a.errors();
    a.kill(SIGSTOP);
    const auto stoppedAt = std::chrono::steady_clock::now();
    // B sees A gone (its match times out) while A is stopped, and A stays stopped well past
    // the 3 s that make a game away, however soon B noticed (under load A's last frames can
    // lag, so B may time out sooner after the stop).
    const bool bSawItGo = b.waitForErrors("disconnected", 30);
    std::this_thread::sleep_until(stoppedAt + std::chrono::seconds(6));
    a.kill(SIGCONT);
    EXPECT_TRUE(bSawItGo) << b.errors();
    EXPECT_EQ(a.wait(90), 0) << a.errors();
    EXPECT_EQ(b.wait(90), 0) << b.errors();
    EXPECT_NE(a.errors().find("the duel ends as away"), std::string::npos) << a.errors();
    EXPECT_EQ(duelLine(a.output())["code"], "22") << a.output() << a.errors();
    EXPECT_EQ(duelLine(a.output())["reward"], "0");
    const Booked stopped = booked(dataA);
    EXPECT_EQ(stopped.wins + stopped.draws + stopped.defeats, 0);
    // B's side: the opponent left early, nothing counted either.
    EXPECT_EQ(duelLine(b.output())["code"], "5") << b.output();
    const Booked running = booked(dataB);
    EXPECT_EQ(running.wins + running.draws + running.defeats, 0);
}

// Sends junk to 127.0.0.1:port from a port of its own, as fast as it can, until stopped or
// its bound is reached: datagrams of every size, and ones that look like the data channel's
// connection requests.
class Flood {
public:
    static constexpr uint64_t kMaxDatagrams = 40'000'000;
    static constexpr double kMaxSeconds = 100;

    explicit Flood(int port) : thread_([this, port] { run(port); }) {}
    ~Flood() {
        stop_ = true;
        thread_.join();
    }
    uint64_t sent() const { return sent_; }

private:
    void run(int port) {
        const int fd = socket(AF_INET, SOCK_DGRAM, 0);
        if (fd < 0) return;
        sockaddr_in to{};
        to.sin_family = AF_INET;
        to.sin_port = htons(uint16_t(port));
        to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        std::mt19937 random(11);
        std::vector<uint8_t> junk(1400);
        for (auto& b : junk) b = uint8_t(random());
        // A connection request as the data channel frames one: no peer yet (0xFFF), a sent time,
        // the connect command with its acknowledge flag.
        std::vector<uint8_t> request = {0x8F, 0xFF, 0x12, 0x34, 0x82, 0xFF, 0x00, 0x01};
        request.resize(48, 0);
        const auto start = std::chrono::steady_clock::now();
        for (uint64_t i = 0; !stop_ && i < kMaxDatagrams; ++i) {
            if ((i & 0xFFF) == 0 &&
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() > kMaxSeconds)
                break;
            const int kind = int(i % 3);
            const uint8_t* data = kind == 2 ? request.data() : junk.data();
            const size_t size = kind == 0 ? 1 + (i * 7) % 24 : kind == 1 ? 1 + (i * 131) % junk.size() : request.size();
            if (sendto(fd, data, size, 0, reinterpret_cast<const sockaddr*>(&to), sizeof to) > 0) ++sent_;
        }
        close(fd);
    }

    std::atomic<bool> stop_{false};
    std::atomic<uint64_t> sent_{0};
    std::thread thread_;
};

// The whole shooting duel of the two-player run, while a sender on loopback floods the listener's
// port from the moment both are in: it ends as the clean run does, on both sides (before, the
// flood cut the match and both ended with 5).
TEST_F(DuelFaultsRealtimeTest, ADuelUnderADatagramFloodEndsAsTheCleanRun) {
    const auto dataA = player("left"), dataB = player("right");
    const int port = test::freeLoopbackUdpPort();
    const std::string peer = "127.0.0.1:" + std::to_string(port);
    // 70 s: the 60 s from the entry, the end 0.4 s later, a late start.
    auto argsA = peerArguments("left", peer, 4200), argsB = peerArguments("right", peer, 4200);
    const std::string fixtures = std::string(QM_FIXTURE_DIR) + "/duel/";
    argsA.insert(argsA.end(), {"--seed", "2", "--input", fixtures + "peer-a.json"});
    argsB.insert(argsB.end(), {"--seed", "8", "--input", fixtures + "peer-b.json"});
    ChildProcess a(QM_EXECUTABLE, argsA);
    ChildProcess b(QM_EXECUTABLE, argsB);
    ASSERT_TRUE(a.waitForErrors(" entered at x", 60)) << a.errors();
    ASSERT_TRUE(b.waitForErrors(" entered at x", 60)) << b.errors();
    uint64_t sent = 0;
    {
        Flood flood(port);
        EXPECT_EQ(a.wait(120), 0) << a.errors();
        EXPECT_EQ(b.wait(120), 0) << b.errors();
        sent = flood.sent();
    }
    EXPECT_GT(sent, 100'000u);
    const std::string errors = a.errors() + b.errors();
    EXPECT_NE(errors.find("datagrams from others than the peer are dropped"), std::string::npos);
    auto duelA = duelLine(a.output()), duelB = duelLine(b.output());
    EXPECT_EQ(duelA["code"] + "/" + duelB["code"], "1/20") << a.output() << b.output();
    EXPECT_EQ(duelA["kills"] + "/" + duelB["kills"], "1/0");
    EXPECT_EQ(duelA["deaths"] + "/" + duelB["deaths"], "0/1");
}

// A player of another id at 127.0.0.1:port, on a thread of its own: it connects, says its hello,
// answers nothing, and stays until told to leave.
class Intruder {
public:
    explicit Intruder(int port) : thread_([this, port] { run(port); }) {}
    ~Intruder() {
        leave_ = true;
        thread_.join();
    }
    void leave() { leave_ = true; }
    bool gone() const { return gone_; }

private:
    void run(int port) {
        enet_initialize();
        ENetHost* host = enet_host_create(nullptr, 1, 2, 0, 0);
        ENetAddress address{};
        enet_address_set_host(&address, "127.0.0.1");
        address.port = uint16_t(port);
        ENetPeer* peer = host ? enet_host_connect(host, &address, 2, 0) : nullptr;
        bool leaving = false;
        const auto start = std::chrono::steady_clock::now();
        while (peer && !gone_ && std::chrono::steady_clock::now() - start < std::chrono::seconds(120)) {
            ENetEvent event;
            while (enet_host_service(host, &event, 20) > 0) {
                if (event.type == ENET_EVENT_TYPE_CONNECT) {
                    PeerHello hello;
                    hello.playerID = "G:999";
                    hello.alias = "Intruder";
                    const auto bytes = hello.encode();
                    enet_peer_send(peer, 0, enet_packet_create(bytes.data(), bytes.size(), ENET_PACKET_FLAG_RELIABLE));
                } else if (event.type == ENET_EVENT_TYPE_RECEIVE) {
                    enet_packet_destroy(event.packet);
                } else if (event.type == ENET_EVENT_TYPE_DISCONNECT) {
                    gone_ = true;
                }
            }
            if (leave_ && !leaving) {
                leaving = true;
                enet_peer_disconnect(peer, 0);
            }
        }
        if (host) enet_host_destroy(host);
        gone_ = true;
    }

    std::atomic<bool> leave_{false};
    std::atomic<bool> gone_{false};
    std::thread thread_;
};

// A lone game at --peer is taken by a hello of another id, which then leaves. Meanwhile the real
// peer is told that the game is in another match (not that it could not be reached, again each
// second); once the intruder is gone the game says so and waits again, and the two play.
TEST_F(DuelFaultsRealtimeTest, AfterAnIntruderLeftTheGameWaitsAgainAndTheRealPeerGetsIn) {
    // The host waits long for the intruder's start messages, so that it is the intruder's leaving
    // that frees the address here, however slowly the guest starts.
    player("host", ", \"peer.startWithinSeconds\": 600");
    player("guest");
    const int port = test::freeLoopbackUdpPort();
    const std::string peer = "127.0.0.1:" + std::to_string(port);
    ChildProcess a(QM_EXECUTABLE, peerArguments("host", peer, 6000));
    ASSERT_TRUE(a.waitForErrors("waiting for the peer on", 30)) << a.errors();
    {
        Intruder intruder(port);
        ASSERT_TRUE(a.waitForErrors("G:999 connected", 30)) << a.errors();
        ChildProcess b(QM_EXECUTABLE, peerArguments("guest", peer, 6000));
        EXPECT_TRUE(b.waitForErrors("the peer is in another match", 30)) << b.errors();
        EXPECT_EQ(b.errors().find("could not be reached"), std::string::npos) << b.errors();
        intruder.leave();
        EXPECT_TRUE(a.waitForErrors("Player was disconnected. Waiting again", 30)) << a.errors();
        EXPECT_TRUE(a.waitForErrors(" entered at x", 60)) << a.errors();
        EXPECT_TRUE(b.waitForErrors(" entered at x", 60)) << b.errors();
        b.kill(SIGTERM);
        EXPECT_EQ(b.wait(30), 0) << b.errors();
    }
    a.kill(SIGTERM);
    EXPECT_EQ(a.wait(30), 0) << a.errors();
}

// A hello and then silence, from a connection that stays: within a few seconds the game drops
// it, says so, and waits again with its panel up all the while; then the real peer gets in
// (before, the intruder held the game as long as its link lived, without a panel, and the real
// peer was told every 5 s that the game was in another match).
TEST_F(DuelFaultsRealtimeTest, AHelloFollowedBySilenceIsDroppedAndTheRealPeerGetsIn) {
    player("host");
    player("guest");
    const int port = test::freeLoopbackUdpPort();
    const std::string peer = "127.0.0.1:" + std::to_string(port);
    ChildProcess a(QM_EXECUTABLE, peerArguments("host", peer, 6000));
    ASSERT_TRUE(a.waitForErrors("waiting for the peer on", 30)) << a.errors();
    {
        Intruder intruder(port);
        ASSERT_TRUE(a.waitForErrors("G:999 connected", 30)) << a.errors();
        ASSERT_TRUE(a.waitForErrors("G:999 sent no start messages within 5 s of its hello; dropped", 30))
            << a.errors();
        EXPECT_TRUE(a.waitForErrors("The other player did not start the duel. Waiting again", 30)) << a.errors();
        ChildProcess b(QM_EXECUTABLE, peerArguments("guest", peer, 6000));
        EXPECT_TRUE(a.waitForErrors(" entered at x", 60)) << a.errors();
        EXPECT_TRUE(b.waitForErrors(" entered at x", 60)) << b.errors();
        EXPECT_TRUE(a.waitForErrors("the waiting panel goes", 30)) << a.errors();
        const std::string log = a.errors();
        const size_t dropped = log.find("; dropped"), panelGone = log.find("the waiting panel goes");
        EXPECT_GT(panelGone, dropped) << "the panel stays up until the real duel starts\n" << log;
        EXPECT_EQ(log.find("the peer is in another match"), std::string::npos) << log;
        EXPECT_EQ(b.errors().find("the peer is in another match"), std::string::npos) << b.errors();
        b.kill(SIGTERM);
        EXPECT_EQ(b.wait(30), 0) << b.errors();
    }
    a.kill(SIGTERM);
    EXPECT_EQ(a.wait(30), 0) << a.errors();
}

}  // namespace
}  // namespace qm
