// Two games against the servers `scripts/services play` starts on loopback, each with its own
// data folder and past the tutorial duels: they meet in their tier's waiting room of the local
// chat server, play one duel and agree on its result, which the local ranking settles.
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <string>
#include <vector>

#include "core/FileUtil.h"
#include "game/records/Chapter.h"
#include "game/records/RecordsManager.h"
#include "support/ChildProcess.h"
#include "support/LocalServices.h"
#include "support/MenuRunSupport.h"
#include "support/TestSupport.h"
#include "support/TwoPlayerRunSupport.h"

namespace qm {
namespace {

namespace fs = std::filesystem;
using test::ChildProcess;

TEST(LocalServicesDuelRunTest, TwoPlayersMeetThroughTheLocalServersAndAgreeOnTheDuelsResult) {
    test::TempDir dir;
    test::LoopbackNtpHosts ntpHosts;
    test::LocalServices services(dir.path());
    ASSERT_TRUE(services.started()) << services.errors();
    if (!services.hasChat()) GTEST_SKIP() << "no chat server here: " << services.errors();
    auto player = [&](const std::string& name) {
        const auto data = dir.path() / name;
        EXPECT_TRUE(test::writePreparedRecord(data, [&](RecordsManager& record) {
            for (int c = 1; c <= 3 && c < int(record.chapters().size()); ++c) record.chapters()[size_t(c)]->setIsUnlocked(true);
            record.setMultiplayer_wins(3);
            record.setMultiplayer_defeats(3);
        }));
        return data;
    };
    const auto dataA = player("alder"), dataB = player("birch");
    auto script = [&](const std::string& name, const std::string& steps) {
        const auto file = dir.path() / (name + ".json");
        EXPECT_TRUE(atomicWriteFile(file, steps));
        return file;
    };
    // By clicks from the title; A shoots, then resigns; B waits.
    const auto stepsA = script("a", R"([{"time": 6, "tap": "bt_twoPlayer"}, {"time": 9, "tap": "buttonFindMatch"},
        {"time": 22, "key": "fire"}, {"time": 25, "key": "pause"}, {"time": 25.5, "key": "resign"}])");
    const auto stepsB = script("b", R"([{"time": 6, "tap": "bt_twoPlayer"}, {"time": 9, "tap": "buttonFindMatch"},
        {"time": 23, "key": "fire"}])");
    // The servers' settings, then each player's own name over them.
    auto args = [&](const std::string& name, const fs::path& data, const fs::path& steps, const char* seed) {
        const auto own = dir.path() / (name + "-settings.json");
        EXPECT_TRUE(atomicWriteFile(own, "{\"player.alias\": \"" + name + "\"}"));
        return std::vector<std::string>{"--headless", "--data-dir", data.string(), "--settings", services.settingsFile(),
                                        "--settings", own.string(), "--seed", seed, "--input", steps.string()};
    };
    ChildProcess a(QM_EXECUTABLE, args("alder", dataA, stepsA, "2"));
    ChildProcess b(QM_EXECUTABLE, args("birch", dataB, stepsB, "8"));
    // Settled when both records hold the duel (B's win, A's defeat).
    bool settled = false;
    for (int i = 0; i < 160 && !settled; ++i) {
        a.waitForErrors("\n\n\n", 0.25);
        b.waitForErrors("\n\n\n", 0.25);
        int wins = 0, defeats = 0;
        test::readStoredRecord(dataA, [&](const RecordsManager& r) { defeats = r.multiplayer_defeats(); });
        test::readStoredRecord(dataB, [&](const RecordsManager& r) { wins = r.multiplayer_wins(); });
        settled = defeats == 4 && wins == 4;
    }
    EXPECT_TRUE(settled) << a.errors() << "\n----\n" << b.errors();
    a.kill(SIGTERM);
    b.kill(SIGTERM);
    EXPECT_EQ(a.wait(30), 0) << a.errors();
    EXPECT_EQ(b.wait(30), 0) << b.errors();
    test::expectResignedDuelBetween(a.output(), "alder", b.output(), "birch");
}

}  // namespace
}  // namespace qm
