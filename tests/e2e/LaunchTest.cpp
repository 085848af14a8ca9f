// Starts the real game executable the way a player or a script would.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "platform/ImageCodec.h"
#include "support/GameRun.h"
#include "support/TestSupport.h"

namespace qm {
namespace {

using test::GameRun;
using test::runGame;
using test::TempDir;

class LaunchTest : public ::testing::Test {
protected:
    TempDir dir;
    std::string dataDir() const { return "--data-dir '" + dir.path().string() + "'"; }
};

TEST_F(LaunchTest, HeadlessRunOfFiveFramesExitsCleanly) {
    GameRun run = runGame("--headless --frames 5 --seed 7 " + dataDir());
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("5 frames"), std::string::npos) << run.output;
    EXPECT_EQ(test::foreignLines(run.output), std::vector<std::string>{});
    // The log also goes to a file in the data folder.
    bool logged = false;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(dir.path()))
        if (entry.path().filename() == "quietmeridian.log" && entry.file_size() > 0) logged = true;
    EXPECT_TRUE(logged);
}

TEST_F(LaunchTest, BadCommandLinesExitWithTwoAndSayWhy) {
    struct Case {
        const char* arguments;
        const char* mentions;
    };
    for (Case c : {Case{"--no-such-option", "--no-such-option"}, Case{"--frames -1", "--frames"},
                   Case{"--idiom watch", "--idiom"}, Case{"--size 100", "--size"},
                   Case{"--peer nowhere", "--peer"}, Case{"--mission 2", "--chapter"},
                   Case{"--device nokia3310", "ipad3"}}) {
        SCOPED_TRACE(c.arguments);
        GameRun run = runGame(std::string("--headless --frames 1 ") + c.arguments + " " + dataDir());
        EXPECT_EQ(run.exitCode, 2) << run.output;
        EXPECT_NE(run.output.find(c.mentions), std::string::npos) << run.output;
    }
}

TEST_F(LaunchTest, HeadlessScreenshotWritesTheLastFrameAsAPngOfTheDeviceScreen) {
    auto shot = dir.path() / "shot.png";
    GameRun run = runGame("--headless --frames 3 --device ipad2 --screenshot '" + shot.string() + "' " + dataDir());
    if (run.output.find("no offscreen OpenGL ES context") != std::string::npos)
        GTEST_SKIP() << "no GL ES context on this machine: " << run.output;
    EXPECT_EQ(run.exitCode, 0) << run.output;
    auto image = ImageCodec::decodeFile(shot);
    ASSERT_TRUE(image.image) << image.error << "\n" << run.output;
    EXPECT_EQ(image.image->width, 1024);
    EXPECT_EQ(image.image->height, 768);
}

TEST_F(LaunchTest, UiGalleryScreenshotShowsTheGalleryScreen) {
    auto shot = dir.path() / "gallery.png";
    GameRun run = runGame("--headless --ui-gallery --screenshot '" + shot.string() + "' " + dataDir());
    if (run.output.find("no offscreen OpenGL ES context") != std::string::npos)
        GTEST_SKIP() << "no GL ES context on this machine: " << run.output;
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(run.output.find("[error]"), std::string::npos) << run.output;
    auto image = ImageCodec::decodeFile(shot);
    ASSERT_TRUE(image.image) << image.error << "\n" << run.output;
    ASSERT_EQ(image.image->width, 1136);
    ASSERT_EQ(image.image->height, 640);
    // The gallery's light background in the top-left corner, not the black of an empty frame.
    const uint8_t* corner = &image.image->rgba[(4 * 1136 + 2) * 4];
    EXPECT_GT(corner[0], 200);
    EXPECT_GT(corner[1], 200);
}

TEST_F(LaunchTest, MalformedOrMissingSettingsFileExitsWithTwo) {
    auto bad = dir.path() / "bad.json";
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
    GameRun again = runGame("--frames 2 " + dataDir());
    EXPECT_EQ(again.output.find("Your energy is full"), std::string::npos) << again.output;
}

TEST_F(LaunchTest, HelpListsEveryOptionAndWhatIsNotReady) {
    GameRun run = runGame("--help");
    EXPECT_EQ(run.exitCode, 0);
    for (const char* option : {"--headless", "--data-dir", "--idiom", "--size", "--seed", "--frames", "--screenshot",
                               "--chapter", "--mission", "--input", "--peer", "--settings", "--device", "--open-url"})
        EXPECT_NE(run.output.find(option), std::string::npos) << option;
    EXPECT_NE(run.output.find("(not yet available)"), std::string::npos);
}

}  // namespace
}  // namespace qm
