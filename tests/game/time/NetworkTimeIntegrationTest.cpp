/*
 * Runs the network time code over real UDP sockets on loopback. Each test starts scripted
 * responders on their own 127.0.0.x addresses, names them in the settings and then queries either
 * a server pool directly or the whole sync, which publishes its result through the main run loop.
 * The device clock is virtual, so offsets can be compared exactly. The last test replaces it with
 * the real clock and queries a real chronyd process. The order matters: hosts must be set before a
 * pool is built or a sync starts.
 */
#include "game/time/NetworkTime.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <thread>

#include "core/Clock.h"
#include "core/RunLoop.h"
#include "core/Settings.h"
#include "game/screens/map/WorldViewController.h"
#include "game/shop/WeaponUpgradeParameters.h"
#include "game/time/NtpServerPool.h"
#include "platform/UdpSocket.h"
#include "support/RequiredServices.h"
#include "support/SntpResponder.h"
#include "support/TestSupport.h"

namespace qm {
namespace {

constexpr double kDeviceTime = 1767225600.0;  // the virtual device clock, 2026-01-01T00:00:00Z
constexpr int64_t kHourMs = 3600000;

class NetworkTimeTest : public ::testing::Test {
protected:
    void SetUp() override {
        device = std::make_shared<VirtualClock>(kDeviceTime);
        Clock::setShared(device);
        // The main loop runs on the same virtual clock, and work posted to it waits until a test
        // runs the loop.
        RunLoop::resetMain(device);
        NetworkTime::reset();
        Settings::reset();
        // A free port for every responder of the test, on whichever loopback address it sits.
        UdpSocket probe;
        // Binding to port 0 lets the system choose a free port. The probe goes out of scope when
        // SetUp ends, before any responder binds that number.
        ASSERT_TRUE(probe.open() && probe.bind("127.0.0.1", 0));
        port = probe.localPort();
        Settings::shared().set("ntp.port", Value(int(port)));
        // A short limit keeps the tests with silent servers quick.
        Settings::shared().set("ntp.timeoutMs", Value(200));
    }

    void TearDown() override {
        NetworkTime::reset();
        Settings::reset();
        RunLoop::resetMain();
        Clock::setShared(nullptr);
    }

    // Replaces the whole host list; an empty one leaves no server to ask.
    void useHosts(std::vector<std::string> hosts) {
        Value list = Value::array();
        for (auto& host : hosts) list.push(Value(host));
        Settings::shared().set("ntp.hosts", list);
    }

    // Builds a pool from the values NetworkTime reads out of the settings, so a test queries with
    // the same hosts, port and timeout as a sync. A pool built earlier does not see a later
    // useHosts call.
    NtpServerPool pool() {
        NtpServerPool p(NetworkTime::hosts(), NetworkTime::timeoutInMs());
        p.setPort(NetworkTime::port());
        return p;
    }

    std::shared_ptr<VirtualClock> device;
    uint16_t port = 0;
};

TEST_F(NetworkTimeTest, ServerAnHourAheadGivesAnOffsetOfAnHour) {
    test::SntpResponder server("127.0.0.2", port, test::SntpResponder::Behaviour::Correct);
    ASSERT_TRUE(server.ok());
    useHosts({"127.0.0.2"});
    NtpServerPool p = pool();
    ASSERT_TRUE(p.requestTimeFromPool());
    EXPECT_EQ(p.clockOffsetInMs(), kHourMs);
    // The device time plus the offset: 1767225600000 + 3600000 = 1767229200000 ms.
    EXPECT_EQ(p.ntpTimeInMs(), uint64_t(kDeviceTime * 1000) + kHourMs);
    // The same moment in seconds, counted from the reference date instead of 1970.
    EXPECT_DOUBLE_EQ(p.ntpTime().sinceReferenceDate, kDeviceTime + 3600 - kReferenceDateOffset);
    EXPECT_EQ(p.answeredAddress(), "127.0.0.2");

    NtpClient::Packet request = server.lastRequest();
    // The request is 48 bytes long: a header byte, zeros up to byte 39, and the client's send time
    // in the last eight.
    EXPECT_EQ(request[0], 0x1B);
    for (size_t i = 1; i < 40; ++i) EXPECT_EQ(request[i], 0) << i;
    uint8_t sent[8];
    // The clock is virtual and stands still, so the timestamp in the packet can be rebuilt here.
    NtpClient::writeTimestamp(sent, int64_t(kDeviceTime * 1000), 0);
    EXPECT_EQ(std::memcmp(request.data() + 40, sent, 7), 0);  // the eighth byte is random
}

TEST_F(NetworkTimeTest, BadOrMissingAnswersMoveOnToTheNextAddress) {
    using B = test::SntpResponder::Behaviour;
    struct Case {
        const char* name;
        B behaviour;
    };
    // Each entry is a way for the first server to fail, from no answer at all to one that arrives
    // but must be rejected.
    const Case cases[] = {
        {"silent", B::Silent},
        {"late", B::Late},
        {"wrong originate", B::WrongOriginate},
        {"truncated", B::Truncated},
        {"client mode", B::ServerMode3},
        {"answers from another port", B::FromAnotherPort},
    };
    for (const Case& c : cases) {
        test::SntpResponder bad("127.0.0.3", port, c.behaviour);
        // This server runs 2.5 seconds behind, not the usual hour ahead, so an offset of -2500 can
        // only have come from it.
        test::SntpResponder good("127.0.0.4", port, B::Correct, -2500);
        ASSERT_TRUE(bad.ok() && good.ok()) << c.name;
        useHosts({"127.0.0.3", "127.0.0.4"});
        NtpServerPool p = pool();
        ASSERT_TRUE(p.requestTimeFromPool()) << c.name;
        EXPECT_EQ(p.answeredAddress(), "127.0.0.4") << c.name;
        EXPECT_EQ(p.clockOffsetInMs(), -2500) << c.name;
        // The bad server was asked, and only once: a failure moves on to the next address without
        // a retry.
        EXPECT_EQ(bad.requests(), 1) << c.name;
    }
}

TEST_F(NetworkTimeTest, HostThatDoesNotResolveIsSkipped) {
    test::SntpResponder server("127.0.0.5", port, test::SntpResponder::Behaviour::Correct);
    // The .invalid domain is reserved and never resolves, so this name fails on any network.
    useHosts({"nonexistent.invalid", "127.0.0.5"});
    NtpServerPool p = pool();
    ASSERT_TRUE(p.requestTimeFromPool());
    EXPECT_EQ(p.answeredAddress(), "127.0.0.5");
}

TEST_F(NetworkTimeTest, NoServerAnswersNo) {
    test::SntpResponder silent("127.0.0.6", port, test::SntpResponder::Behaviour::Silent);
    // The lists cover three ways to get nothing: no hosts, a name that does not resolve, and a
    // server that stays silent until the timeout.
    for (std::vector<std::string> hosts : {std::vector<std::string>{}, {"nonexistent.invalid"}, {"127.0.0.6"}}) {
        useHosts(hosts);
        NtpServerPool p = pool();
        EXPECT_FALSE(p.requestTimeFromPool());
        // A failed query leaves the offset at 0.
        EXPECT_EQ(p.clockOffsetInMs(), 0);
    }
}

TEST_F(NetworkTimeTest, SyncPublishesBothHoldersTogetherOnTheMainThread) {
    test::SntpResponder server("127.0.0.7", port, test::SntpResponder::Behaviour::Correct);
    useHosts({"127.0.0.7"});
    ASSERT_TRUE(NetworkTime::syncBlock());  // as the background queue runs it
    // Nothing is visible until the main loop runs the publication.
    EXPECT_FALSE(WorldViewController::getNtpOffset_retrieved());
    EXPECT_FALSE(WeaponUpgradeParameters::getNtpOffset_retrieved());
    EXPECT_EQ(WorldViewController::getNtpOffset(), 0);
    // Runs the posted publication, which sets both holders in one go, so neither is ever seen
    // updated without the other.
    RunLoop::main().runPending();
    EXPECT_TRUE(WorldViewController::getNtpOffset_retrieved());
    EXPECT_TRUE(WeaponUpgradeParameters::getNtpOffset_retrieved());
    // The holders keep seconds while the pool reports milliseconds: 3600000 / 1000 = 3600.
    EXPECT_DOUBLE_EQ(WorldViewController::getNtpOffset(), 3600.0);
    EXPECT_DOUBLE_EQ(WeaponUpgradeParameters::getNtpOffset(), 3600.0);
}

TEST_F(NetworkTimeTest, SyncTimeRunsInTheBackgroundAndAFailureClearsOnlyTheFlags) {
    test::SntpResponder server("127.0.0.8", port, test::SntpResponder::Behaviour::Correct);
    useHosts({"127.0.0.8"});
    NetworkTime::syncTime();
    // The sync is counted as soon as syncTime returns, so waiting for zero cannot succeed before
    // it has begun.
    EXPECT_EQ(NetworkTime::runningSyncs(), 1u);
    // The publication needs the main loop, so the test runs it instead of sleeping. The checks
    // below rely on the result being published by the time the count is back to zero.
    ASSERT_TRUE(RunLoop::main().runUntil([] { return NetworkTime::runningSyncs() == 0; }, 10));
    EXPECT_TRUE(WorldViewController::getNtpOffset_retrieved());
    EXPECT_DOUBLE_EQ(WeaponUpgradeParameters::getNtpOffset(), 3600.0);

    // With no hosts the second sync fails without any network wait.
    useHosts({});
    NetworkTime::syncTime();
    ASSERT_TRUE(RunLoop::main().runUntil([] { return NetworkTime::runningSyncs() == 0; }, 10));
    EXPECT_FALSE(WorldViewController::getNtpOffset_retrieved());
    EXPECT_FALSE(WeaponUpgradeParameters::getNtpOffset_retrieved());
    EXPECT_DOUBLE_EQ(WorldViewController::getNtpOffset(), 3600.0);  // the last good value stays
}

TEST_F(NetworkTimeTest, TwoSyncsMayRunAtOnce) {
    test::SntpResponder server("127.0.0.9", port, test::SntpResponder::Behaviour::Correct);
    useHosts({"127.0.0.9"});
    NetworkTime::syncTime();
    NetworkTime::syncTime();
    ASSERT_TRUE(RunLoop::main().runUntil([] { return NetworkTime::runningSyncs() == 0; }, 10));
    // Two questions at the server show that the second sync was neither dropped nor merged with
    // the first.
    EXPECT_EQ(server.requests(), 2);
    EXPECT_TRUE(WeaponUpgradeParameters::getNtpOffset_retrieved());
}

// At the game's end a query gives up at once: no server is asked, even one that
// answers, a silent one is not waited for, and no new query starts.
TEST_F(NetworkTimeTest, AStoppedQueryAsksNoServerAndStartsNoNewOne) {
    test::SntpResponder server("127.0.0.10", port, test::SntpResponder::Behaviour::Correct);
    useHosts({"127.0.0.10"});
    NtpServerPool p = pool();
    // This check says stop from the start, and both the pool query and the request to a single
    // address must obey it.
    p.setStopCheck([] { return true; });
    EXPECT_FALSE(p.requestTimeFromPool());
    EXPECT_FALSE(p.requestTimeAndTimeout("127.0.0.10", 200));

    NetworkTime::stop();
    // After the stop both ways in are refused: the direct call returns false, and the background
    // call leaves the running count at 0.
    EXPECT_FALSE(NetworkTime::syncBlock());
    NetworkTime::syncTime();
    EXPECT_EQ(NetworkTime::runningSyncs(), 0u);
    // Covers every call above: not one packet reached the server, although it would have answered.
    EXPECT_EQ(server.requests(), 0);
}

// A stop that comes once the server has the question gives nothing either, however soon its answer is in.
TEST_F(NetworkTimeTest, AStopThatComesWhileTheAnswerIsOnItsWayWinsOverIt) {
    test::SntpResponder server("127.0.0.12", port, test::SntpResponder::Behaviour::Correct);
    useHosts({"127.0.0.12"});
    NtpServerPool p = pool();
    // Turns true only once the responder has counted the question, which places the stop between
    // sending and accepting the answer.
    p.setStopCheck([&server] { return server.requests() > 0; });
    EXPECT_FALSE(p.requestTimeFromPool());
    EXPECT_EQ(server.requests(), 1);
}

TEST_F(NetworkTimeTest, AnAbandonedLookupGivesNothingAndOneLeftAloneStillAnswers) {
    EXPECT_FALSE(UdpSocket::resolve("127.0.0.11", [] { return true; }));
    // A stop that comes after the lookup began, however quick the answer (a dotted address is
    // in at once), still gives nothing: the stop is asked before each look at the answer.
    for (int stopFrom : {1, 2}) {
        SCOPED_TRACE(stopFrom);
        int asked = 0;
        // With stopFrom at 1 the first check already stops the lookup; at 2 the first lets it go
        // on and the second stops it. The count below shows that nothing is asked again after a
        // yes.
        EXPECT_FALSE(UdpSocket::resolve("127.0.0.11", [&] { return ++asked >= stopFrom; }));
        EXPECT_EQ(asked, stopFrom);
    }
    auto addresses = UdpSocket::resolve("127.0.0.11", [] { return false; });
    ASSERT_TRUE(addresses);
    EXPECT_EQ(UdpSocket::addressText(addresses->front()), "127.0.0.11");
}

// Runs chronyd as a child process for as long as the object lives. Its configuration, log, pid and
// drift files all sit in a temporary directory, which is removed only after the destructor has
// ended the process.
class ChronyServer {
public:
    static constexpr const char* kBinary = "/usr/sbin/chronyd";

    explicit ChronyServer(uint16_t port) {
        std::ofstream conf(dir_ / "chrony.conf");
        // "local stratum 8" lets chronyd serve its own clock without an upstream source, and
        // "cmdport 0" turns off its command port, so only the time port is opened.
        conf << "port " << port << "\nbindaddress 127.0.0.1\ncmdport 0\nlocal stratum 8\nallow 127.0.0.1\n"
             << "pidfile " << (dir_ / "chronyd.pid").string() << "\ndriftfile " << (dir_ / "drift").string() << "\n";
        // The text must be on disk before the fork, since the child reads this file as soon as it
        // starts.
        conf.close();
        // Both strings are built before the fork, so the child needs only their pointers.
        std::string confPath = (dir_ / "chrony.conf").string(), logPath = (dir_ / "chronyd.log").string();
        pid_ = fork();
        if (pid_ == 0) {
            // With -d chronyd logs to stderr, which is sent to the log file here.
            FILE* log = std::freopen(logPath.c_str(), "w", stderr);
            (void)log;
            // -x: never touch the system clock; -d: stay in the foreground.
            if (geteuid() == 0)
                execl(kBinary, kBinary, "-d", "-x", "-u", "root", "-f", confPath.c_str(), static_cast<char*>(nullptr));
            else
                execl(kBinary, kBinary, "-d", "-x", "-U", "-f", confPath.c_str(), static_cast<char*>(nullptr));
            // Reached only when execl fails. _exit ends the child without running the exit
            // handlers or flushing the buffers it copied from the test process.
            _exit(127);
        }
    }
    ~ChronyServer() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            // Waits until the process is gone, which leaves no zombie and nothing still using the
            // directory.
            waitpid(pid_, nullptr, 0);
        }
    }
    // Tells only that the fork worked; a chronyd that fails to start shows up later as a server
    // that never answers.
    bool started() const { return pid_ > 0; }

private:
    test::TempDir dir_;
    pid_t pid_ = -1;
};

TEST_F(NetworkTimeTest, RealTimeServerOnLoopbackAnswers) {
    if (access(ChronyServer::kBinary, X_OK) != 0)
        return test::missingService("chrony is not installed (/usr/sbin/chronyd)");
    Clock::setShared(nullptr);  // the real device clock, the one chronyd serves too
    ChronyServer chrony(port);
    ASSERT_TRUE(chrony.started());
    useHosts({"localhost"});
    // Asks until chronyd has opened its port (a closed one refuses at once), ten seconds at most.
    std::optional<NtpServerPool> answered;
    // The deadline uses the steady clock, which a change of the system time cannot shorten or
    // stretch.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!answered && std::chrono::steady_clock::now() < deadline) {
        // Each try gets a fresh pool, and the one that succeeds is kept for the checks below.
        NtpServerPool p = pool();
        if (p.requestTimeFromPool())
            answered = std::move(p);
        else
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    ASSERT_TRUE(answered) << "chronyd did not answer";
    EXPECT_EQ(answered->answeredAddress(), "127.0.0.1");
    // Both ends read the same system clock, so the true offset is near zero; a full second leaves
    // room for a slow machine.
    EXPECT_LT(std::llabs(answered->clockOffsetInMs()), 1000);  // the same clock on both ends
}

}  // namespace
}  // namespace qm
