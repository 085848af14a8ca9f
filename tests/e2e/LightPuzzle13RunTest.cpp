// Chapter 13's light puzzles played headless through the real executable by
// the input scripts of tests/fixtures/events, with the silenced scope
// equipped: each won, and lost by each of its losses.
#include <gtest/gtest.h>

#include <ostream>

#include "support/EventMissionRun.h"

namespace qm {
namespace {

struct Light13Script : test::EventScript {};

void PrintTo(const Light13Script& w, std::ostream* out) { *out << w.script; }

class LightPuzzle13RunTest : public test::EventMissionRunTest<Light13Script> {};

TEST_P(LightPuzzle13RunTest, TheScriptEndsTheMissionWithItsResult) { playsToItsResult(13, test::equipTheSilencedScope); }

INSTANTIATE_TEST_SUITE_P(
    Missions, LightPuzzle13RunTest,
    ::testing::Values(
        // The antenna, then the man in front of the window.
        Light13Script{1, "light13_tv_win.json", 700, "Level_LightTV", 1, 1, 2},
        Light13Script{1, "light_no_shot.json", 2250, "Level_LightTV", 13, 0, 0},
        Light13Script{1, "light13_tv_window_shots.json", 400, "Level_LightTV", 13, 0, 4},
        Light13Script{1, "light13_tv_back_from_window.json", 1000, "Level_LightTV", 13, 0, 1},
        // Three with the first shot, then the two running east.
        Light13Script{2, "light13_gang_win.json", 700, "Level_LightSuperGang", 1, 5, 3},
        Light13Script{2, "light13_gang_escape.json", 600, "Level_LightSuperGang", 15, 1, 1},
        // The lamp, the two walkers in the dark middle, the man on the left.
        Light13Script{3, "light13_bridge_win.json", 700, "Level_LightBridge", 1, 3, 4},
        Light13Script{3, "light13_bridge_lit_kill.json", 600, "Level_LightBridge", 13, 1, 1},
        // The four while the band is away, before 8 s.
        Light13Script{4, "light13_lighthouse_win.json", 800, "Level_LightMovingHangar", 1, 4, 4},
        Light13Script{4, "light13_lighthouse_lit_kill.json", 600, "Level_LightMovingHangar", 13, 1, 1}),
    test::eventScriptName<Light13Script>);

}  // namespace
}  // namespace qm
