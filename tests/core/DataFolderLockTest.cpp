/*
 * Takes the data folder's lock in this process and tries it again from a forked child, which
 * reports through its exit code. The holder's pid and the error text are checked along with the
 * refusal.
 */
#include "core/DataFolderLock.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "support/TestSupport.h"

namespace qm {
namespace {

// What another process finds when it tries the lock: its exit code is 0 when it
// got it, else 1 when the holder it was told is `expectedHolder`, 2 otherwise.
int tryFromAnotherProcess(const std::filesystem::path& file, pid_t expectedHolder) {
    const pid_t child = ::fork();
    if (child == 0) {
        pid_t holder = 0;
        std::string error;
        auto lock = DataFolderLock::acquire(file, &holder, &error);
        const bool named = error == "another game (pid " + std::to_string(expectedHolder) + ") is using this data folder";
        ::_exit(lock ? 0 : holder == expectedHolder && named ? 1 : 2);
    }
    // A child that dies by a signal gives -1, which matches neither expected code.
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(DataFolderLock, ASecondProcessIsToldWhoHoldsTheFolderUntilItLetsGo) {
    test::TempDir dir;
    const auto file = dir / "quietmeridian.lock";
    pid_t holder = 0;
    std::string error;
    {
        // The lock is held until this scope ends, so the second child gets it.
        auto lock = DataFolderLock::acquire(file, &holder, &error);
        ASSERT_TRUE(lock) << error;
        EXPECT_EQ(tryFromAnotherProcess(file, ::getpid()), 1);
    }
    EXPECT_EQ(tryFromAnotherProcess(file, ::getpid()), 0);
}

TEST(DataFolderLock, AFolderThatCannotHoldTheFileIsNoOtherGame) {
    test::TempDir dir;
    // Starts at 7 so that the 0 expected below shows the failed call cleared it.
    pid_t holder = 7;
    std::string error;
    EXPECT_FALSE(DataFolderLock::acquire(dir / "missing" / "quietmeridian.lock", &holder, &error));
    EXPECT_EQ(holder, 0);
    EXPECT_NE(error.find("cannot open the lock file"), std::string::npos) << error;
}

}  // namespace
}  // namespace qm
