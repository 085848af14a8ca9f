#include "core/FileUtil.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "support/TestSupport.h"

namespace qm {
namespace {

namespace fs = std::filesystem;

struct FailingWrites {
    FailingWrites() { setAtomicWriteFailureForTesting(true); }
    ~FailingWrites() { setAtomicWriteFailureForTesting(false); }
};

size_t filesIn(const fs::path& dir) {
    size_t n = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir)) ++n;
    return n;
}

TEST(FileUtil, InterruptedWriteLeavesThePreviousFileWhole) {
    test::TempDir dir;
    auto file = dir / "record.plist";
    ASSERT_TRUE(atomicWriteFile(file, "previous save"));
    {
        FailingWrites failing;
        std::string error;
        EXPECT_FALSE(atomicWriteFile(file, "new save that never lands", &error));
        EXPECT_FALSE(error.empty());
    }
    EXPECT_EQ(readFile(file), "previous save");
    EXPECT_EQ(filesIn(dir.path()), 1u);  // no temporary left behind

    ASSERT_TRUE(atomicWriteFile(file, "new save"));
    EXPECT_EQ(readFile(file), "new save");
}

TEST(FileUtil, WritesIntoMissingFoldersAndKeepsPermissions) {
    test::TempDir dir;
    auto file = dir / "a" / "b" / "secret";
    ASSERT_TRUE(atomicWriteFile(file, "one"));
    ASSERT_EQ(::chmod(file.c_str(), 0600), 0);
    ASSERT_TRUE(atomicWriteFile(file, "two"));
    struct stat info {};
    ASSERT_EQ(::stat(file.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    EXPECT_EQ(readFile(file), "two");
}

TEST(FileUtil, ReadingWhatIsNoFileGivesAnError) {
    test::TempDir dir;
    for (const auto& path : {dir / "missing", dir.path()}) {
        std::string error;
        EXPECT_FALSE(readFile(path, &error).has_value()) << path;
        EXPECT_FALSE(error.empty()) << path;
    }
    std::string error;
    EXPECT_FALSE(atomicWriteFile(dir.path(), "x", &error));  // a folder is in the way
}

class MoveAside : public test::VirtualTimeTest {};

TEST_F(MoveAside, NamesTheDamagedFileByTimeAndNeverOverwrites) {
    test::TempDir dir;
    auto file = dir / "defaults.plist";
    ASSERT_TRUE(atomicWriteFile(file, "first"));
    auto aside = moveAside(file);
    EXPECT_EQ(aside, dir / "defaults.plist.corrupt-20260101-000000");
    ASSERT_TRUE(atomicWriteFile(file, "second"));
    auto again = moveAside(file);
    EXPECT_NE(again, aside);
    EXPECT_FALSE(fs::exists(file));
    EXPECT_EQ(readFile(aside), "first");
    EXPECT_EQ(readFile(again), "second");
    EXPECT_TRUE(moveAside(file).empty());  // nothing there any more
}

}  // namespace
}  // namespace qm
