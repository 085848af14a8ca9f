// Plays missions headless through the real executable with an input script.
#include <gtest/gtest.h>

#include <string>

#include "core/FileUtil.h"
#include "support/GameRun.h"
#include "support/TestSupport.h"

namespace qm {
namespace {

using test::GameRun;
using test::resultLine;
using test::runGame;
using test::TempDir;

// Runs the game executable headless once per call and judges it by its exit code and the fields of
// its result line. A test passes JSON to script, which yields an --input argument for play. The
// fixture is rebuilt for each test, so runs share a data folder only within one test.
class MissionRunTest : public ::testing::Test {
protected:
    // Numbers each file, so a second script in the same test does not overwrite the first. The
    // path is quoted because it goes into a command line.
    std::string script(const std::string& json) {
        auto file = dir.path() / ("input" + std::to_string(++scripts_) + ".json");
        EXPECT_TRUE(atomicWriteFile(file, json));
        return "--input '" + file.string() + "'";
    }
    GameRun play(const std::string& arguments) {
        return runGame("--headless --seed 3 --data-dir '" + (dir.path() / "data").string() + "' " + arguments);
    }
    TempDir dir;

private:
    int scripts_ = 0;
};

TEST_F(MissionRunTest, AScriptedMissionReportsItsStateOnOneLine) {
    GameRun run = play("--chapter 1 --mission 1 --frames 120 " + script(R"([
        {"frame": 2, "key": "start"},
        {"time": 0.5, "tilt": {"pitch": 0.2, "roll": 0.1}},
        {"frame": 60, "touch": "down", "at": [284, 160]},
        {"frame": 90, "touch": "up"}
    ])"));
    ASSERT_EQ(run.exitCode, 0) << run.output;
    auto result = resultLine(run.output);
    EXPECT_EQ(result["state"], "2") << run.output;
    EXPECT_EQ(result["code"], "0");
    EXPECT_EQ(result["chapter"], "1");
    EXPECT_EQ(result["mission"], "1");
    EXPECT_EQ(result["level"], "Level_Ponzi");
    EXPECT_EQ(result["frames"], "120");
    // The clock starts with the start key at frame 2, so 120 frames leave 118 of play, about 1.967
    // seconds. The tolerance lets one frame of 1/60 slip, but not two.
    EXPECT_NEAR(std::stod(result["time"]), 118.0 / 60, 0.02);
}

TEST_F(MissionRunTest, WithoutAStartTheBriefingWaitsAndPausingStopsTheClock) {
    auto waiting = resultLine(play("--chapter 2 --mission 3 --frames 30").output);
    EXPECT_EQ(waiting["state"], "1");
    EXPECT_EQ(waiting["level"], "Level_Order");
    EXPECT_EQ(waiting["time"], "0.000");
    auto paused = resultLine(play("--chapter 2 --mission 1 --frames 200 " +
                                  script(R"([{"frame": 1, "key": "start"}, {"frame": 61, "key": "pause"}])"))
                                 .output);
    EXPECT_EQ(paused["state"], "3");
    // Started at frame 1 and paused at frame 61: 60 frames make one second, and the remaining 139
    // add nothing.
    EXPECT_NEAR(std::stod(paused["time"]), 1.0, 0.05);
}

TEST_F(MissionRunTest, TheDuelArenasAndTheEndlessChapterLoadByNumber) {
    EXPECT_EQ(resultLine(play("--chapter 101 --frames 3").output)["level"], "Level_Multiplayer101");
    EXPECT_EQ(resultLine(play("--chapter 14 --mission 4 --frames 3").output)["level"], "Level_Endless");
    // A chapter the table does not have is a bad command line.
    GameRun none = play("--chapter 50 --frames 3");
    EXPECT_EQ(none.exitCode, 2) << none.output;
    // No result line may appear, since no mission ran.
    EXPECT_TRUE(resultLine(none.output).empty()) << none.output;
}

TEST_F(MissionRunTest, ABadScriptIsRefusedBeforeTheGameStarts) {
    // A key name of 1 MiB, to show that the error message stays bounded whatever the script holds.
    const std::string hugeKey = R"([{"frame": 1, "key": ")" + std::string(1 << 20, 'k') + R"("}])";
    for (const std::string& bad :
         {std::string(R"([{"frame": 1, "key": "jump"}])"), std::string(R"([{"frame": 1}])"), std::string("not json"),
          hugeKey}) {
        SCOPED_TRACE(bad.substr(0, 40));
        GameRun run = play("--chapter 1 --frames 3 " + script(bad));
        // The output is cut here too, so a failure does not flood the test log.
        EXPECT_EQ(run.exitCode, 2) << run.output.substr(0, 2000);
        EXPECT_NE(run.output.find("cannot use the input script"), std::string::npos) << run.output.substr(0, 2000);
        EXPECT_TRUE(resultLine(run.output).empty());
        EXPECT_LT(run.output.size(), 4000u);  // the unknown key is echoed cut short
    }
}

}  // namespace
}  // namespace qm
