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

struct LimitedRun {
    int status = 0;  // as waitpid gives it
    std::string output;
};

// The game run with these arguments in a child process whose files may not grow
// beyond `limit` bytes (the player record is larger; the log is not).
LimitedRun runUnderFileSizeLimit(const std::vector<std::string>& arguments, rlim_t limit,
                                 const std::filesystem::path& outputFile) {
    std::vector<char*> argv{const_cast<char*>(QM_EXECUTABLE)};
    for (const auto& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    const pid_t child = ::fork();
    if (child == 0) {
        const int out = ::open(outputFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ::dup2(out, 1);
        ::dup2(out, 2);
        ::setenv("QM_NTP_HOSTS", "[]", 1);
        struct rlimit size {limit, limit};
        ::setrlimit(RLIMIT_FSIZE, &size);
        ::execv(QM_EXECUTABLE, argv.data());
        ::_exit(127);
    }
    LimitedRun run;
    ::waitpid(child, &run.status, 0);
    run.output = readFile(outputFile).value_or("");
    return run;
}

TEST(FailedSaveRunTest, AFileSizeLimitFailsTheRecordsSaveInsteadOfKillingTheGame) {
    test::TempDir dir;
    const auto script = std::filesystem::path(QM_FIXTURE_DIR) / "story" / "ponzi_win.json";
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

}  // namespace
}  // namespace qm
