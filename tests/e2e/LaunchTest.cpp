// Starts the real game executable the way a player or a script would.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "platform/ImageCodec.h"
#include "support/GameRun.h"
#include "support/RequiredServices.h"
#include "support/TestSupport.h"

namespace qm {
namespace {

using test::GameRun;
using test::runGame;
using test::TempDir;

// Each test starts the built program as a separate process and judges it from outside, by its exit
// code, its captured output and the files it leaves. The exit codes tested are 0 for a run that
// went through, 2 for a refused command line or settings file, and 1 when the game library cannot
// be loaded. The test framework builds a new fixture for each test, so no data folder passes from
// one test to another. Runs inside one test do share it, and the notification test depends on
// that.
class LaunchTest : public ::testing::Test {
protected:
    TempDir dir;
    // The quotes keep a path with spaces together as one argument, since the runs take their
    // arguments as a single string.
    std::string dataDir() const { return "--data-dir '" + dir.path().string() + "'"; }
};

TEST_F(LaunchTest, HeadlessRunOfFiveFramesExitsCleanly) {
    GameRun run = runGame("--headless --frames 5 --seed 7 " + dataDir());
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("5 frames"), std::string::npos) << run.output;
    // Comparing with an empty list, rather than asking whether it is empty, makes a failure print
    // the unexpected lines.
    EXPECT_EQ(test::foreignLines(run.output), std::vector<std::string>{});
    // The log also goes to a file in the data folder.
    bool logged = false;
    // The search goes by file name through the whole folder, so it does not depend on where the
    // log lies. The size check rules out a log that was created but never written to.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(dir.path()))
        if (entry.path().filename() == "quietmeridian.log" && entry.file_size() > 0) logged = true;
    EXPECT_TRUE(logged);
}

TEST_F(LaunchTest, BadCommandLinesExitWithTwoAndSayWhy) {
    // Things in the way of the game's reads and writes: a FIFO nobody writes, a
    // link to a device, a settings file over the bound, a file as the data folder.
    const auto fifo = dir / "fifo";
    // Opening a FIFO for reading normally blocks until a writer appears, so a game that opened it
    // without checking its type would hang instead of exiting. Mode 0600 lets the owner read and
    // write, so permissions cannot be the reason for the refusal.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    std::filesystem::create_symlink("/dev/null", dir / "null");
    // 5 << 20 is 5242880 bytes of padding, over the 4 MB bound. The JSON itself is well formed,
    // which leaves the size as the only objection. The temporary stream closes at the end of the
    // statement, so the file is complete before any run.
    std::ofstream(dir / "big.json") << "{\"pad\": \"" << std::string(5 << 20, 'x') << "\"}";
    std::ofstream(dir / "afile") << "x";
    const std::string longWord(300, 'w');
    struct Case {
        std::string arguments;
        std::string mentions;
    };
    // Several rows sit right at a limit: 2147483648 is one past the largest 32-bit signed integer,
    // 18446744073709551616 is one past the largest 64-bit unsigned one, and mission 6 follows the
    // last of chapter 1. The second string may appear anywhere in the output.
    const std::vector<Case> cases = {
        {"--no-such-option --frames 1", "--no-such-option"},
        {"--frames -1", "--frames"},
        {"--frames 1 --idiom watch", "--idiom"},
        {"--frames 1 --size 100", "--size"},
        {"--frames 1 --peer nowhere", "--peer"},
        {"--frames 1 --mission 2", "--chapter"},
        {"--frames 1 --device nokia3310", "ipad3"},
        {"--frames 0x10", "a whole number from 0 to 2147483647"},
        {"--frames 1e3", "a whole number from 0 to 2147483647"},
        {"--frames 2147483648", "out of range: expected a whole number from 0 to 2147483647"},
        {"--frames 1 --seed -1", "--seed"},
        {"--frames 1 --seed 18446744073709551616", "from 0 to 18446744073709551615"},
        {"--frames 1 --chapter 999", "the chapters are 1 to 19 and 99 to 103"},
        {"--frames 1 --chapter 2147483647", "the chapters are 1 to 19 and 99 to 103"},
        {"--frames 1 --chapter 1 --mission 6", "chapter 1 has missions 1 to 5"},
        {"--frames 1 --chapter 1 --mission 2147483647", "chapter 1 has missions 1 to 5"},
        {"--frames 1 --screenshot '" + fifo.string() + "'", "is a FIFO, not a file to replace"},
        {"--frames 1 --screenshot '" + (dir / "null").string() + "'", "is a symbolic link"},
        {"--frames 1 --settings /dev/zero", "not a regular file but a device"},
        {"--frames 1 --settings '" + fifo.string() + "'", "not a regular file but a FIFO"},
        {"--frames 1 --input '" + fifo.string() + "'", "not a regular file but a FIFO"},
        {"--frames 1 --settings '" + (dir / "big.json").string() + "'", "larger than 4 MB"},
        {"--frames 1 --idiom " + longWord, "...(300 bytes)"},
        {"--frames 1 --data-dir '" + (dir / "afile").string() + "'", "cannot use the data folder"},
    };
    for (const Case& c : cases) {
        // Cut to 80 characters so that the row with the 300-letter word does not flood the trace.
        SCOPED_TRACE(c.arguments.substr(0, 80));
        // The last row names its own data folder; adding the fixture's as well would give the
        // option twice.
        const bool ownDataDir = c.arguments.find("--data-dir") != std::string::npos;
        GameRun run = runGame("--headless " + c.arguments + (ownDataDir ? "" : " " + dataDir()));
        EXPECT_EQ(run.exitCode, 2) << run.output;
        EXPECT_NE(run.output.find(c.mentions), std::string::npos) << run.output;
        EXPECT_LT(run.output.size(), 2000u) << run.output;  // a value handed in is echoed cut short
        EXPECT_TRUE(test::resultLine(run.output).empty()) << run.output;
    }
    // symlink_status looks at the entry itself without following links. Together with the next
    // check it shows that the refused screenshots did not replace the FIFO or the link with a
    // picture.
    EXPECT_EQ(std::filesystem::symlink_status(fifo).type(), std::filesystem::file_type::fifo);
    EXPECT_TRUE(std::filesystem::is_symlink(dir / "null"));
    // Leading zeros are decimal, not octal.
    GameRun ten = runGame("--headless --frames 010 " + dataDir());
    EXPECT_EQ(ten.exitCode, 0) << ten.output;
    // Read as octal, 010 would stop the run after 8 refreshes.
    EXPECT_NE(ten.output.find("stopped after 10 refreshes"), std::string::npos) << ten.output;
}

TEST_F(LaunchTest, TheProgramRunsTheGameBesideItsOwnFileAndSaysWhenItIsMissing) {
    // A link from another folder (a player's ~/bin, say) still finds the game beside the program.
    std::filesystem::create_symlink(QM_EXECUTABLE, dir / "linked");
    // The link's own folder holds no game library, so the program has to follow the link to its
    // real place to find one.
    GameRun linked = test::runProgram((dir / "linked").string(), "", "--headless --frames 1 " + dataDir());
    EXPECT_EQ(linked.exitCode, 0) << linked.output;
    // A copy of the program alone: no game beside it.
    std::filesystem::copy_file(QM_EXECUTABLE, dir / "alone");
    // Unlike the link, a copy leads nowhere else: its real folder is this temporary one.
    GameRun alone = test::runProgram((dir / "alone").string(), "", "--headless --frames 1 " + dataDir());
    EXPECT_EQ(alone.exitCode, 1) << alone.output;
    EXPECT_NE(alone.output.find("cannot load the game"), std::string::npos) << alone.output;
    EXPECT_NE(alone.output.find("quietmeridian-game.so"), std::string::npos) << alone.output;
}

TEST_F(LaunchTest, WithoutAUsableLibcurlTheRequestsFailAndTheGameRunsOn) {
    // The HTTP worker loads libcurl when it starts; a broken one found first is said once.
    std::filesystem::create_directories(dir / "lib");
    // The dynamic loader searches LD_LIBRARY_PATH before the system folders, so this text file is
    // found first even where a working libcurl is installed.
    std::ofstream(dir / "lib" / "libcurl.so.4") << "not a library";
    std::ofstream(dir / "settings.json") << R"({"publisher.freeBaseUrl": "http://127.0.0.1:9/"})";
    GameRun run = test::runProgram(QM_EXECUTABLE, "LD_LIBRARY_PATH='" + (dir / "lib").string() + "'",
                                   "--headless --frames 30 --settings '" + (dir / "settings.json").string() + "' " +
                                       dataDir());
    EXPECT_EQ(run.exitCode, 0) << run.output;
    const std::string said = "Http: cannot load libcurl";
    const size_t first = run.output.find(said);
    EXPECT_NE(first, std::string::npos) << run.output;
    // Searching from first + 1 finds a second report. If there was none at all, npos + 1 wraps to
    // 0 and this search finds nothing either, so only the check above fails.
    EXPECT_EQ(run.output.find(said, first + 1), std::string::npos) << run.output;
    // The launch's documents are asked for, and each request fails with the reason.
    EXPECT_NE(run.output.find("failed: cannot load libcurl"), std::string::npos) << run.output;
}

TEST_F(LaunchTest, ALogFileThatCannotBeWrittenIsSaidAndTheGameRunsOn) {
    // A folder with the log's name makes opening the file fail for every user, which file
    // permissions would not do for root.
    std::filesystem::create_directories(dir / "Library" / "Application Support" / "quietmeridian.log");
    GameRun run = runGame("--headless --frames 2 " + dataDir());
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("cannot write the log file"), std::string::npos) << run.output;
}

TEST_F(LaunchTest, HeadlessScreenshotWritesTheLastFrameAsAPngOfTheDeviceScreen) {
    auto shot = dir.path() / "shot.png";
    GameRun run = runGame("--headless --frames 3 --device ipad2 --screenshot '" + shot.string() + "' " + dataDir());
    // Asked before the exit code and the picture, so that a machine without a context is reported
    // as that and not as a failed screenshot.
    if (run.output.find("no offscreen OpenGL ES context") != std::string::npos)
        return test::missingGl(run.output);
    EXPECT_EQ(run.exitCode, 0) << run.output;
    auto image = ImageCodec::decodeFile(shot);
    ASSERT_TRUE(image.image) << image.error << "\n" << run.output;
    EXPECT_EQ(image.image->width, 1024);
    EXPECT_EQ(image.image->height, 768);
}

TEST_F(LaunchTest, UiGalleryScreenshotShowsTheGalleryScreen) {
    auto shot = dir.path() / "gallery.png";
    // No --frames is given, so the gallery run has to end by itself.
    GameRun run = runGame("--headless --ui-gallery --screenshot '" + shot.string() + "' " + dataDir());
    if (run.output.find("no offscreen OpenGL ES context") != std::string::npos)
        return test::missingGl(run.output);
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(run.output.find("[error]"), std::string::npos) << run.output;
    auto image = ImageCodec::decodeFile(shot);
    ASSERT_TRUE(image.image) << image.error << "\n" << run.output;
    // The size is asserted because the offset below relies on it: row 4, column 2 at four bytes a
    // pixel is (4 * 1136 + 2) * 4 = 18184.
    ASSERT_EQ(image.image->width, 1136);
    ASSERT_EQ(image.image->height, 640);
    // The gallery's light background in the top-left corner, not the black of an empty frame.
    const uint8_t* corner = &image.image->rgba[(4 * 1136 + 2) * 4];
    EXPECT_GT(corner[0], 200);
    EXPECT_GT(corner[1], 200);
}

TEST_F(LaunchTest, MalformedOrMissingSettingsFileExitsWithTwo) {
    auto bad = dir.path() / "bad.json";
    // The text breaks off inside a nested object, so this file can be read but not parsed, while
    // the second path does not exist at all.
    std::ofstream(bad) << "{\"chat\": {\"host\": ";
    for (std::string file : {bad.string(), (dir.path() / "absent.json").string()}) {
        SCOPED_TRACE(file);
        GameRun run = runGame("--headless --frames 1 --settings '" + file + "' " + dataDir());
        EXPECT_EQ(run.exitCode, 2) << run.output;
        EXPECT_NE(run.output.find("settings file"), std::string::npos) << run.output;
    }
}

TEST_F(LaunchTest, ReportsANotificationThatFellDueWhileTheGameWasClosed) {
    auto support = dir.path() / "Library" / "Application Support";
    std::filesystem::create_directories(support);
    std::ofstream(support / "notifications.json")
        << R"({"version": 1, "nextIdentifier": 2, "badge": 0, "scheduled": [)"
        << R"({"identifier": "1", "fireDate": 1000.0, "body": "Your energy is full", "badge": 1}]})";
    GameRun run = runGame("--frames 2 " + dataDir());
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("closed: \"Your energy is full\""), std::string::npos) << run.output;
    // The second run uses the same data folder, so it stays silent only if the first one stored
    // that the notification was dealt with.
    GameRun again = runGame("--frames 2 " + dataDir());
    EXPECT_EQ(again.output.find("Your energy is full"), std::string::npos) << again.output;
}

TEST_F(LaunchTest, HelpListsEveryOptionAllReady) {
    GameRun run = runGame("--help");
    EXPECT_EQ(run.exitCode, 0);
    // The loop finds options missing from the help but not ones missing from this list, so a new
    // option has to be added here to be covered.
    for (const char* option : {"--headless", "--data-dir", "--idiom", "--size", "--seed", "--frames", "--screenshot",
                               "--chapter", "--mission", "--input", "--peer", "--settings", "--device", "--open-url"})
        EXPECT_NE(run.output.find(option), std::string::npos) << option;
    EXPECT_EQ(run.output.find("(not yet available)"), std::string::npos) << run.output;
}

}  // namespace
}  // namespace qm
