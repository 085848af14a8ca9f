// A save that cannot be written is said, and the run goes on: under a file-size
// limit (ulimit -f) and when a write fails.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "core/FileUtil.h"
#include "support/GameRun.h"
#include "support/TestSupport.h"

namespace qm {
namespace {

using LimitedRun = test::ChildRun;

// The game run with these arguments in a child process whose files may not grow
// beyond `limit` bytes (the player record is larger; the log is not).
LimitedRun runUnderFileSizeLimit(const std::vector<std::string>& arguments, rlim_t limit,
                                 const std::filesystem::path& outputFile) {
    return test::runGameInChild(arguments, outputFile, [limit] {
        struct rlimit size {limit, limit};
        ::setrlimit(RLIMIT_FSIZE, &size);
    });
}

// The first mission won, the alert that progress could not be saved answered
// whenever it is up (from the first frame, as the launch's saves fail too).
std::filesystem::path winAnsweringTheAlert(const test::TempDir& dir) {
    const auto fixture = std::filesystem::path(QM_FIXTURE_DIR) / "story" / "ponzi_win.json";
    std::string text = readFile(fixture).value_or("");
    const size_t open = text.find('[');
    EXPECT_NE(open, std::string::npos);
    text.insert(open + 1, R"({"frame": 1, "key": "confirm"}, {"frame": 108, "key": "confirm"},)");
    const auto script = dir / "ponzi_win_answered.json";
    EXPECT_TRUE(atomicWriteFile(script, text));
    return script;
}

TEST(FailedSaveRunTest, AFileSizeLimitFailsTheRecordsSaveInsteadOfKillingTheGame) {
    test::TempDir dir;
    const auto script = winAnsweringTheAlert(dir);
    LimitedRun run = runUnderFileSizeLimit({"--headless", "--seed", "3", "--data-dir", (dir / "data").string(),
                                            "--chapter", "1", "--mission", "1", "--frames", "400", "--input",
                                            script.string()},
                                           12 << 10, dir / "output.txt");
    ASSERT_FALSE(WIFSIGNALED(run.status)) << "signal " << WTERMSIG(run.status) << "\n" << run.output;
    ASSERT_TRUE(WIFEXITED(run.status)) << run.output;
    EXPECT_NE(run.output.find("recordsManager.plist"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("File too large"), std::string::npos) << run.output;
    auto result = test::resultLine(run.output);
    EXPECT_EQ(result["code"], "1") << run.output;
}

size_t countOf(const std::string& text, const std::string& part) {
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

// The win's save fails (and the backup's, and every later save of the record): the
// result line says so, and the player is told once, with the reason.
TEST(FailedSaveRunTest, AFailedSaveIsOnTheResultLineAndToldToThePlayerOnce) {
    test::TempDir dir;
    const auto script = winAnsweringTheAlert(dir);
    auto arguments = [&](const std::string& data) {
        return std::vector<std::string>{"--headless", "--seed", "3", "--data-dir", (dir / data).string(),
                                        "--chapter", "1", "--mission", "1", "--frames", "400", "--input",
                                        script.string()};
    };
    LimitedRun failed = runUnderFileSizeLimit(arguments("full"), 12 << 10, dir / "full.txt");
    ASSERT_TRUE(WIFEXITED(failed.status)) << failed.output;
    auto result = test::resultLine(failed.output);
    EXPECT_EQ(result["code"], "1") << failed.output;
    EXPECT_EQ(result["saved"], "0") << failed.output;
    EXPECT_NE(failed.output.find("progress could not be saved: cannot write"), std::string::npos) << failed.output;
    EXPECT_EQ(countOf(failed.output, "the player is told that progress could not be saved"), 1u) << failed.output;

    LimitedRun kept = runUnderFileSizeLimit(arguments("roomy"), RLIM_INFINITY, dir / "roomy.txt");
    EXPECT_EQ(test::resultLine(kept.output)["saved"], "1") << kept.output;
    EXPECT_EQ(kept.output.find("progress could not be saved"), std::string::npos) << kept.output;
}

}  // namespace
}  // namespace qm
