// Chapter 12's light puzzles played headless through the real executable by
// the input scripts of tests/fixtures/events, with the silenced scope
// equipped: each won (the tutorial's win presses the night-vision button on
// the way), and lost by its one loss, a target out of the scene.
#include <gtest/gtest.h>

#include <ostream>

#include "support/EventMissionRun.h"

namespace qm {
namespace {

struct LightScript : test::EventScript {};

void PrintTo(const LightScript& w, std::ostream* out) { *out << w.script; }

class LightPuzzleRunTest : public test::EventMissionRunTest<LightScript> {};

TEST_P(LightPuzzleRunTest, TheScriptEndsTheMissionWithItsResult) { playsToItsResult(12, test::equipTheSilencedScope); }

INSTANTIATE_TEST_SUITE_P(
    Missions, LightPuzzleRunTest,
    ::testing::Values(
        // The watcher in the dark first, then the one in the light; night vision on meanwhile.
        LightScript{1, "light_tutorial_win.json", 500, "Level_LightTutorial", 1, 2, 2},
        // The one in the light first: the watcher sees him fall and runs out.
        LightScript{1, "light_tutorial_watcher_fled.json", 500, "Level_LightTutorial", 13, 1, 1},
        // The lamp out first, then the four in the dark, the walker before he leaves.
        LightScript{2, "light_hangar_win.json", 700, "Level_LightHangar", 1, 4, 5},
        LightScript{2, "light_hangar_lit_kill.json", 500, "Level_LightHangar", 13, 1, 1},
        // The walker in the dark middle, the lamp, the two sent walking, the one on the right.
        LightScript{3, "light_hotel_win.json", 1000, "Level_LightHotel", 1, 4, 5},
        LightScript{3, "light_no_shot.json", 1000, "Level_LightHotel", 13, 0, 0},
        // The one in the dark first, then the pair: the second shot as he runs.
        LightScript{4, "light_corner_win.json", 600, "Level_LightCorner", 1, 3, 3},
        LightScript{4, "light_corner_pair_alarmed.json", 600, "Level_LightCorner", 13, 1, 1}),
    test::eventScriptName<LightScript>);

}  // namespace
}  // namespace qm
