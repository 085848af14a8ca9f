/*
 * Checks a key store kept in a file, mostly by writing through one FileSecureStore and reading
 * through another opened on the same path, so that the value compared has been on disk. Further
 * tests look at the permission bits of the file and its folder, or plant a damaged file first and
 * expect the store to start empty, stay usable and move the old file aside.
 */
#include "platform/desktop/FileSecureStore.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <functional>
#include <vector>

#include "support/LogCapture.h"
#include "support/TestSupport.h"

namespace qm {
namespace {

using test::TempDir;

mode_t modeOf(const std::filesystem::path& p) {
    // The mask removes the file type bits, so a regular file's 0100600 compares directly with
    // 0600.
    struct stat st {};
    EXPECT_EQ(::stat(p.c_str(), &st), 0) << p;
    return st.st_mode & 0777;
}

class FileSecureStoreTest : public ::testing::Test {
protected:
    TempDir dir;
    // The fixture does not create the "secure" folder, so a store has to make it unless the test
    // did so first.
    std::filesystem::path file() const { return dir.path() / "secure" / "keychain.plist"; }
};

TEST_F(FileSecureStoreTest, RoundTripsOpaqueBytesAcrossInstances) {
    // The length is given because the first byte is a NUL, at which a plain C string would end.
    // The bytes that follow include some that are not valid UTF-8 and marks that have a meaning in
    // XML.
    const std::string bytes("\x00\xff\x80 key\n\"<&>", 12);
    {
        FileSecureStore store(file());
        EXPECT_TRUE(store.set("device", "udid", bytes));
        EXPECT_TRUE(store.set("device", "other", "x"));
        EXPECT_TRUE(store.set("analytics", "udid", "y"));
    }
    FileSecureStore store(file());
    EXPECT_EQ(store.get("device", "udid"), bytes);
    EXPECT_EQ(store.get("analytics", "udid"), "y");
    EXPECT_EQ(store.get("device", "missing"), std::nullopt);
    EXPECT_EQ(store.get("nobody", "udid"), std::nullopt);

    EXPECT_TRUE(store.remove("device", "udid"));
    // Removing a key that is already gone counts as success too.
    EXPECT_TRUE(store.remove("device", "udid"));
    FileSecureStore after(file());
    EXPECT_EQ(after.get("device", "udid"), std::nullopt);
    EXPECT_EQ(after.get("device", "other"), "x");
}

TEST_F(FileSecureStoreTest, FileIsReadableByTheUserOnly) {
    FileSecureStore store(file());
    ASSERT_TRUE(store.set("device", "udid", "secret"));
    EXPECT_EQ(modeOf(file()), 0600u);
    EXPECT_EQ(modeOf(file().parent_path()), 0700u);
    ASSERT_TRUE(store.set("device", "udid", "changed"));
    EXPECT_EQ(modeOf(file()), 0600u);

    // A file someone left open to others is closed up when it is read.
    ::chmod(file().c_str(), 0644);
    // Opening alone must restore the mode, which is checked before the first get().
    FileSecureStore reopened(file());
    EXPECT_EQ(modeOf(file()), 0600u);
    EXPECT_EQ(reopened.get("device", "udid"), "changed");
}

TEST_F(FileSecureStoreTest, CorruptFileStartsEmptyAndIsKeptAside) {
    std::filesystem::create_directories(file().parent_path());
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // store opens.
    std::ofstream(file()) << "<plist><dict><key>device";
    FileSecureStore store(file());
    EXPECT_EQ(store.get("device", "udid"), std::nullopt);
    EXPECT_TRUE(store.set("device", "udid", "new"));
    int files = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(file().parent_path())) ++files;
    EXPECT_EQ(files, 2);  // the new store and the damaged one moved aside
}

// An emptied store, or one that cannot be read, is damaged like any other: said in the
// log and kept beside the new one, never replaced unseen.
TEST_F(FileSecureStoreTest, AnEmptiedOrUnreadableStoreIsLoggedAndKeptAside) {
    struct Case {
        const char* name;
        std::function<void(const std::filesystem::path&)> damage;
        const char* said;
    };
    const std::vector<Case> cases = {
        {"emptied", [](const std::filesystem::path& f) { std::ofstream(f).close(); }, "it is empty"},
        {"a folder", [](const std::filesystem::path& f) { std::filesystem::create_directory(f); }, "not a regular file"},
        {"no property list", [](const std::filesystem::path& f) { std::ofstream(f) << "\x01\x02garbage"; }, "unreadable"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from an empty folder, so the count of files moved aside is its own.
        std::filesystem::remove_all(file().parent_path());
        std::filesystem::create_directories(file().parent_path());
        c.damage(file());
        // The capture must exist before the store, whose constructor is what logs the damage.
        test::LogCapture log;
        FileSecureStore store(file());
        EXPECT_TRUE(log.contains("secure store: " + file().string() + " is unreadable")) << c.name;
        EXPECT_TRUE(log.contains(c.said)) << c.name;
        EXPECT_TRUE(store.set("device", "udid", "new"));
        int aside = 0;
        for (const auto& entry : std::filesystem::directory_iterator(file().parent_path()))
            if (entry.path().filename().string().rfind("keychain.plist.corrupt-", 0) == 0) ++aside;
        EXPECT_EQ(aside, 1);
        // A fresh instance reads the value from disk, not from the memory of the one that wrote
        // it.
        EXPECT_EQ(FileSecureStore(file()).get("device", "udid"), "new");
    }
}

}  // namespace
}  // namespace qm
