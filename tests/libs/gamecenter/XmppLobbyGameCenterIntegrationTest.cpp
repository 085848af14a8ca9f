#include "libs/gamecenter/XmppLobbyGameCenter.h"

#include <enet/enet.h>
#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <cstdlib>
#include <map>
#include <memory>
#include <random>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "core/RunLoop.h"
#include "libs/chat/LarkChatStream.h"
#include "libs/chat/XmlElement.h"
#include "support/ChildProcess.h"
#include "support/OwnChatServer.h"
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

// A waiting-room occupant of the test's own on a lobby account: it sees who comes and goes with
// their real addresses, answers every proposal busy (so that the probes pair with each other),
// and proposes when told.
class RoomWatcher {
public:
    RoomWatcher(const std::string& host, const std::string& port, const std::string& ca, uint32_t group)
        : host_(host), room_("qm-match-" + std::to_string(group) + "@conference." + host), group_(group) {
        digits_ = "7";
        std::mt19937_64 random(std::random_device{}());
        while (digits_.size() < 18) digits_ += char('0' + random() % 10);
        LarkChatLogin login;
        login.host = host;
        login.port = std::stoi(port);
        login.caFile = ca;
        login.localPart = "gc." + digits_;
        login.password = "watcher-" + digits_;
        stream_.open(login, [this](LarkChatStreamEvent event, const std::string& detail) {
            if (event == LarkChatStreamEvent::Online) online_ = true;
            if (event == LarkChatStreamEvent::Stanza)
                if (auto stanza = XmlElement::parse(detail)) receive(*stanza);
        });
    }
    bool online() const { return online_; }
    bool inRoom() const { return inRoom_; }
    // Joins as the newest waiter (its "since" far ahead), making and opening the room if it is the first.
    void join() {
        stream_.sendElement("<presence to='" + room_ + "/" + digits_ +
                            "'><x xmlns='http://jabber.org/protocol/muc'><history maxstanzas='0'/></x>"
                            "<waiting xmlns='urn:quietmeridian:match' since='9999999999.000'/></presence>");
    }
    void propose(const std::string& to, const std::string& pairing) {
        send(to, "propose", pairing, " group='" + std::to_string(group_) + "'");
    }
    std::string busyReason;                    // said with every busy answer; empty: none
    std::map<std::string, std::string> seen;   // nick -> real address
    std::vector<std::string> left;             // nicks gone
    std::vector<std::pair<std::string, std::string>> answers;  // (from, kind + " " + pairing)

private:
    void send(const std::string& to, const std::string& kind, const std::string& pairing,
              const std::string& extra = "") {
        stream_.sendElement("<message to='" + to + "' type='normal'><match xmlns='urn:quietmeridian:match' kind='" +
                            kind + "' pairing='" + pairing + "'" + extra + "/></message>");
    }
    void receive(const XmlElement& stanza) {
        const std::string from = stanza.attribute("from").value_or("");
        if (stanza.name() == "presence" && from.rfind(room_ + "/", 0) == 0) {
            const std::string nick = from.substr(room_.size() + 1);
            const XmlElement* x = stanza.child("x", "http://jabber.org/protocol/muc#user");
            if (nick == digits_) {
                bool made = false;
                for (const XmlElement* status : x ? x->childrenNamed("status") : std::vector<const XmlElement*>{})
                    made = made || status->attribute("code").value_or("") == "201";
                if (made)
                    stream_.sendElement(
                        "<iq type='set' to='" + room_ + "' id='lc-watch-cfg'><query "
                        "xmlns='http://jabber.org/protocol/muc#owner'><x xmlns='jabber:x:data' type='submit'>"
                        "<field var='FORM_TYPE'><value>http://jabber.org/protocol/muc#roomconfig</value></field>"
                        "<field var='muc#roomconfig_whois'><value>anyone</value></field></x></query></iq>");
                inRoom_ = true;
                return;
            }
            if (stanza.attribute("type").value_or("") == "unavailable") {
                left.push_back(nick);
            } else if (const XmlElement* item = x ? x->child("item") : nullptr) {
                if (auto jid = item->attribute("jid")) seen[nick] = *jid;
            }
        } else if (stanza.name() == "message") {
            const XmlElement* body = stanza.child("match", "urn:quietmeridian:match");
            if (!body) return;
            const std::string kind = body->attribute("kind").value_or("");
            const std::string pairing = body->attribute("pairing").value_or("");
            answers.push_back({from, kind + " " + pairing});
            if (kind == "propose")
                send(from, "busy", pairing, busyReason.empty() ? "" : " reason='" + busyReason + "'");
        }
    }

    std::string host_, room_, digits_;
    uint32_t group_;
    bool online_ = false, inRoom_ = false;
    LarkChatStream stream_;
};

// Two probes pair while a third occupant of their room looks on; its proposal to one of them
// afterwards is answered busy at once (before, it went unanswered, and the proposer waited out
// its time-out before it tried anyone else).
TEST_F(MatchProbesIntegrationTest, APlayerWhoPairedAnswersALateProposalBusy) {
    SKIP_WITHOUT_SERVER();
    const uint32_t group = freshGroup();
    RoomWatcher watcher(host, port, ca, group);
    ASSERT_TRUE(RunLoop::main().runUntil([&] { return watcher.online(); }, 30));
    watcher.join();
    ASSERT_TRUE(RunLoop::main().runUntil([&] { return watcher.inRoom(); }, 30));
    // They stay signed in a while after their match, as a player in a duel does.
    std::vector<std::string> a = lobbyArguments(group, "probe-a"), b = lobbyArguments(group, "probe-b");
    a[a.size() - 3] = b[b.size() - 3] = "40";  // --hold
    ChildProcess first(QM_MATCH_PROBE, a);
    ChildProcess second(QM_MATCH_PROBE, b);
    ASSERT_TRUE(RunLoop::main().runUntil(
        [&] {
            return watcher.seen.size() == 2 && watcher.left.size() >= 2 &&
                   first.output().find("started") != std::string::npos &&
                   second.output().find("started") != std::string::npos;
        },
        40))
        << first.output() << first.errors() << "\n---\n" << second.output() << second.errors();
    const std::string paired = watcher.seen.begin()->second;
    watcher.propose(paired, "late0123456789ab");
    const bool answered = RunLoop::main().runUntil(
        [&] {
            for (const auto& [from, what] : watcher.answers)
                if (from == paired && what == "busy late0123456789ab") return true;
            return false;
        },
        20);
    EXPECT_TRUE(answered) << first.errors() << "\n---\n" << second.errors();
    first.kill(SIGTERM);
    second.kill(SIGTERM);
    first.wait(10);
    second.wait(10);
}

// An occupant busy only because it is proposing to someone else is asked again a moment later
// (before, one such answer took it out of the search for good: two players each proposing to a
// third at once answered each other busy and then both waited, side by side, to the time limit).
TEST_F(MatchProbesIntegrationTest, AnOccupantBusyProposingIsAskedAgain) {
    SKIP_WITHOUT_SERVER();
    const uint32_t group = freshGroup();
    RoomWatcher watcher(host, port, ca, group);
    watcher.busyReason = "proposing";
    ASSERT_TRUE(RunLoop::main().runUntil([&] { return watcher.online(); }, 30));
    watcher.join();
    ASSERT_TRUE(RunLoop::main().runUntil([&] { return watcher.inRoom(); }, 30));
    ChildProcess probe(QM_MATCH_PROBE, lobbyArguments(group, "probe-a", "40"));
    const auto proposals = [&] {
        return std::count_if(watcher.answers.begin(), watcher.answers.end(),
                             [](const auto& answer) { return answer.second.rfind("propose ", 0) == 0; });
    };
    EXPECT_TRUE(RunLoop::main().runUntil([&] { return proposals() >= 2; }, 30)) << probe.errors();
    probe.kill(SIGTERM);
    probe.wait(10);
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

using test::OwnChatServer;

// The server restarts while one player waits: its lobby connection comes back after a growing
// wait, its search (asked again as the find-match screen does) joins the room once more, and a
// player who comes after the restart is matched with it.
TEST_F(MatchProbesIntegrationTest, AfterTheServerRestartsTheLobbyReconnectsAndAPlayerArrivingLaterIsMatched) {
    OwnChatServer server(dir.path() / "server");
    if (!server.ok()) GTEST_SKIP() << "prosody could not be started (scripts/services)";
    port = std::to_string(server.port);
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
