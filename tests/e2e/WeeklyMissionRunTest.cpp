// The weekly scenes played headless through the real executable, each by the
// input scripts of tests/fixtures/events: won, lost by a bystander shot (8) and
// lost to an escape (15), one by the last bullet fired. The week's set and
// target kind come from a settings file, as the map will choose them.
#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>

#include "core/FileUtil.h"
#include "support/EventMissionRun.h"
#include "support/GameRun.h"
#include "support/TestSupport.h"

namespace qm {
namespace {

struct WeeklyScript {
    int set, mission;
    const char* script;  // under tests/fixtures/events
    int frames;
    const char* level;
    int code;
    int kills, shots;
    int kind = 0;            // the week's target kind
    bool silenced = false;   // a record with the silenced scope equipped
};

void PrintTo(const WeeklyScript& w, std::ostream* out) { *out << w.script; }

class WeeklyMissionRunTest : public ::testing::TestWithParam<WeeklyScript> {
protected:
    test::GameRun run(const WeeklyScript& w) {
        const std::filesystem::path data = dir.path() / "data", settings = dir.path() / "settings.json";
        if (w.silenced && !std::filesystem::exists(data)) test::equipTheSilencedScope(data);
        EXPECT_TRUE(atomicWriteFile(settings, "{\"weekly.difficulty\": " + std::to_string(w.set) +
                                                  ", \"weekly.target\": " + std::to_string(w.kind) + "}"));
        const std::string fixture = std::string(QM_FIXTURE_DIR) + "/events/" + w.script;
        return test::runGame("--headless --seed 3 --data-dir '" + data.string() + "' --settings '" +
                             settings.string() + "' --chapter 18 --mission " + std::to_string(w.mission) +
                             " --frames " + std::to_string(w.frames) + " --input '" + fixture + "'");
    }
    test::TempDir dir;
};

TEST_P(WeeklyMissionRunTest, TheScriptEndsTheSceneWithItsResult) {
    const WeeklyScript& w = GetParam();
    test::GameRun game = run(w);
    ASSERT_EQ(game.exitCode, 0) << game.output;
    auto result = test::resultLine(game.output);
    EXPECT_EQ(result["level"], w.level) << game.output;
    EXPECT_EQ(result["code"], std::to_string(w.code)) << game.output;
    EXPECT_EQ(result["state"], "5") << game.output.substr(game.output.find("result "));
    EXPECT_EQ(result["kills"], std::to_string(w.kills));
    EXPECT_EQ(result["shots"], std::to_string(w.shots));
    // Every shot took one of the chapter's twenty bullets.
    EXPECT_EQ(result["bullets"], std::to_string(20 - w.shots));
    EXPECT_EQ(result["money"], "200");  // the weekly scenes pay no achievement
}

std::string scriptName(const ::testing::TestParamInfo<WeeklyScript>& info) {
    const std::string script = info.param.script;
    return script.substr(0, script.find('.')) + "_set" + std::to_string(info.param.set) + "_mission" +
           std::to_string(info.param.mission);
}

// One bullet can kill two where they stand together: the mansion's walker and
// its watchman, the stairs' pacing man and his mate, two of the builders.
INSTANTIATE_TEST_SUITE_P(
    Scenes, WeeklyMissionRunTest,
    ::testing::Values(
        WeeklyScript{0, 1, "weekly_street_win.json", 700, "Level_WeeklyStreet", 1, 1, 1},
        WeeklyScript{0, 1, "weekly_street_bystander.json", 400, "Level_WeeklyStreet", 8, 1, 1},
        WeeklyScript{0, 1, "weekly_walked_off.json", 1100, "Level_WeeklyStreet", 15, 0, 0, 1},
        WeeklyScript{0, 2, "weekly_alley_win.json", 500, "Level_WeeklyAlley", 1, 3, 3, 2},
        WeeklyScript{0, 2, "weekly_alley_scared_off.json", 500, "Level_WeeklyAlley", 15, 0, 1},
        WeeklyScript{0, 3, "weekly_graffitti_win.json", 800, "Level_WeeklyGraffitti", 1, 1, 1, 1},
        WeeklyScript{0, 3, "weekly_graffitti_bystander.json", 400, "Level_WeeklyGraffitti", 8, 1, 1},
        WeeklyScript{0, 3, "weekly_walked_off.json", 1200, "Level_WeeklyGraffitti", 15, 0, 0},
        WeeklyScript{0, 4, "weekly_bank_win.json", 700, "Level_WeeklyBank", 1, 1, 1},
        WeeklyScript{0, 4, "weekly_bank_bystander.json", 400, "Level_WeeklyBank", 8, 1, 1},
        WeeklyScript{0, 4, "weekly_walked_off.json", 1000, "Level_WeeklyBank", 15, 0, 0, 2},
        WeeklyScript{0, 5, "weekly_mansion_win.json", 900, "Level_WeeklyMansion", 1, 3, 2},
        WeeklyScript{0, 5, "weekly_mansion_bystander.json", 400, "Level_WeeklyMansion", 8, 1, 1},
        WeeklyScript{0, 5, "weekly_walked_off.json", 1000, "Level_WeeklyMansion", 15, 0, 0},
        WeeklyScript{1, 4, "weekly_stairs_win.json", 500, "Level_WeeklyStairs", 1, 2, 1, 1},
        WeeklyScript{1, 4, "weekly_stairs_bystander.json", 400, "Level_WeeklyStairs", 8, 1, 1},
        WeeklyScript{1, 4, "weekly_stairs_scared_off.json", 500, "Level_WeeklyStairs", 15, 0, 1},
        // Silenced misses scare nobody: the targets stay until the twentieth bullet is gone.
        WeeklyScript{1, 4, "weekly_stairs_last_bullet.json", 1560, "Level_WeeklyStairs", 15, 0, 20, 0, true},
        WeeklyScript{2, 5, "weekly_construction_win.json", 800, "Level_WeeklyConstruction", 1, 4, 3, 2},
        WeeklyScript{2, 5, "weekly_construction_bystander.json", 500, "Level_WeeklyConstruction", 8, 1, 1},
        WeeklyScript{2, 5, "weekly_walked_off.json", 1100, "Level_WeeklyConstruction", 15, 0, 0}),
    scriptName);

// The same seed, the same run: the whole result line repeats.
TEST(WeeklyMissionSeedTest, ASeedGivesOneResultLine) {
    std::string lines[2];
    for (auto& line : lines) {
        test::TempDir dir;
        const std::string fixture = std::string(QM_FIXTURE_DIR) + "/events/weekly_mansion_win.json";
        test::GameRun game = test::runGame("--headless --seed 11 --data-dir '" + (dir.path() / "data").string() +
                                           "' --chapter 18 --mission 5 --frames 900 --input '" + fixture + "'");
        ASSERT_EQ(game.exitCode, 0) << game.output;
        const size_t at = game.output.find("result ");
        ASSERT_NE(at, std::string::npos);
        line = game.output.substr(at, game.output.find('\n', at) - at);
    }
    EXPECT_EQ(lines[0], lines[1]);
}

}  // namespace
}  // namespace qm
