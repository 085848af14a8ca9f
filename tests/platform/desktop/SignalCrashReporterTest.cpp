// Crash reports on the desktop: a game killed by a fatal signal leaves "crash.log"
// (signal, version, backtrace) in its data folder, and the next start reports it.
#include "platform/desktop/SignalCrashReporter.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <string>

#include "core/FileUtil.h"
#include "support/LogCapture.h"
#include "support/TestSupport.h"

namespace qm {
namespace {

// Runs the reporter in a child process that then dies of the signal; its exit status.
int crashInChild(const std::filesystem::path& folder, int signal) {
    const pid_t child = ::fork();
    if (child == 0) {
        SignalCrashReporter reporter("2.9", folder);
        reporter.start("key");
        struct sigaction xfsz {};
        ::sigaction(SIGXFSZ, nullptr, &xfsz);
        if (xfsz.sa_handler != SIG_DFL) ::_exit(3);  // not ours to touch
        ::raise(signal);
        ::_exit(2);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return status;
}

TEST(SignalCrashReporterTest, AFatalSignalLeavesACrashLogThatTheNextStartReports) {
    if (!SignalCrashReporter::handlesSignals()) GTEST_SKIP() << "the sanitizer reports crashes in this build";
    const struct {
        int signal;
        const char* line;
    } cases[] = {{SIGSEGV, "signal 11 (SIGSEGV)"}, {SIGABRT, "signal 6 (SIGABRT)"}, {SIGFPE, "signal 8 (SIGFPE)"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        test::TempDir folder;
        const int status = crashInChild(folder.path(), c.signal);
        ASSERT_TRUE(WIFSIGNALED(status)) << "exit " << WEXITSTATUS(status);
        EXPECT_EQ(WTERMSIG(status), c.signal) << "it still dies of the signal";
        const auto log = readFile(folder / SignalCrashReporter::kCrashFile);
        ASSERT_TRUE(log);
        EXPECT_EQ(log->rfind(std::string(c.line) + "\nversion 2.9\nbacktrace:\n", 0), 0u) << *log;
        EXPECT_GT(log->size(), std::string(c.line).size() + 30) << "frames follow";

        test::LogCapture captured(LogLevel::Warning);
        SignalCrashReporter next("2.9", folder.path());
        next.start("key");
        std::signal(SIGSEGV, SIG_DFL);  // the test process keeps no handler
        std::signal(SIGBUS, SIG_DFL);
        std::signal(SIGABRT, SIG_DFL);
        std::signal(SIGILL, SIG_DFL);
        std::signal(SIGFPE, SIG_DFL);
        EXPECT_TRUE(captured.contains(c.line));
        EXPECT_FALSE(std::filesystem::exists(folder / SignalCrashReporter::kCrashFile));
        EXPECT_TRUE(std::filesystem::exists(folder / SignalCrashReporter::kSeenFile));
    }
}

TEST(SignalCrashReporterTest, AnOrdinaryStartReportsNothing) {
    test::TempDir folder;
    test::LogCapture captured(LogLevel::Warning);
    SignalCrashReporter reporter("2.9", folder.path());
    reporter.start("key");
    for (int signal : {SIGSEGV, SIGBUS, SIGABRT, SIGILL, SIGFPE}) std::signal(signal, SIG_DFL);
    EXPECT_TRUE(captured.lines().empty());
    EXPECT_FALSE(std::filesystem::exists(folder / SignalCrashReporter::kSeenFile));
}

}  // namespace
}  // namespace qm
