// Chapter 9's wind-changing missions played headless through the real
// executable by the input scripts of tests/fixtures/events: each won by a
// shot timed and aimed off the target by the wind of that moment, and lost by
// each of its own losses.
#include <gtest/gtest.h>

#include <ostream>

#include "support/EventMissionRun.h"

namespace qm {
namespace {

struct WindScript : test::EventScript {};

void PrintTo(const WindScript& w, std::ostream* out) { *out << w.script; }

class WindChangingRunTest : public test::EventMissionRunTest<WindScript> {};

TEST_P(WindChangingRunTest, TheScriptEndsTheMissionWithItsResult) { playsToItsResult(9); }

INSTANTIATE_TEST_SUITE_P(
    Missions, WindChangingRunTest,
    ::testing::Values(
        // At nine seconds the station's wind is +16.
        WindScript{1, "wind_train_win.json", 700, "Level_WindChangingTrain", 1, 1, 1},
        WindScript{1, "wind_scared_off.json", 500, "Level_WindChangingTrain", 15, 0, 1},
        WindScript{2, "wind_windy_win.json", 400, "Level_WindyChanging", 1, 1, 1},
        // Scared in the middle of the site he is still in sight when his two seconds are up.
        WindScript{2, "wind_windy_late_miss.json", 1150, "Level_WindyChanging", 13, 0, 1},
        WindScript{2, "wind_no_shot.json", 1500, "Level_WindyChanging", 15, 0, 0},
        // The walker passes in front of the first target: one shot, three down.
        WindScript{3, "wind_cafe_win.json", 700, "Level_WindChangingCafe", 1, 3, 1},
        WindScript{3, "wind_scared_off.json", 500, "Level_WindChangingCafe", 15, 0, 1},
        WindScript{4, "wind_bridge_win.json", 400, "Level_WindChangingBridge", 1, 1, 1},
        WindScript{4, "wind_no_shot.json", 900, "Level_WindChangingBridge", 15, 0, 0}),
    test::eventScriptName<WindScript>);

}  // namespace
}  // namespace qm
