// The player's record outlives the game: what one run wins, the next run finds.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/inotify.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "support/ChildProcess.h"
#include "support/GameRun.h"
#include "support/TestSupport.h"

namespace qm {
namespace {

using test::GameRun;
using test::runGame;
using test::TempDir;

// The "result ..." line of a run, or nothing.
std::string resultText(const std::string& output) {
    size_t start = output.rfind("result state=");
    if (start == std::string::npos) return {};
    return output.substr(start, output.find('\n', start) - start);
}

TEST(RecordKeptTest, AMissionWonInOneRunIsStillBeatenInTheNext) {
    TempDir dir;
    // The first mission won the way a player wins it: the scope tilted onto the swindler's head.
    const auto script = std::filesystem::path(QM_FIXTURE_DIR) / "story" / "ponzi_win.json";
    auto game = [&](const std::string& data, const std::string& arguments) {
        return runGame("--headless --seed 3 --data-dir '" + (dir / data).string() + "' " + arguments);
    };

    GameRun won = game("player", "--chapter 1 --mission 1 --frames 500 --input '" + script.string() + "'");
    ASSERT_EQ(won.exitCode, 0) << won.output;
    EXPECT_NE(resultText(won.output).find(" code=1 "), std::string::npos) << won.output;

    GameRun next = game("player", "--chapter 1 --mission 2 --frames 3");
    ASSERT_EQ(next.exitCode, 0) << next.output;
    EXPECT_NE(resultText(next.output).find(" beaten=1 "), std::string::npos) << next.output;

    GameRun elsewhere = game("someone else", "--chapter 1 --mission 2 --frames 3");
    EXPECT_NE(resultText(elsewhere.output).find(" beaten=0 "), std::string::npos) << elsewhere.output;
}

TEST(RecordKeptTest, AGameLeftWithoutPlayingSavesTheRecordAndItsInstallDate) {
    TempDir dir;
    GameRun run = runGame("--headless --frames 3 --data-dir '" + dir.path().string() + "'");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_TRUE(std::filesystem::exists(dir / "Documents" / "recordsManager.plist")) << run.output;
    EXPECT_TRUE(std::filesystem::exists(dir / "Documents" / "UserRetentionManager.plist")) << run.output;
}

std::vector<std::filesystem::path> filesNamedWith(const std::filesystem::path& dir, const std::string& part);

// A second game started with a window says why in an alert, then stops with code 3; the
// first game's folder is left as it was.
TEST(RecordKeptTest, ASecondGameWithAWindowSaysSoInAnAlertAndStops) {
    TempDir dir;
    const auto data = dir / "shared";
    ::setenv("QM_NTP_HOSTS", "[]", 1);
    test::ChildProcess first(QM_EXECUTABLE, {"--headless", "--data-dir", data.string()});  // runs until stopped
    ASSERT_TRUE(first.waitForErrors("random seed", 60)) << first.errors();
    ::setenv("SDL_VIDEODRIVER", "offscreen", 0);
    ::setenv("SDL_AUDIODRIVER", "dummy", 0);
    test::ChildProcess second(QM_EXECUTABLE, {"--data-dir", data.string()});
    const bool windowed = second.waitForErrors("told in an alert", 60) || second.errors().find("told in an alert") !=
                                                                              std::string::npos;
    if (windowed) second.kill(SIGTERM);
    EXPECT_EQ(second.wait(30), 3) << second.errors();
    EXPECT_NE(second.errors().find("another game (pid "), std::string::npos) << second.errors();
    EXPECT_TRUE(filesNamedWith(data, ".corrupt").empty());
    first.kill(SIGTERM);
    first.wait(30);
    if (!windowed) GTEST_SKIP() << "no window on this machine: the refusal went to the terminal only";
}

// A record kept elsewhere through a symbolic link (a synced folder, say) is saved there.
TEST(RecordKeptTest, ARecordThatIsALinkIsSavedThroughIt) {
    TempDir dir;
    const auto script = std::filesystem::path(QM_FIXTURE_DIR) / "story" / "ponzi_win.json";
    const auto data = dir / "player";
    auto game = [&](const std::string& arguments) {
        return runGame("--headless --seed 3 --data-dir '" + data.string() + "' " + arguments);
    };
    // The player's record moved into the synced folder and linked back in its place.
    ASSERT_EQ(game("--frames 3").exitCode, 0);
    std::filesystem::create_directories(dir / "synced");
    std::filesystem::rename(data / "Documents" / "recordsManager.plist", dir / "synced" / "recordsManager.plist");
    std::filesystem::create_symlink(dir / "synced" / "recordsManager.plist", data / "Documents" / "recordsManager.plist");
    GameRun won = game("--chapter 1 --mission 1 --frames 500 --input '" + script.string() + "'");
    ASSERT_EQ(won.exitCode, 0) << won.output;
    EXPECT_EQ(test::resultLine(won.output)["saved"], "1") << won.output;
    EXPECT_EQ(won.output.find("not a file to replace"), std::string::npos) << won.output;

    GameRun next = game("--chapter 1 --mission 2 --frames 3");
    EXPECT_EQ(test::resultLine(next.output)["beaten"], "1") << next.output;
    EXPECT_TRUE(std::filesystem::is_symlink(data / "Documents" / "recordsManager.plist"));
    EXPECT_TRUE(std::filesystem::is_regular_file(dir / "synced" / "recordsManager.plist"));
}

// A record that is a link to nothing, its folders missing too, is damage: set aside, the record
// taken from its backup, and the win saved in a file of its own in Documents. Nothing is made
// where the link pointed.
TEST(RecordKeptTest, ARecordThatIsALinkToNothingIsSetAsideAndTheWinStaysInTheDataFolder) {
    TempDir dir;
    const auto script = std::filesystem::path(QM_FIXTURE_DIR) / "story" / "ponzi_win.json";
    const auto data = dir / "player";
    const auto record = data / "Documents" / "recordsManager.plist";
    auto game = [&](const std::string& arguments) {
        return runGame("--headless --seed 3 --data-dir '" + data.string() + "' " + arguments);
    };
    ASSERT_EQ(game("--chapter 1 --mission 1 --frames 3").exitCode, 0);  // a record and its backup (a mission's saves)
    ASSERT_TRUE(std::filesystem::exists(data / "Documents" / "recordsManager.bak0.plist"));
    std::filesystem::remove(record);
    std::filesystem::create_symlink(dir / "elsewhere" / "a" / "b" / "rec.plist", record);

    GameRun won = game("--chapter 1 --mission 1 --frames 500 --input '" + script.string() + "'");
    ASSERT_EQ(won.exitCode, 0) << won.output;
    EXPECT_EQ(test::resultLine(won.output)["saved"], "1") << won.output;
    EXPECT_NE(won.output.find("which does not exist; moved aside"), std::string::npos) << won.output;
    EXPECT_NE(won.output.find("loaded the record from its backup"), std::string::npos) << won.output;
    EXPECT_FALSE(std::filesystem::exists(dir / "elsewhere"));
    EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(record)));
    EXPECT_EQ(filesNamedWith(data / "Documents", "recordsManager.plist.corrupt-").size(), 1u);

    GameRun next = game("--chapter 1 --mission 2 --frames 3");
    EXPECT_EQ(test::resultLine(next.output)["beaten"], "1") << next.output;
}

TEST(RecordKeptTest, ADocumentsLinkToAMissingFolderIsNamedAndNothingIsPlayed) {
    TempDir dir;
    const auto data = dir / "player";
    std::filesystem::create_directories(data);
    std::filesystem::create_directory_symlink(dir / "unplugged", data / "Documents");
    GameRun run = runGame("--headless --frames 3 --chapter 1 --data-dir '" + data.string() + "'");
    EXPECT_EQ(run.exitCode, 2) << run.output;
    EXPECT_NE(run.output.find("Documents is a link to a missing folder"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("Documents is a link to a folder that does not exist"), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("File exists"), std::string::npos) << run.output;
    EXPECT_FALSE(std::filesystem::exists(dir / "unplugged"));
    EXPECT_TRUE(test::resultLine(run.output).empty()) << run.output;
}

// Starts the game with these arguments and kills it (SIGKILL) as soon as the
// `nth` temporary file of a save appears in one of `watched` (a save going on),
// or after a few seconds; reaps it. True when the kill fell inside a save.
bool killDuringSave(const std::vector<std::string>& arguments, const std::vector<std::filesystem::path>& watched,
                    int nth) {
    const int events = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (events < 0) return false;
    for (const auto& folder : watched) ::inotify_add_watch(events, folder.c_str(), IN_CREATE);

    std::vector<char*> argv{const_cast<char*>(QM_EXECUTABLE)};
    for (const auto& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_adddup2(&quiet, 1, 2);
    ::setenv("QM_NTP_HOSTS", "[]", 1);  // a game started by a test asks no public time server
    pid_t pid = -1;
    const int spawned = posix_spawn(&pid, QM_EXECUTABLE, &quiet, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&quiet);
    if (spawned != 0) {
        ::close(events);
        return false;
    }
    bool killed = false;
    int seen = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    int status = 0;
    while (!killed && std::chrono::steady_clock::now() < deadline && ::waitpid(pid, &status, WNOHANG) == 0) {
        pollfd ready{events, POLLIN, 0};
        if (::poll(&ready, 1, 10) <= 0) continue;
        alignas(inotify_event) char buffer[4096];
        const ssize_t n = ::read(events, buffer, sizeof buffer);
        for (ssize_t at = 0; n > 0 && at < n && !killed;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
            if (event->len > 0 && std::string(event->name).find(".tmp-") != std::string::npos && ++seen == nth) {
                ::kill(pid, SIGKILL);
                killed = true;
            }
            at += ssize_t(sizeof(inotify_event) + event->len);
        }
    }
    if (!killed) ::kill(pid, SIGKILL);  // the run ended first, or hangs: either way it goes now
    ::waitpid(pid, &status, 0);
    ::close(events);
    return killed;
}

std::vector<std::filesystem::path> filesNamedWith(const std::filesystem::path& dir, const std::string& part) {
    std::vector<std::filesystem::path> found;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(dir))
        if (entry.path().filename().string().find(part) != std::string::npos) found.push_back(entry.path());
    return found;
}

TEST(RecordKeptTest, KillsDuringSavesLoseNoProgressAndLeaveNoTemporaryFiles) {
    TempDir dir;
    const auto data = dir / "player";
    const auto script = std::filesystem::path(QM_FIXTURE_DIR) / "story" / "ponzi_win.json";
    GameRun won = runGame("--headless --seed 3 --data-dir '" + data.string() +
                          "' --chapter 1 --mission 1 --frames 500 --input '" + script.string() + "'");
    ASSERT_EQ(won.exitCode, 0) << won.output;
    const int money = std::stoi(test::resultLine(won.output)["money"]);

    // A save writes only what changed: each run starts another mission than the two
    // runs before it (whether or not their saves landed), so that its start saves the
    // record and its backup; each kill falls as one of those two saves has begun.
    auto replay = [&](int mission) {
        return std::vector<std::string>{"--headless", "--seed", "3", "--data-dir", data.string(), "--chapter", "1",
                                        "--mission", std::to_string(mission), "--frames", "500", "--input",
                                        script.string()};
    };
    const std::vector<std::filesystem::path> folders = {data / "Documents", data / "Library" / "Preferences"};
    int kills = 0;
    size_t left = 0;
    for (int i = 0; i < 24; ++i) {
        kills += killDuringSave(replay(1 + (i + 1) % 3), folders, 1 + (i / 3) % 2) ? 1 : 0;
        left += filesNamedWith(data, ".tmp-").size();  // the next run's start sweeps them
    }
    EXPECT_GE(kills, 16);
    EXPECT_GT(left, 0u);  // some kills did cut a save short

    GameRun next = runGame("--headless --seed 3 --data-dir '" + data.string() + "' --chapter 1 --mission 2 --frames 3");
    ASSERT_EQ(next.exitCode, 0) << next.output;
    auto result = test::resultLine(next.output);
    EXPECT_EQ(result["beaten"], "1") << next.output;
    EXPECT_GE(std::stoi(result["money"]), money) << next.output;
    EXPECT_TRUE(filesNamedWith(data, ".tmp-").empty());
    EXPECT_TRUE(filesNamedWith(data, ".corrupt").empty());  // nothing was found damaged
}

// Eight games started at once on one data folder, each winning another mission of
// chapter 1: each either plays and keeps its win, or is refused at once because
// another game uses the folder. The record then holds the highest win of those that played.
TEST(RecordKeptTest, GamesSharingADataFolderKeepEveryWinOrAreRefused) {
    TempDir dir;
    const auto data = dir / "shared";
    struct Win {
        int mission;
        const char* script;
        int frames;
    };
    const std::vector<Win> wins = {{1, "ponzi_win.json", 400},
                                   {2, "meeting_win.json", 400},
                                   {3, "walk_win.json", 800},
                                   {4, "poker_win.json", 400},
                                   {5, "kaldo_win.json", 400}};
    const auto story = std::filesystem::path(QM_FIXTURE_DIR) / "story";
    ::setenv("QM_NTP_HOSTS", "[]", 1);
    std::vector<std::unique_ptr<test::ChildProcess>> games;
    for (int i = 0; i < 8; ++i) {
        const Win& win = wins[size_t(i) % wins.size()];
        games.push_back(std::make_unique<test::ChildProcess>(
            QM_EXECUTABLE,
            std::vector<std::string>{"--headless", "--seed", "3", "--data-dir", data.string(), "--chapter", "1",
                                     "--mission", std::to_string(win.mission), "--frames",
                                     std::to_string(win.frames), "--input", (story / win.script).string()}));
        ASSERT_TRUE(games.back()->started());
    }
    int played = 0, highest = 0;
    for (int i = 0; i < 8; ++i) {
        const Win& win = wins[size_t(i) % wins.size()];
        const int code = games[size_t(i)]->wait(120);
        const std::string output = games[size_t(i)]->output() + games[size_t(i)]->errors();
        SCOPED_TRACE("mission " + std::to_string(win.mission));
        if (code == 3) {
            EXPECT_NE(output.find("is using this data folder"), std::string::npos) << output;
            EXPECT_TRUE(test::resultLine(output).empty()) << output;
            continue;
        }
        ASSERT_EQ(code, 0) << output;
        auto result = test::resultLine(output);
        EXPECT_EQ(result["code"], "1") << output;
        EXPECT_GE(std::stoi(result["beaten"]), win.mission) << output;
        EXPECT_EQ(output.find("cannot rename"), std::string::npos) << output;
        ++played;
        highest = std::max(highest, win.mission);
    }
    EXPECT_GE(played, 1);

    GameRun next = runGame("--headless --seed 3 --data-dir '" + data.string() + "' --chapter 1 --mission 2 --frames 3");
    ASSERT_EQ(next.exitCode, 0) << next.output;
    EXPECT_EQ(test::resultLine(next.output)["beaten"], std::to_string(highest)) << next.output;
}

}  // namespace
}  // namespace qm
