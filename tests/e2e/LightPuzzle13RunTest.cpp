// Chapter 13's light puzzles played headless through the real executable by
// the input scripts of tests/fixtures/events, with the silenced scope
// equipped: each won, and lost by each of its losses.
#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>

#include "core/Paths.h"
#include "core/Value.h"
#include "game/records/RecordsManager.h"
#include "libs/filesaver/LarkFileSaver.h"
#include "support/GameRun.h"
#include "support/TestSupport.h"

namespace qm {
namespace {

struct Light13Script {
    int mission;
    const char* script;  // under tests/fixtures/events
    int frames;
    const char* level;
    int code;
    int kills, shots;
};

void PrintTo(const Light13Script& w, std::ostream* out) { *out << w.script; }

class LightPuzzle13RunTest : public ::testing::TestWithParam<Light13Script> {
protected:
    test::GameRun run(const Light13Script& w) {
        const std::filesystem::path data = dir.path() / "data";
        constexpr int32_t kSilencedScope = 3;
        Paths::shared().setDataDir(data);
        auto saver = LarkFileSaver::initWithFileTypeToSaveUseCryptography(LarkFileSaver::kFileTypeFile, false);
        EXPECT_TRUE(saver->saveObjectWithKey(Value(Value::Dictionary{{"aim", Value(kSilencedScope)}}),
                                             RecordsManager::kRecordKey));
        Paths::reset();
        const std::string fixture = std::string(QM_FIXTURE_DIR) + "/events/" + w.script;
        return test::runGame("--headless --seed 3 --data-dir '" + data.string() + "' --chapter 13 --mission " +
                             std::to_string(w.mission) + " --frames " + std::to_string(w.frames) + " --input '" +
                             fixture + "'");
    }
    test::TempDir dir;
};

TEST_P(LightPuzzle13RunTest, TheScriptEndsTheMissionWithItsResult) {
    const Light13Script& w = GetParam();
    test::GameRun game = run(w);
    ASSERT_EQ(game.exitCode, 0) << game.output;
    auto result = test::resultLine(game.output);
    EXPECT_EQ(result["level"], w.level) << game.output;
    EXPECT_EQ(result["code"], std::to_string(w.code)) << game.output;
    EXPECT_EQ(result["state"], "5") << game.output.substr(game.output.find("result "));
    EXPECT_EQ(result["kills"], std::to_string(w.kills));
    EXPECT_EQ(result["shots"], std::to_string(w.shots));
    EXPECT_EQ(result["beaten"], std::to_string(w.code == 1 ? w.mission : 0));
}

std::string scriptName(const ::testing::TestParamInfo<Light13Script>& info) {
    const std::string script = info.param.script;
    return script.substr(0, script.find('.')) + "_mission" + std::to_string(info.param.mission);
}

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
    scriptName);

}  // namespace
}  // namespace qm
