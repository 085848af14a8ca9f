// Chapter 9's wind-changing missions played headless through the real
// executable by the input scripts of tests/fixtures/events: each won by a
// shot timed and aimed off the target by the wind of that moment, and lost by
// each of its own losses.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "support/GameRun.h"
#include "support/TestSupport.h"

namespace qm {
namespace {

struct WindScript {
    int mission;
    const char* script;  // under tests/fixtures/events
    int frames;
    const char* level;
    int code;
    int kills, shots;
};

void PrintTo(const WindScript& w, std::ostream* out) { *out << w.script; }

class WindChangingRunTest : public ::testing::TestWithParam<WindScript> {
protected:
    test::TempDir dir;
};

TEST_P(WindChangingRunTest, TheScriptEndsTheMissionWithItsResult) {
    const WindScript& w = GetParam();
    const std::string fixture = std::string(QM_FIXTURE_DIR) + "/events/" + w.script;
    test::GameRun game = test::runGame("--headless --seed 3 --data-dir '" + (dir.path() / "data").string() +
                                       "' --chapter 9 --mission " + std::to_string(w.mission) + " --frames " +
                                       std::to_string(w.frames) + " --input '" + fixture + "'");
    ASSERT_EQ(game.exitCode, 0) << game.output;
    auto result = test::resultLine(game.output);
    EXPECT_EQ(result["level"], w.level) << game.output;
    EXPECT_EQ(result["code"], std::to_string(w.code)) << game.output;
    EXPECT_EQ(result["state"], "5") << game.output.substr(game.output.find("result "));
    EXPECT_EQ(result["kills"], std::to_string(w.kills));
    EXPECT_EQ(result["shots"], std::to_string(w.shots));
    EXPECT_EQ(result["beaten"], std::to_string(w.code == 1 ? w.mission : 0));
}

std::string scriptName(const ::testing::TestParamInfo<WindScript>& info) {
    const std::string script = info.param.script;
    return script.substr(0, script.find('.')) + "_mission" + std::to_string(info.param.mission);
}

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
    scriptName);

}  // namespace
}  // namespace qm
