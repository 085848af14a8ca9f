/*
 * Exercises the file helpers on real files in temporary folders: atomic writes, bounded reads, the
 * sweep of leftover temporaries, the preparing of folders and the moving aside of damaged files.
 * Most tests check two things, that a call gives the right result or error and that the disk holds
 * what it should afterwards, including what a refused call must leave alone. Inode numbers, file
 * types and entry counts show changes that the contents alone would not. The last test forks a
 * process, since the sweep also depends on whether a temporary's writer still runs.
 */
#include "core/FileUtil.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <vector>

#include "support/TestSupport.h"

namespace qm {
namespace {

namespace fs = std::filesystem;

// Makes atomic writes fail for as long as it lives. The destructor switches the failure off even
// when an ASSERT leaves the scope early, so later tests can write again.
struct FailingWrites {
    FailingWrites() { setAtomicWriteFailureForTesting(true); }
    ~FailingWrites() { setAtomicWriteFailureForTesting(false); }
};

// Counts the entries directly in the folder, with links and subfolders as one each, so a leftover
// temporary shows as one too many.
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

    // The failure ended with its scope, and a failed write must not hinder the next one.
    ASSERT_TRUE(atomicWriteFile(file, "new save"));
    EXPECT_EQ(readFile(file), "new save");
}

TEST(FileUtil, AFileThatAlreadyHoldsTheBytesIsLeftAsItIs) {
    test::TempDir dir;
    auto file = dir / "defaults.plist";
    ASSERT_TRUE(atomicWriteFileUnlessSame(file, "first"));  // no file yet
    // A replaced file is a new file with another inode number, so comparing the numbers tells a
    // skipped write from one that put the same bytes there again.
    auto inode = [&] {
        struct stat info {};
        return ::stat(file.c_str(), &info) == 0 ? info.st_ino : ino_t(0);
    };
    const ino_t written = inode();
    EXPECT_TRUE(atomicWriteFileUnlessSame(file, "first"));
    EXPECT_EQ(inode(), written) << "not replaced";
    EXPECT_TRUE(atomicWriteFileUnlessSame(file, "other"));  // same length, other bytes
    EXPECT_EQ(readFile(file), "other");
    EXPECT_NE(inode(), written);
    {
        FailingWrites failing;
        // The failure shows that differing bytes do lead to a real write, and the file must
        // survive it.
        EXPECT_FALSE(atomicWriteFileUnlessSame(file, "a longer save"));
    }
    EXPECT_EQ(readFile(file), "other");
}

TEST(FileUtil, WritesIntoMissingFoldersAndKeepsPermissions) {
    test::TempDir dir;
    auto file = dir / "a" / "b" / "secret";
    ASSERT_TRUE(atomicWriteFile(file, "one"));
    // A replacement is a new file, so the mode set here lasts only if the second write carries it
    // over.
    ASSERT_EQ(::chmod(file.c_str(), 0600), 0);
    ASSERT_TRUE(atomicWriteFile(file, "two"));
    struct stat info {};
    ASSERT_EQ(::stat(file.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    EXPECT_EQ(readFile(file), "two");
}

TEST(FileUtil, ReadingWhatIsNoFileGivesAnError) {
    test::TempDir dir;
    // One path has nothing there and the other is a folder; both must give an error text and no
    // contents.
    for (const auto& path : {dir / "missing", dir.path()}) {
        std::string error;
        EXPECT_FALSE(readFile(path, &error).has_value()) << path;
        EXPECT_FALSE(error.empty()) << path;
    }
    std::string error;
    EXPECT_FALSE(atomicWriteFile(dir.path(), "x", &error));  // a folder is in the way
}

TEST(FileUtil, AWriteRefusesWhatIsNoRegularFileAndLeavesItAsItWas) {
    test::TempDir dir;
    ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);
    fs::create_directory(dir / "folder");
    ASSERT_TRUE(atomicWriteFile(dir / "target", "kept"));
    fs::create_symlink(dir / "folder", dir / "link");
    fs::create_symlink("/dev/null", dir / "null");
    for (const char* name : {"fifo", "folder", "link", "null"}) {
        SCOPED_TRACE(name);
        // symlink_status looks at the link itself, so a link replaced by a plain file would show
        // as a changed type.
        const auto before = fs::symlink_status(dir / name).type();
        std::string error;
        EXPECT_FALSE(atomicWriteFile(dir / name, "new", &error));
        EXPECT_NE(error.find("not a file to replace"), std::string::npos) << error;
        EXPECT_EQ(fs::symlink_status(dir / name).type(), before);
    }
    EXPECT_EQ(readFile(dir / "target"), "kept");
    EXPECT_FALSE(isReplaceableTarget("/dev/null"));  // checked only: nothing is written there
    EXPECT_TRUE(isReplaceableTarget(dir / "absent"));
    EXPECT_TRUE(isReplaceableTarget(dir / "target"));
    // The five are fifo, folder, target, link and null; "absent" was only asked about and must not
    // have been created.
    EXPECT_EQ(filesIn(dir.path()), 5u);  // no temporary left behind
}

// A save kept elsewhere through a link (as a player may link a record into a synced
// folder) is written there, and the link stays a link.
TEST(FileUtil, AWriteGoesThroughASymbolicLinkToTheFileItLeadsTo) {
    test::TempDir dir, elsewhere;
    ASSERT_TRUE(atomicWriteFile(elsewhere / "record.plist", "old"));
    fs::create_symlink(elsewhere / "record.plist", dir / "record.plist");
    // A relative link is resolved from the folder it lies in, so this one leads through two links
    // to the file elsewhere.
    fs::create_symlink("record.plist", dir / "again.plist");  // relative, to the link above
    fs::create_symlink(elsewhere / "new.plist", dir / "new.plist");  // nothing there yet
    // Links to itself, so following it finds no end; the write must give up with an error.
    fs::create_symlink("loop", dir / "loop");

    EXPECT_TRUE(atomicWriteFile(dir / "record.plist", "first"));
    EXPECT_TRUE(atomicWriteFileUnlessSame(dir / "again.plist", "second"));
    EXPECT_TRUE(atomicWriteFile(dir / "new.plist", "third"));
    // The first two writes reach this same file by different links, so the later one is what
    // remains.
    EXPECT_EQ(readFile(elsewhere / "record.plist"), "second");
    EXPECT_EQ(readFile(elsewhere / "new.plist"), "third");
    for (const char* name : {"record.plist", "again.plist", "new.plist"}) EXPECT_TRUE(fs::is_symlink(dir / name));
    EXPECT_EQ(filesIn(elsewhere.path()), 2u);  // no temporary left beside the targets

    std::string error;
    EXPECT_FALSE(atomicWriteFile(dir / "loop", "x", &error));
    EXPECT_NE(error.find("leads nowhere"), std::string::npos) << error;
}

// No folder is ever made for a link's target: a link into folders that do not exist is
// refused and nothing appears where it points.
TEST(FileUtil, AWriteThroughALinkIntoAMissingFolderMakesNoFolder) {
    test::TempDir dir, elsewhere;
    fs::create_symlink(elsewhere / "a" / "b" / "rec.plist", dir / "absolute.plist");
    // Climbs out of dir and down into elsewhere, which relies on the two temporary folders having
    // the same parent.
    fs::create_symlink("../" + elsewhere.path().filename().string() + "/gone/rec.plist", dir / "relative.plist");
    for (const char* name : {"absolute.plist", "relative.plist"}) {
        SCOPED_TRACE(name);
        std::string error;
        // A plain path gets its missing folders made, as "a/b/secret" does above; a path through a
        // link must not.
        EXPECT_FALSE(atomicWriteFile(dir / name, "record", &error));
        EXPECT_NE(error.find("missing folder"), std::string::npos) << error;
        EXPECT_TRUE(fs::is_symlink(dir / name));
    }
    EXPECT_FALSE(fs::exists(elsewhere / "a"));
    EXPECT_FALSE(fs::exists(elsewhere / "gone"));
}

TEST(FileUtil, AFileShutToItsOwnerIsRewrittenWithTheUsualPermissions) {
    test::TempDir dir;
    auto file = dir / "backup";
    ASSERT_TRUE(atomicWriteFile(file, "old"));
    // With mode 0 carried over like any other mode, the new file would be unreadable to its owner,
    // so this mode is the exception to keeping permissions.
    ASSERT_EQ(::chmod(file.c_str(), 0), 0);
    ASSERT_TRUE(atomicWriteFile(file, "new"));
    struct stat info {};
    ASSERT_EQ(::stat(file.c_str(), &info), 0);
    // Only the owner's read and write bits are checked, whatever group and others get.
    EXPECT_EQ(info.st_mode & 0600, 0600u);
    EXPECT_EQ(readFile(file), "new");
}

TEST(FileUtil, ReadsTakeOnlyRegularFilesAndStopAtTheirBound) {
    test::TempDir dir;
    ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);  // nobody writes it: a blocking read would hang
    ASSERT_TRUE(atomicWriteFile(dir / "big", std::string(2048, 'x')));
    struct Case {
        fs::path path;
        size_t limit;
        const char* mentions;
    };
    // The file holds 2048 bytes, so 2047 is the largest limit that must refuse it. The FIFO and
    // the device have to be refused for their kind, not their size.
    for (const Case& c : {Case{dir / "fifo", kReadLimit, "a FIFO"}, Case{"/dev/zero", kReadLimit, "a device"},
                          Case{dir / "big", 2047, "larger than 2047 bytes"},
                          Case{dir / "big", size_t(1) << 10, "larger than 1024 bytes"}}) {
        SCOPED_TRACE(c.path.string());
        std::string error;
        EXPECT_FALSE(readFile(c.path, &error, c.limit).has_value());
        EXPECT_NE(error.find(c.mentions), std::string::npos) << error;
    }
    // A file exactly as large as the limit is still read.
    EXPECT_EQ(readFile(dir / "big", nullptr, 2048).value_or("").size(), 2048u);
    std::string error;
    // Shifting right by 12 divides by 4096, so the 1024 in the message also pins kOutsideFileLimit
    // at 4 MiB (1024 * 4096), to within one step of 4096.
    EXPECT_FALSE(readFile(dir / "big", &error, kOutsideFileLimit >> 12).has_value());
    EXPECT_NE(error.find("larger than 1024 bytes"), std::string::npos) << error;
}

TEST(FileUtil, StartUpSweepRemovesOnlyTheTemporariesOfEarlierRuns) {
    test::TempDir dir;
    fs::create_directories(dir / "secure");
    // The stream is closed at the end of the statement, before the file's time is set back; a
    // later flush would make the file look new again.
    auto write = [](const fs::path& file) { std::ofstream(file) << "partial"; };
    const auto hourAgo = fs::file_time_type::clock::now() - std::chrono::hours(1);
    struct Case {
        const char* name;
        bool old;
        bool removed;
    };
    // Only names ending in ".tmp-", a number, "-" and a number count as temporaries, so
    // "notes.tmp-4242" and "photo.tmp-x-1" stay despite their age. Process 1 exists on a running
    // system, so a live process with the number in the name is not enough to keep a file.
    const std::vector<Case> cases = {{"recordsManager.plist.tmp-4242-7", true, true},
                                     {"secure/store.plist.tmp-1-0", true, true},
                                     {"defaults.plist.tmp-4242-8", false, false},  // a write going on now
                                     {"notes.tmp-4242", true, false},
                                     {"recordsManager.plist", true, false},
                                     {"photo.tmp-x-1", true, false}};
    for (const Case& c : cases) {
        write(dir / c.name);
        if (c.old) fs::last_write_time(dir / c.name, hourAgo);
    }
    test::TempDir elsewhere;
    write(elsewhere / "linked.tmp-1-1");
    // Old enough to be swept, so only the unfollowed link can spare it.
    fs::last_write_time(elsewhere / "linked.tmp-1-1", hourAgo);
    fs::create_directory_symlink(elsewhere.path(), dir / "link");  // not followed

    // The cutoff lies a minute back: files from an hour ago fall before it and the one just
    // written after it. The 2 includes the one in "secure", so subfolders are swept too.
    EXPECT_EQ(removeStaleTemporaries(dir.path(), fs::file_time_type::clock::now() - std::chrono::minutes(1)), 2u);
    for (const Case& c : cases) EXPECT_EQ(fs::exists(dir / c.name), !c.removed) << c.name;
    EXPECT_TRUE(fs::exists(elsewhere / "linked.tmp-1-1"));
    // By default "earlier" means before this process started.
    EXPECT_EQ(removeStaleTemporaries(dir.path()), 0u);
}

TEST(FileUtil, AWritableFolderIsCreatedAndAnythingElseRefused) {
    test::TempDir dir;
    EXPECT_TRUE(prepareWritableFolder(dir / "a" / "b"));
    EXPECT_TRUE(fs::is_directory(dir / "a" / "b"));
    ASSERT_TRUE(atomicWriteFile(dir / "file", "x"));
    std::string error;
    EXPECT_FALSE(prepareWritableFolder(dir / "file", &error));
    EXPECT_NE(error.find("is a file"), std::string::npos) << error;
    EXPECT_FALSE(prepareWritableFolder(dir / "file" / "below", &error));
    // The target does not exist, and preparing the folder must report that instead of creating it
    // through the link.
    fs::create_directory_symlink(dir / "gone", dir / "Documents");
    EXPECT_FALSE(prepareWritableFolder(dir / "Documents", &error));
    EXPECT_EQ(error, (dir / "Documents").string() + " is a link to a missing folder");
    EXPECT_FALSE(fs::exists(dir / "gone"));
    if (::geteuid() != 0) {  // the superuser writes anywhere
        // Mode 0500 lets the owner list and enter the folder but create nothing in it.
        fs::create_directory(dir / "shut");
        ::chmod((dir / "shut").c_str(), 0500);
        EXPECT_FALSE(prepareWritableFolder(dir / "shut", &error));
        EXPECT_NE(error.find("cannot write"), std::string::npos) << error;
        ::chmod((dir / "shut").c_str(), 0700);
    }
}

// Runs on the virtual clock of the fixture, which is why the time in the expected name can be
// written out.
class MoveAside : public test::VirtualTimeTest {};

TEST_F(MoveAside, NamesTheDamagedFileByTimeAndNeverOverwrites) {
    test::TempDir dir;
    auto file = dir / "defaults.plist";
    ASSERT_TRUE(atomicWriteFile(file, "first"));
    auto aside = moveAside(file);
    EXPECT_EQ(aside, dir / "defaults.plist.corrupt-20260101-000000");
    ASSERT_TRUE(atomicWriteFile(file, "second"));
    // Nothing here moves the clock on, so a name made from the time alone could repeat; the second
    // file needs another name or the first would be lost.
    auto again = moveAside(file);
    EXPECT_NE(again, aside);
    EXPECT_FALSE(fs::exists(file));
    EXPECT_EQ(readFile(aside), "first");
    EXPECT_EQ(readFile(again), "second");
    // An empty path means that nothing was moved.
    EXPECT_TRUE(moveAside(file).empty());  // nothing there any more
}

}  // namespace
}  // namespace qm

namespace qm {
namespace {

// A second process of the same program, waiting until killed.
pid_t startWaitingCopy() {
    // There is no exec after the fork, so the child runs this same program. The caller has to kill
    // it and wait for it, as it does not end by itself.
    const pid_t pid = ::fork();
    if (pid == 0) {
        while (true) ::pause();
    }
    return pid;
}

TEST(FileUtil, StartUpSweepKeepsTheTemporaryOfAWriterStillRunning) {
    test::TempDir dir;
    const pid_t writer = startWaitingCopy();
    // Must stop the test when fork failed: the pid would be -1, and kill with -1 signals every
    // process it may reach.
    ASSERT_GT(writer, 0);
    const auto temporary = dir / ("recordsManager.plist.tmp-" + std::to_string(writer) + "-3");
    std::ofstream(temporary) << "partial";
    // The file is an hour old and the cutoff is now, so by age it would go; only the live writer
    // named in it keeps it.
    fs::last_write_time(temporary, fs::file_time_type::clock::now() - std::chrono::hours(1));

    EXPECT_EQ(removeStaleTemporaries(dir.path(), fs::file_time_type::clock::now()), 0u);
    EXPECT_TRUE(fs::exists(temporary));

    ::kill(writer, SIGKILL);
    ::waitpid(writer, nullptr, 0);
    // The writer has been waited for by now. Killed but not waited for, it would remain as a
    // zombie that still holds its pid.
    EXPECT_EQ(removeStaleTemporaries(dir.path(), fs::file_time_type::clock::now()), 1u);
    EXPECT_FALSE(fs::exists(temporary));
}

}  // namespace
}  // namespace qm
