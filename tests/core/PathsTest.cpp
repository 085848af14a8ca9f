/*
 * Checks where the game's folders lie and that asking for one creates it. The data folder can be
 * set by hand or come from the XDG variables, while resource folders come from their own variables
 * or the built-in defaults. The tests change the environment of the whole process and unset the
 * variables again.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "core/Paths.h"
#include "support/TestSupport.h"

namespace qm {
namespace {

namespace fs = std::filesystem;

TEST(PathsTest, FoldersLiveBelowTheDataDirAndAreCreated) {
    test::TempDir dir;
    Paths paths;
    paths.setDataDir(dir.path());
    // The accessors are held as member pointers, so one loop checks both the path and its
    // creation.
    struct Case {
        fs::path (Paths::*folder)() const;
        fs::path expected;
    };
    for (Case c : {Case{&Paths::documents, dir / "Documents"}, Case{&Paths::caches, dir / "Library/Caches"},
                   Case{&Paths::applicationSupport, dir / "Library/Application Support"},
                   Case{&Paths::preferences, dir / "Library/Preferences"}}) {
        fs::path p = (paths.*c.folder)();
        EXPECT_EQ(p, c.expected);
        EXPECT_TRUE(fs::is_directory(p)) << p;
    }
}

TEST(PathsTest, XdgFoldersUnderQuietmeridian) {
    test::TempDir data, cache;
    setenv("XDG_DATA_HOME", data.path().c_str(), 1);
    setenv("XDG_CACHE_HOME", cache.path().c_str(), 1);
    Paths paths;
    // The variables are gone before any folder is asked for, so the constructor must have read
    // them already.
    unsetenv("XDG_DATA_HOME");
    unsetenv("XDG_CACHE_HOME");
    EXPECT_EQ(paths.documents(), data / "quietmeridian/Documents");
    EXPECT_EQ(paths.applicationSupport(), data / "quietmeridian/Application Support");
    EXPECT_EQ(paths.preferences(), data / "quietmeridian/Preferences");
    EXPECT_EQ(paths.caches(), cache / "quietmeridian");
    EXPECT_TRUE(fs::is_directory(paths.caches()));
}

TEST(PathsTest, TemporaryIsOnePrivateFolderPerProcess) {
    Paths paths;
    fs::path tmp = paths.temporary();
    EXPECT_TRUE(fs::is_directory(tmp));
    // A second instance gives the same folder, so it belongs to the process and not to the object.
    EXPECT_EQ(tmp, Paths().temporary());
    EXPECT_EQ(fs::status(tmp).permissions() & fs::perms::others_all, fs::perms::none);
}

TEST(PathsTest, ResourceFoldersFollowTheEnvironment) {
    Paths paths;
    EXPECT_EQ(paths.resource("settings.json"), fs::path(QM_RESOURCE_DIR) / "settings.json");
    // Set after paths was built: unlike the XDG folders, these are looked up at each call, and
    // unsetting them brings the default back.
    setenv("QM_RESOURCES", "/opt/qm/resources", 1);
    setenv("QM_GENERATED", "/opt/qm/generated", 1);
    EXPECT_EQ(paths.resources(), fs::path("/opt/qm/resources"));
    EXPECT_EQ(paths.generated(), fs::path("/opt/qm/generated"));
    unsetenv("QM_RESOURCES");
    unsetenv("QM_GENERATED");
    EXPECT_EQ(paths.generated(), fs::path(QM_GENERATED_DIR));
}

}  // namespace
}  // namespace qm
