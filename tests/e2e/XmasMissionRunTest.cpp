// The Christmas chapter played headless through the real executable by the
// input scripts of tests/fixtures/events: each mission won and lost by each of
// its losses, and the lights and the bells once more in the easier group.
#include <gtest/gtest.h>

#include <ostream>

#include "support/EventMissionRun.h"

namespace qm {
namespace {

struct XmasScript : test::EventScript {};

void PrintTo(const XmasScript& x, std::ostream* out) { *out << x.script << " mission " << x.mission; }

class XmasMissionRunTest : public test::EventMissionRunTest<XmasScript> {};

TEST_P(XmasMissionRunTest, TheScriptEndsTheMissionWithItsResult) { playsToItsResult(15); }

INSTANTIATE_TEST_SUITE_P(
    Missions, XmasMissionRunTest,
    ::testing::Values(
        // The lights: one criminal shot walking, the other as he runs off; the
        // survivor of one shot leaves the picture; a passer-by; the blackout.
        XmasScript{1, "xmas_lights_win.json", 400, "Level_XmasLights", 1, 2, 2},
        XmasScript{1, "xmas_lights_win_easier.json", 400, "Level_XmasLights", 1, 2, 2, true},
        XmasScript{1, "xmas_lights_walked_off.json", 500, "Level_XmasLights", 13, 1, 1},
        XmasScript{1, "xmas_lights_passerby.json", 400, "Level_XmasLights", 8, 1, 1},
        XmasScript{1, "xmas_no_shot.json", 800, "Level_XmasLights", 14, 0, 0},
        // Lapland: shot at his first stop, or at the door.
        XmasScript{2, "xmas_lapland_win.json", 300, "Level_XmasLapland", 1, 1, 1},
        XmasScript{2, "xmas_no_shot.json", 1000, "Level_XmasLapland", 13, 0, 0},
        // The bells: centre, left, right before each pass (one bell in the easier
        // group, whose thief passes once); the thief shot; the theft.
        XmasScript{3, "xmas_bells_win.json", 2400, "Level_XmasBells", 1, 0, 3},  // a rung bell is a prop, no kill
        XmasScript{3, "xmas_bells_win_easier.json", 800, "Level_XmasBells", 1, 0, 1, true},
        XmasScript{3, "xmas_bells_thief_shot.json", 300, "Level_XmasBells", 8, 1, 1},
        XmasScript{3, "xmas_no_shot.json", 650, "Level_XmasBells", 14, 0, 0},
        // The sleigh: the impostor shot walking; scared off; the take-off.
        XmasScript{4, "xmas_sleigh_win.json", 550, "Level_XmasSleigh", 1, 1, 1},
        XmasScript{4, "xmas_sleigh_scared_off.json", 600, "Level_XmasSleigh", 15, 0, 1},
        XmasScript{4, "xmas_no_shot.json", 800, "Level_XmasSleigh", 13, 0, 0},
        // The chimney: the gunman shot; Santa shot; the gunman's shot.
        XmasScript{5, "xmas_chimney_win.json", 600, "Level_XmasChimney", 1, 1, 1},
        XmasScript{5, "xmas_chimney_santa_shot.json", 500, "Level_XmasChimney", 8, 1, 1},
        XmasScript{5, "xmas_no_shot.json", 800, "Level_XmasChimney", 11, 0, 0}),
    test::eventScriptName<XmasScript>);

}  // namespace
}  // namespace qm
