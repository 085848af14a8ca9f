#include "platform/desktop/FileSecureStore.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>

#include "support/TestSupport.h"

namespace qm {
namespace {

using test::TempDir;

mode_t modeOf(const std::filesystem::path& p) {
    struct stat st {};
    EXPECT_EQ(::stat(p.c_str(), &st), 0) << p;
    return st.st_mode & 0777;
}

class FileSecureStoreTest : public ::testing::Test {
protected:
    TempDir dir;
    std::filesystem::path file() const { return dir.path() / "secure" / "keychain.plist"; }
};

TEST_F(FileSecureStoreTest, RoundTripsOpaqueBytesAcrossInstances) {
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
    FileSecureStore reopened(file());
    EXPECT_EQ(modeOf(file()), 0600u);
    EXPECT_EQ(reopened.get("device", "udid"), "changed");
}

TEST_F(FileSecureStoreTest, CorruptFileStartsEmptyAndIsKeptAside) {
    std::filesystem::create_directories(file().parent_path());
    std::ofstream(file()) << "<plist><dict><key>device";
    FileSecureStore store(file());
    EXPECT_EQ(store.get("device", "udid"), std::nullopt);
    EXPECT_TRUE(store.set("device", "udid", "new"));
    int files = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(file().parent_path())) ++files;
    EXPECT_EQ(files, 2);  // the new store and the damaged one moved aside
}

}  // namespace
}  // namespace qm
