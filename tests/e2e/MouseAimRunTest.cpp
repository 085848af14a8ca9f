// The first mission played in a window (SDL's offscreen driver, the software
// renderer) with the mouse alone: the mouse's events go onto SDL's queue as a
// player's mouse sends them, the held pointer looks the scope onto the swindler's
// head and the left button steadies and shoots.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "core/FileUtil.h"
#include "support/GameRun.h"
#include "support/TestSupport.h"

namespace qm {
namespace {

using test::resultLine;

// START MISSION on the briefing (four-inch phone points).
constexpr const char* kClickStart =
    R"({"frame": 40, "touch": "down", "at": [426, 279]}, {"frame": 41, "touch": "up", "at": [426, 279]})";
// The left button held for a third of a second under the scope, then let go.
constexpr const char* kShoot = R"({"frame": 150, "mouse": "down"}, {"frame": 170, "mouse": "up"})";

class MouseAimRunTest : public ::testing::Test {
protected:
    test::GameRun play(const std::string& script) {
        const auto file = dir.path() / ("input" + std::to_string(++runs_) + ".json");
        EXPECT_TRUE(atomicWriteFile(file, "[" + script + "]"));
        ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
        return test::runGame("--seed 3 --chapter 1 --mission 1 --size 568x320 --frames 180 --input '" + file.string() +
                             "' --data-dir '" + (dir.path() / ("data" + std::to_string(runs_))).string() + "'");
    }
    test::TempDir dir;

private:
    int runs_ = 0;
};

TEST_F(MouseAimRunTest, TheMouseAloneLooksOntoTheTargetAndShootsIt) {
    // 190 pixels right and 32 up, a little each other frame (the shipped 0.003 scene units a pixel).
    std::string moves;
    for (int i = 0; i < 16; ++i)
        moves += R"({"frame": )" + std::to_string(60 + 2 * i) + R"(, "mouse": {"move": [)" +
                 std::to_string(i < 14 ? 12 : 11) + ", -2]}},";
    test::GameRun aimed = play(std::string(kClickStart) + "," + moves + kShoot);
    if (aimed.output.find("no game window") != std::string::npos) GTEST_SKIP() << "no GL ES window on this machine";
    ASSERT_EQ(aimed.exitCode, 0) << aimed.output;
    auto line = resultLine(aimed.output);
    EXPECT_EQ(line["shots"], "1") << aimed.output;
    EXPECT_EQ(line["kills"], "1") << aimed.output;

    // The same shot without the mouse's moves misses: the scope was not on him to begin with.
    auto still = resultLine(play(std::string(kClickStart) + "," + kShoot).output);
    EXPECT_EQ(still["shots"], "1");
    EXPECT_EQ(still["kills"], "0");
}

}  // namespace
}  // namespace qm
