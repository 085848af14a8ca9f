// The player's record outlives the game: what one run wins, the next run finds.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/GameRun.h"
#include "support/TestSupport.h"

namespace qm {
namespace {

using test::GameRun;
using test::runGame;
using test::TempDir;

// The "result ..." line of a run, or nothing.
std::string resultText(const std::string& output) {
    size_t start = output.rfind("result state=");
    if (start == std::string::npos) return {};
    return output.substr(start, output.find('\n', start) - start);
}

TEST(RecordKeptTest, AMissionWonInOneRunIsStillBeatenInTheNext) {
    TempDir dir;
    // The first mission won the way a player wins it: the scope tilted onto the swindler's head.
    const auto script = std::filesystem::path(QM_FIXTURE_DIR) / "story" / "ponzi_win.json";
    auto game = [&](const std::string& data, const std::string& arguments) {
        return runGame("--headless --seed 3 --data-dir '" + (dir / data).string() + "' " + arguments);
    };

    GameRun won = game("player", "--chapter 1 --mission 1 --frames 500 --input '" + script.string() + "'");
    ASSERT_EQ(won.exitCode, 0) << won.output;
    EXPECT_NE(resultText(won.output).find(" code=1 "), std::string::npos) << won.output;

    GameRun next = game("player", "--chapter 1 --mission 2 --frames 3");
    ASSERT_EQ(next.exitCode, 0) << next.output;
    EXPECT_NE(resultText(next.output).find(" beaten=1 "), std::string::npos) << next.output;

    GameRun elsewhere = game("someone else", "--chapter 1 --mission 2 --frames 3");
    EXPECT_NE(resultText(elsewhere.output).find(" beaten=0 "), std::string::npos) << elsewhere.output;
}

TEST(RecordKeptTest, AGameLeftWithoutPlayingSavesTheRecordAndItsInstallDate) {
    TempDir dir;
    GameRun run = runGame("--headless --frames 3 --data-dir '" + dir.path().string() + "'");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_TRUE(std::filesystem::exists(dir / "Documents" / "recordsManager.plist")) << run.output;
    EXPECT_TRUE(std::filesystem::exists(dir / "Documents" / "UserRetentionManager.plist")) << run.output;
}

}  // namespace
}  // namespace qm
