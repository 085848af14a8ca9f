// A headless game with a data folder of its own keeps its secrets there, as the
// desktop game does: the same folder is the same player on every run.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>

#include "core/FileUtil.h"
#include "support/GameRun.h"
#include "support/TestSupport.h"

namespace qm {
namespace {

// The player the run signed in as (the lobby opened: it signs in without a lobby server).
std::string signedInAs(const test::TempDir& dir, const std::filesystem::path& data) {
    const auto script = dir / "lobby.json";
    if (!std::filesystem::exists(script)) {
        EXPECT_TRUE(atomicWriteFile(script, R"([{"time": 3.0, "key": "lobby"}])"));
    }
    test::GameRun run = test::runGame("--headless --seed 5 --frames 300 --data-dir '" + data.string() + "' --input '" +
                                      script.string() + "'");
    EXPECT_EQ(run.exitCode, 0) << run.output;
    std::smatch found;
    static const std::regex line("signed in locally as (\\S+)");
    EXPECT_TRUE(std::regex_search(run.output, found, line)) << run.output;
    return found.size() > 1 ? found[1].str() : std::string();
}

TEST(SecureStoreRunTest, TheSameDataFolderSignsInAsTheSamePlayerOnEveryRun) {
    test::TempDir dir;
    const std::string first = signedInAs(dir, dir / "one");
    EXPECT_FALSE(first.empty());
    EXPECT_EQ(signedInAs(dir, dir / "one"), first);
    EXPECT_NE(signedInAs(dir, dir / "two"), first);
    EXPECT_TRUE(std::filesystem::exists(dir / "one" / "Library" / "Application Support" / "secure" / "keychain.plist"));
    test::GameRun fresh = test::runGame("--headless --frames 3 --data-dir '" + (dir / "three").string() + "'");
    EXPECT_EQ(fresh.output.find("secure store"), std::string::npos) << fresh.output;  // nothing to say of a new folder
}

// An emptied store is logged and kept aside as every damaged file is, not replaced unseen.
TEST(SecureStoreRunTest, AnEmptiedStoreIsLoggedAndKeptAside) {
    test::TempDir dir;
    const auto secure = dir / "one" / "Library" / "Application Support" / "secure";
    std::filesystem::create_directories(secure);
    std::ofstream(secure / "keychain.plist").close();
    test::GameRun run = test::runGame("--headless --frames 3 --data-dir '" + (dir / "one").string() + "'");
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("keychain.plist is unreadable (it is empty); moved to"), std::string::npos) << run.output;
    int aside = 0;
    for (const auto& entry : std::filesystem::directory_iterator(secure))
        if (entry.path().filename().string().rfind("keychain.plist.corrupt-", 0) == 0) ++aside;
    EXPECT_EQ(aside, 1);
}

}  // namespace
}  // namespace qm
