// Two real games over --peer on loopback, one of them meeting a fault: stopped mid-duel.
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <string>
#include <vector>

#include "core/FileUtil.h"
#include "core/Paths.h"
#include "game/records/RecordsManager.h"
#include "support/ChildProcess.h"
#include "support/TestSupport.h"
#include "support/TwoPlayerRunSupport.h"

namespace qm {
namespace {

using test::ChildProcess;
using test::duelLine;

class DuelFaultsRealtimeTest : public ::testing::Test {
protected:
    std::filesystem::path player(const std::string& name) {
        EXPECT_TRUE(atomicWriteFile(dir.path() / (name + ".json"), "{\"player.alias\": \"" + name + "\"}"));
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
    ASSERT_TRUE(a.waitForErrors(" entered at x", 60)) << a.errors();
    ASSERT_TRUE(b.waitForErrors(" entered at x", 60)) << b.errors();
    a.kill(SIGSTOP);
    // B sees A gone (its match times out) while A is stopped.
    const bool bSawItGo = b.waitForErrors("disconnected", 30);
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

}  // namespace
}  // namespace qm
