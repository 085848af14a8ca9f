// A mission's whole road through the real executable: the loading cover, the
// briefing on each kind of screen, the start by a click on the briefing, play,
// the result screen with its code, and retrying from it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "core/FileUtil.h"
#include "support/GameRun.h"
#include "support/RequiredServices.h"
#include "support/TestSupport.h"

namespace qm {
namespace {

using test::resultLine;

// Clicks on the briefing's START MISSION and on the result screen's RETRY (four-inch phone points).
constexpr const char* kClickStart = R"({"frame": 40, "touch": "down", "at": [426, 279]}, {"frame": 41, "touch": "up", "at": [426, 279]})";
// The swindler of the first mission: tilt the scope onto his head, hold, lift.
constexpr const char* kShootTheTarget = R"(
    {"frame": 50, "tilt": {"pitch": 0.2, "roll": 0}}, {"frame": 114, "tilt": {"pitch": 0, "roll": 0.1}},
    {"frame": 146, "tilt": {"pitch": 0, "roll": 0}},
    {"frame": 150, "touch": "down", "at": [284, 160]}, {"frame": 170, "touch": "up", "at": [284, 160]})";

class MissionFlowTest : public ::testing::Test {
protected:
    test::GameRun play(const std::string& arguments, const std::string& script = "") {
        std::string input;
        if (!script.empty()) {
            const auto file = dir.path() / ("input" + std::to_string(++runs_) + ".json");
            EXPECT_TRUE(atomicWriteFile(file, "[" + script + "]"));
            input = " --input '" + file.string() + "'";
        }
        return test::runGame("--headless --seed 3 --chapter 1 --mission 1 --data-dir '" +
                             (dir.path() / "data").string() + "' " + arguments + input);
    }
    // A screenshot after the run; nothing when the machine has no GL ES context.
    std::optional<Image> shoot(const std::string& arguments) {
        return test::runGameForScreenshot("--headless --seed 3 --chapter 1 --mission 1 --data-dir '" +
                                              (dir.path() / "data").string() + "' " + arguments,
                                          dir.path() / ("shot" + std::to_string(++runs_) + ".png"));
    }
    static const uint8_t* pixel(const Image& image, int x, int y) { return test::pixelOf(image, x, y); }
    test::TempDir dir;

private:
    int runs_ = 0;
};

TEST_F(MissionFlowTest, TheLoadingCoverAndTheBriefingFitEachScreen) {
    struct Case {
        const char* device;
        int width, height;
        int startX, startY;  // the centre of START MISSION, in pixels
    } cases[] = {{"iphone4", 960, 640, 676, 558}, {"iphone5", 1136, 640, 852, 558}, {"ipad3", 2048, 1536, 1536, 1340}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.device);
        const std::string device = std::string("--device ") + c.device;
        auto cover = shoot(device + " --frames 0");
        if (!cover) return test::missingGl();
        ASSERT_EQ(cover->width, c.width);
        ASSERT_EQ(cover->height, c.height);
        // The whole screen under the cover's colour, its white LOADING... across the middle.
        for (auto [x, y] : {std::pair{2, 2}, {c.width - 3, c.height - 3}}) EXPECT_EQ(int(pixel(*cover, x, y)[2]), 24);
        bool white = false;
        for (int x = c.width / 3; x < 2 * c.width / 3; ++x)
            if (pixel(*cover, x, c.height / 2)[0] > 200) white = true;
        EXPECT_TRUE(white);

        auto briefing = shoot(device + " --frames 60");
        ASSERT_TRUE(briefing);
        // The button's red left of its title, where it lies only when the panel fits the screen.
        const uint8_t* start = pixel(*briefing, c.startX - c.width / 12, c.startY);
        EXPECT_GT(int(start[0]), int(start[1]) + 60);
    }
}

TEST_F(MissionFlowTest, AClickOnTheBriefingStartsTheMissionOnlyOnceItTakesTouches) {
    // Within half a second of the loading cover's going the briefing ignores the click.
    auto early = resultLine(play("--frames 40", R"({"frame": 10, "touch": "down", "at": [426, 279]},
                                                   {"frame": 11, "touch": "up", "at": [426, 279]})")
                                .output);
    EXPECT_EQ(early["state"], "1");
    auto started = resultLine(play("--frames 100", kClickStart).output);
    EXPECT_EQ(started["state"], "2");
    EXPECT_NEAR(std::stod(started["time"]), 59.0 / 60, 0.05);
}

TEST_F(MissionFlowTest, AWonMissionShowsTheResultAndRetryStartsItAgainAtTheBriefing) {
    const std::string won = std::string(kClickStart) + "," + kShootTheTarget;
    test::GameRun result = play("--frames 560", won);
    auto line = resultLine(result.output);
    EXPECT_EQ(line["state"], "5") << result.output;
    EXPECT_EQ(line["code"], "1");

    // RETRY on the result screen: the mission loads again and waits at its briefing.
    auto again = resultLine(play("--frames 600", won + R"(, {"frame": 580, "touch": "down", "at": [350, 268]},
                                                             {"frame": 581, "touch": "up", "at": [350, 268]})")
                                .output);
    EXPECT_EQ(again["state"], "1");
    EXPECT_EQ(again["code"], "0");
    EXPECT_EQ(again["time"], "0.000");
}

// The desktop's own backends (its app, window, tilt input and stores), on SDL's
// offscreen driver so no display is needed: a mission runs and the game ends cleanly.
TEST_F(MissionFlowTest, TheDesktopGameEndsCleanly) {
    ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
    test::GameRun run = test::runGame("--seed 3 --chapter 1 --mission 1 --frames 30 --data-dir '" +
                                      (dir.path() / "desktop").string() + "'");
    if (run.output.find("no game window") != std::string::npos) return test::missingGl("no game window");
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(resultLine(run.output)["state"], "1");
    // Not a line from the sound or video libraries, with or without a sound card.
    EXPECT_EQ(test::foreignLines(run.output), std::vector<std::string>{});
}

// A game opened in a window without --chapter opens on the title; the progress
// made in a mission is there when it opens again.
TEST_F(MissionFlowTest, AWindowWithoutAChapterOpensTheTitleAndKeepsTheProgress) {
    ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
    const auto none = dir.path() / "none.json";
    ASSERT_TRUE(atomicWriteFile(none, "[]"));
    const std::string desktop =
        "--seed 3 --frames 5 --input '" + none.string() + "' --data-dir '" + (dir.path() / "data").string() + "'";
    test::GameRun first = test::runGame(desktop);
    if (first.output.find("no game window") != std::string::npos) return test::missingGl("no game window");
    EXPECT_EQ(resultLine(first.output)["screen"], "MainMenuViewController") << first.output;
    EXPECT_EQ(resultLine(first.output)["level"], "none");

    ASSERT_EQ(resultLine(play("--frames 560", std::string(kClickStart) + "," + kShootTheTarget).output)["beaten"], "1");
    auto next = resultLine(test::runGame(desktop + " --chapter 1 --mission 2").output);
    EXPECT_EQ(next["beaten"], "1");
    EXPECT_EQ(next["level"], "Level_Meeting");
}

}  // namespace
}  // namespace qm
