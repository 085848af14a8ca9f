#include "libs/gamecenter/XmppLobbyGameCenter.h"

#include <enet/enet.h>
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <cstdlib>
#include <map>
#include <memory>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "support/ChildProcess.h"
#include "support/RequiredServices.h"
#include "support/TestSupport.h"

namespace qm {
namespace {

using test::ChildProcess;

// The fields of the probe's "received ..." line.
std::map<std::string, std::string> receivedLine(const std::string& output) {
    std::map<std::string, std::string> fields;
    std::smatch m;
    if (!std::regex_search(output, m, std::regex(R"(received ([^\n]*))"))) return fields;
    std::istringstream words(m[1].str());
    std::string word;
    while (words >> word) {
        size_t eq = word.find('=');
        if (eq != std::string::npos) fields[word.substr(0, eq)] = word.substr(eq + 1);
    }
    return fields;
}

std::string idOf(const std::string& output) {
    std::smatch m;
    return std::regex_search(output, m, std::regex(R"(login id=(G:\d+))")) ? m[1].str() : "";
}

// Two probes met: each names the other, and everything sent arrived whole and in order.
void expectPaired(ChildProcess& a, ChildProcess& b, int packets) {
    ASSERT_TRUE(ChildProcess::waitForAll({&a, &b}, "received ", 40)) << a.output() << a.errors() << "\n---\n"
                                                                      << b.output() << b.errors();
    EXPECT_NE(a.output().find("started opponent=" + idOf(b.output()) + " alias=probe-b"), std::string::npos)
        << a.output();
    EXPECT_NE(b.output().find("started opponent=" + idOf(a.output()) + " alias=probe-a"), std::string::npos)
        << b.output();
    for (ChildProcess* p : {&a, &b}) {
        auto received = receivedLine(p->output());
        EXPECT_EQ(received["reliable"], std::to_string(packets)) << p->output();
        EXPECT_EQ(received["inorder"], "1");
        EXPECT_EQ(received["duplicates"], "0");
        EXPECT_LE(std::stoi(received["unreliable"]), packets);
    }
}

class MatchProbesIntegrationTest : public ::testing::Test {
protected:
    // `wait`: how long the probe searches, counted from its start (its sign-in included, slow on a busy
    // machine); a probe meant to meet another ends as soon as it has, so its bound costs nothing.
    std::vector<std::string> lobbyArguments(uint32_t group, const std::string& alias, const char* wait = "30") {
        return {"--group", std::to_string(group), "--xmpp-port", port, "--ca",   ca,    "--host",     host,
                "--alias", alias,                 "--wait",      wait, "--hold", "1.5", "--data-dir", dir.path().string()};
    }
    bool haveServer() {
        const char* p = std::getenv("QM_TEST_XMPP_PORT");
        const char* c = std::getenv("QM_TEST_XMPP_CA_FILE");
        const char* h = std::getenv("QM_TEST_XMPP_HOST");
        if (!p || !c) return false;
        port = p;
        ca = c;
        host = h ? h : "localhost";
        return true;
    }
    // Each test its own groups: rooms of an earlier run on the same server stay apart.
    static uint32_t freshGroup() {
        static uint32_t base = uint32_t(std::chrono::system_clock::now().time_since_epoch().count() % 100000) * 10;
        return ++base;
    }

    std::string port, ca, host;
    test::TempDir dir;
};

#define SKIP_WITHOUT_SERVER() \
    if (!haveServer()) return test::missingChatServer()

TEST_F(MatchProbesIntegrationTest, TwoInAGroupPairAndOneInAnotherStaysAlone) {
    SKIP_WITHOUT_SERVER();
    const uint32_t seven = freshGroup(), eight = freshGroup();
    ChildProcess a(QM_MATCH_PROBE, lobbyArguments(seven, "probe-a"));
    ChildProcess b(QM_MATCH_PROBE, lobbyArguments(seven, "probe-b"));
    ChildProcess lonely(QM_MATCH_PROBE, lobbyArguments(eight, "probe-c", "12"));
    expectPaired(a, b, 200);
    EXPECT_EQ(a.wait(10), 0) << a.errors();
    EXPECT_EQ(b.wait(10), 0) << b.errors();
    EXPECT_EQ(lonely.wait(20), 0) << lonely.errors();
    EXPECT_NE(lonely.output().find("alone"), std::string::npos) << lonely.output();
    EXPECT_EQ(lonely.output().find("started"), std::string::npos);
}

TEST_F(MatchProbesIntegrationTest, OfThreeInAGroupTwoPair) {
    SKIP_WITHOUT_SERVER();
    const uint32_t group = freshGroup();
    std::vector<std::unique_ptr<ChildProcess>> probes;
    // The one left over searches to its bound: long enough for the other two to meet on a busy machine.
    for (const char* alias : {"probe-a", "probe-b", "probe-c"})
        probes.push_back(std::make_unique<ChildProcess>(QM_MATCH_PROBE, lobbyArguments(group, alias, "20")));
    int paired = 0, alone = 0;
    for (auto& p : probes) {
        p->wait(40);
        if (p->output().find("received reliable=200 inorder=1") != std::string::npos) ++paired;
        if (p->output().find("alone") != std::string::npos) ++alone;
    }
    EXPECT_EQ(paired, 2) << probes[0]->output() << probes[1]->output() << probes[2]->output();
    EXPECT_EQ(alone, 1);
}

TEST_F(MatchProbesIntegrationTest, KillingOneTellsTheOtherThePlayerWasDisconnected) {
    SKIP_WITHOUT_SERVER();
    const uint32_t group = freshGroup();
    std::vector<std::string> holding = lobbyArguments(group, "probe-a");
    holding[holding.size() - 3] = "30";  // --hold
    ChildProcess a(QM_MATCH_PROBE, holding);
    ChildProcess b(QM_MATCH_PROBE, lobbyArguments(group, "probe-b"));
    ASSERT_TRUE(ChildProcess::waitForAll({&a, &b}, "received ", 40)) << a.output() << b.output() << b.errors();
    b.kill(SIGKILL);
    ASSERT_TRUE(a.waitForOutput("ended", 20)) << a.output() << a.errors();
    EXPECT_NE(a.output().find("error domain=Player was disconnected code=0"), std::string::npos) << a.output();
    a.wait(5);
}

TEST_F(MatchProbesIntegrationTest, AForgedHelloIsRefusedAndThePairStillMeets) {
    SKIP_WITHOUT_SERVER();
    const uint32_t group = freshGroup();
    ChildProcess a(QM_MATCH_PROBE, lobbyArguments(group, "probe-a"));
    ASSERT_TRUE(a.waitForOutput("login id=", 20)) << a.errors();
    // A is in the room first, so it accepts B and opens its data channel.
    ASSERT_TRUE(a.waitForErrors("in the waiting room", 20)) << a.errors();
    ChildProcess b(QM_MATCH_PROBE, lobbyArguments(group, "probe-b"));
    ASSERT_TRUE(a.waitForErrors("; waiting on ", 30)) << a.errors() << "\n---\n" << b.errors();
    std::smatch m;
    const std::string told = a.errors();
    ASSERT_TRUE(std::regex_search(told, m, std::regex(R"(waiting on [\d.]+:(\d+))"))) << told;
    const uint16_t channel = uint16_t(std::stoi(m[1].str()));

    // Whoever says the hello without the pairing's secret is turned away.
    ASSERT_EQ(enet_initialize(), 0);
    ENetHost* forger = enet_host_create(nullptr, 1, 3, 0, 0);
    ENetAddress address{};
    enet_address_set_host(&address, "127.0.0.1");
    address.port = channel;
    ENetPeer* peer = enet_host_connect(forger, &address, 3, 0);
    const std::vector<uint8_t> hello{'Q', 'M', 'H', 'I', 1, 0, 4, 'G', ':', '9', '9', 0, 0, 0, 0, 0, 0, 0, 0,
                                     0,   0,   0,   0,   0, 0, 0, 0};
    bool said = false;
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::chrono::steady_clock::now() < giveUp) {
        ENetEvent event;
        while (enet_host_service(forger, &event, 10) > 0) {
            if (event.type == ENET_EVENT_TYPE_CONNECT && !said) {
                enet_peer_send(peer, 0, enet_packet_create(hello.data(), hello.size(), ENET_PACKET_FLAG_RELIABLE));
                said = true;
            }
            if (event.type == ENET_EVENT_TYPE_RECEIVE) enet_packet_destroy(event.packet);
        }
        if (said && a.errors().find("dropped") != std::string::npos) break;
    }
    enet_host_destroy(forger);
    EXPECT_NE(a.errors().find("dropped"), std::string::npos) << a.errors();
    expectPaired(a, b, 200);
}

TEST_F(MatchProbesIntegrationTest, WithoutALobbyServerSearchesFailAtOnce) {
    ChildProcess a(QM_MATCH_PROBE, {"--group", "7", "--wait", "10", "--data-dir", dir.path().string()});
    EXPECT_EQ(a.wait(10), 1);
    EXPECT_NE(a.output().find("login id=G:"), std::string::npos) << a.output();
    EXPECT_NE(a.output().find("error domain=No lobby server configured code=15"), std::string::npos) << a.output();
}

TEST_F(MatchProbesIntegrationTest, AnUnreachableLobbyFailsTheSignIn) {
    ChildProcess a(QM_MATCH_PROBE, {"--group", "7", "--xmpp-port", "1", "--ca", "/nonexistent", "--wait", "4",
                                    "--data-dir", dir.path().string()});
    a.wait(15);
    EXPECT_EQ(a.output().find("login"), std::string::npos) << a.output();
    EXPECT_NE(a.errors().find("cannot sign in to the lobby"), std::string::npos) << a.errors();
}

// A chat server of the test's own, in its own folder, that the test may restart.
class OwnChatServer {
public:
    explicit OwnChatServer(const std::filesystem::path& folder) : folder_(folder) {
        const std::string out = run("start");
        std::smatch m;
        if (std::regex_search(out, m, std::regex(R"(QM_TEST_XMPP_PORT=(\d+))"))) port = m[1].str();
        if (std::regex_search(out, m, std::regex(R"(QM_TEST_XMPP_CA_FILE=(\S+))"))) ca = m[1].str();
    }
    ~OwnChatServer() { run("stop"); }
    bool ok() const { return !port.empty() && !ca.empty(); }
    bool restart() { return std::system(command("restart").c_str()) == 0; }

    std::string port, ca;

private:
    std::string command(const char* what) const {
        return "'" + std::string(QM_FIXTURE_DIR) + "/../../scripts/services' " + what + " '" + folder_.string() +
               "' 2>/dev/null";
    }
    std::string run(const char* what) const {
        std::string out;
        if (FILE* pipe = popen(command(what).c_str(), "r")) {
            char buffer[512];
            while (size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) out.append(buffer, n);
            pclose(pipe);
        }
        return out;
    }
    std::filesystem::path folder_;
};

// The server restarts while one player waits: its lobby connection comes back after a growing
// wait, its search (asked again as the find-match screen does) joins the room once more, and a
// player who comes after the restart is matched with it.
TEST_F(MatchProbesIntegrationTest, AfterTheServerRestartsTheLobbyReconnectsAndAPlayerArrivingLaterIsMatched) {
    OwnChatServer server(dir.path() / "server");
    if (!server.ok()) GTEST_SKIP() << "prosody could not be started (scripts/services)";
    port = server.port;
    ca = server.ca;
    host = "localhost";
    const uint32_t group = freshGroup();
    std::vector<std::string> waiting = lobbyArguments(group, "probe-a");
    waiting[waiting.size() - 5] = "90";  // --wait
    waiting.insert(waiting.end(), {"--retry", "2"});
    ChildProcess a(QM_MATCH_PROBE, waiting);
    ASSERT_TRUE(a.waitForOutput("login id=", 30)) << a.errors();
    ASSERT_TRUE(server.restart());
    ASSERT_TRUE(a.waitForErrors("the lobby connection was lost", 30)) << a.errors();
    EXPECT_TRUE(a.waitForErrors("reconnecting to the lobby in 1 s", 10)) << a.errors();
    ASSERT_TRUE(a.waitForErrors("back in the lobby", 60)) << a.errors();
    std::vector<std::string> later = lobbyArguments(group, "probe-b");
    later[later.size() - 5] = "40";
    ChildProcess b(QM_MATCH_PROBE, later);
    expectPaired(a, b, 200);
}

TEST_F(MatchProbesIntegrationTest, TheSameOverADirectPeer) {
    ASSERT_EQ(enet_initialize(), 0);
    const int port = test::freeLoopbackUdpPort();
    ASSERT_NE(port, 0);
    const std::string peer = "127.0.0.1:" + std::to_string(port);

    auto args = [&](const char* alias, const char* hold) {
        return std::vector<std::string>{"--peer", peer, "--alias", alias, "--wait", "20", "--hold", hold,
                                        "--data-dir", dir.path().string()};
    };
    ChildProcess a(QM_MATCH_PROBE, args("probe-a", "30"));
    ChildProcess b(QM_MATCH_PROBE, args("probe-b", "30"));
    expectPaired(a, b, 200);

    // A third instance on the same address is turned away.
    ChildProcess c(QM_MATCH_PROBE, args("probe-c", "1"));
    c.waitForOutput("started", 3);
    EXPECT_EQ(c.output().find("started"), std::string::npos) << c.output();
    c.kill(SIGKILL);
    c.wait(2);

    // A forged hello of another protocol version is refused by whichever listens.
    ENetHost* forger = enet_host_create(nullptr, 1, 3, 0, 0);
    ENetAddress address{};
    enet_address_set_host(&address, "127.0.0.1");
    address.port = uint16_t(port);
    ENetPeer* forged = enet_host_connect(forger, &address, 3, 0);
    const std::vector<uint8_t> hello{'Q', 'M', 'H', 'I', 9, 0, 3, 'G', ':', '5', 0};
    bool said = false;
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::chrono::steady_clock::now() < giveUp) {
        ENetEvent event;
        while (enet_host_service(forger, &event, 10) > 0) {
            if (event.type == ENET_EVENT_TYPE_CONNECT && !said) {
                enet_peer_send(forged, 0, enet_packet_create(hello.data(), hello.size(), ENET_PACKET_FLAG_RELIABLE));
                said = true;
            }
            if (event.type == ENET_EVENT_TYPE_RECEIVE) enet_packet_destroy(event.packet);
        }
        if (said && (a.errors() + b.errors()).find("dropped") != std::string::npos) break;
    }
    enet_host_destroy(forger);
    EXPECT_NE((a.errors() + b.errors()).find("dropped"), std::string::npos);

    b.kill(SIGKILL);
    ASSERT_TRUE(a.waitForOutput("ended", 20)) << a.output() << a.errors();
    EXPECT_NE(a.output().find("error domain=Player was disconnected code=0"), std::string::npos) << a.output();
}

}  // namespace
}  // namespace qm
