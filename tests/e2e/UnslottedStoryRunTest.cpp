// The finished mission scripts no chapter slot names, played end to end by the
// test build of the game that puts the one QM_TEST_LEVEL names in the first
// story mission's cell. Scripts under tests/fixtures/story tilt the scope onto
// a head and shoot, or shoot at the opening view, or wait.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>

#include "support/GameRun.h"
#include "support/RequiredServices.h"
#include "support/TestSupport.h"

namespace qm {
namespace {

struct UnslottedScript {
    const char* level;
    const char* script;  // under tests/fixtures/story
    int frames;
    int code;
    int kills;
    int shots;
};

void PrintTo(const UnslottedScript& m, std::ostream* out) { *out << m.level << " " << m.script; }

std::string arguments(const std::filesystem::path& data, int frames, const std::string& more) {
    return "--headless --seed 3 --data-dir '" + data.string() + "' --chapter 1 --mission 1 --frames " +
           std::to_string(frames) + " " + more;
}

std::string levelSetting(const std::string& level) { return "QM_TEST_LEVEL='" + level + "'"; }

class UnslottedStoryRunTest : public ::testing::TestWithParam<UnslottedScript> {
protected:
    test::TempDir dir;
};

TEST_P(UnslottedStoryRunTest, TheScriptEndsTheMissionWithItsResult) {
    const UnslottedScript& r = GetParam();
    const std::string fixture = std::string(QM_FIXTURE_DIR) + "/story/" + r.script;
    test::GameRun run = test::runProgram(QM_UNSLOTTED_STORY, levelSetting(r.level),
                                         arguments(dir.path() / "data", r.frames, "--input '" + fixture + "'"));
    ASSERT_EQ(run.exitCode, 0) << run.output;
    auto result = test::resultLine(run.output);
    EXPECT_EQ(result["level"], r.level) << run.output;
    EXPECT_EQ(result["code"], std::to_string(r.code)) << run.output;
    EXPECT_EQ(result["state"], "5");  // the result screen is up
    EXPECT_EQ(result["kills"], std::to_string(r.kills));
    EXPECT_EQ(result["shots"], std::to_string(r.shots));
}

std::string caseName(const ::testing::TestParamInfo<UnslottedScript>& info) {
    const std::string script = info.param.script;
    return std::string(info.param.level).substr(6) + "_" + script.substr(0, script.find('.'));
}

// unslotted_miss shoots at the opening view at 3.3 s and hits nobody;
// unslotted_no_shot only starts the mission.
INSTANTIATE_TEST_SUITE_P(
    Results, UnslottedStoryRunTest,
    ::testing::Values(
        // Jack and John stand too far apart for one bullet: the miss and one of the two both lose.
        UnslottedScript{"Level_Cafe", "unslotted_miss.json", 500, 17, 0, 1},
        UnslottedScript{"Level_Cafe", "cafe_one_of_two.json", 500, 17, 1, 1},
        UnslottedScript{"Level_Gang", "gang_win.json", 500, 1, 2, 2},
        UnslottedScript{"Level_BodyGuard", "bodyguard_win.json", 400, 1, 1, 1},
        UnslottedScript{"Level_BodyGuard", "bodyguard_walker_shot.json", 400, 8, 1, 1},
        UnslottedScript{"Level_BodyGuard", "bodyguard_judge_shot.json", 400, 9, 1, 1},
        UnslottedScript{"Level_BodyGuard", "unslotted_no_shot.json", 600, 10, 0, 0},
        UnslottedScript{"Level_Precision", "precision_win.json", 400, 1, 1, 1},
        UnslottedScript{"Level_Precision", "unslotted_miss.json", 700, 15, 0, 1},
        UnslottedScript{"Level_Briefing", "briefing_win.json", 500, 1, 1, 1},
        UnslottedScript{"Level_Briefing", "briefing_bystander_shot.json", 500, 8, 1, 1},
        UnslottedScript{"Level_Briefing", "unslotted_miss.json", 600, 13, 0, 1},
        // Nobody stands in the hotel's doorway: the first shot wins.
        UnslottedScript{"Level_Cornered", "unslotted_miss.json", 500, 1, 0, 1},
        UnslottedScript{"Level_OldCriminals", "oldcriminals_win.json", 500, 1, 3, 3},
        UnslottedScript{"Level_OldCriminals", "oldcriminals_innocent_shot.json", 400, 8, 1, 1},
        UnslottedScript{"Level_OldCriminals", "unslotted_miss.json", 700, 15, 0, 1},
        UnslottedScript{"Level_Construction", "construction_win.json", 400, 1, 1, 1},
        UnslottedScript{"Level_Construction", "construction_suspect_shot.json", 400, 8, 1, 1},
        UnslottedScript{"Level_Construction", "unslotted_miss.json", 500, 15, 0, 1},
        // Two of the gang stand in one line at 3.3 s: five dead with four shots.
        UnslottedScript{"Level_SuperGang", "supergang_win.json", 800, 1, 5, 4},
        UnslottedScript{"Level_SuperGang", "unslotted_miss.json", 700, 15, 0, 1},
        // Each attacker shot as he comes into reach, the nearest to the victim first: all thirty in a minute.
        UnslottedScript{"Level_ShootoutTeste", "shootoutteste_win.json", 3800, 1, 30, 30},
        UnslottedScript{"Level_ShootoutTeste", "shootoutteste_victim_shot.json", 400, 8, 1, 1},
        UnslottedScript{"Level_ShootoutTeste", "unslotted_no_shot.json", 900, 11, 0, 0}),
    caseName);

TEST(UnslottedStoryProgramTest, AVariableNamingNoUnslottedScriptStopsItWithAClearMessage) {
    test::TempDir dir;
    // Unset, empty, a chapter's own script, no script at all.
    for (const char* setting : {"", "QM_TEST_LEVEL=''", "QM_TEST_LEVEL=Level_Ponzi", "QM_TEST_LEVEL=Level_Nobody"}) {
        SCOPED_TRACE(setting);
        test::GameRun run = test::runProgram(QM_UNSLOTTED_STORY, std::string("env -u QM_TEST_LEVEL ") + setting,
                                             arguments(dir.path() / "data", 10, ""));
        EXPECT_EQ(run.exitCode, 2) << run.output;
        EXPECT_NE(run.output.find("names no mission script without a chapter slot"), std::string::npos)
            << run.output;
        EXPECT_TRUE(test::resultLine(run.output).empty());
        EXPECT_FALSE(std::filesystem::exists(dir.path() / "data"));  // stopped before the game began
    }
}

// Half a second into each, on the phone: the scene under the scope, not the map
// or the briefing left behind.
TEST(UnslottedStoryProgramTest, EachDrawsItsSceneOnThePhone) {
    test::TempDir dir;
    const std::string start = (dir.path() / "start.json").string();
    std::ofstream(start) << R"([{"frame": 2, "key": "start"}])";
    for (const char* level : {"Level_Cafe", "Level_Gang", "Level_BodyGuard", "Level_Precision", "Level_Briefing",
                              "Level_Cornered", "Level_OldCriminals", "Level_Construction", "Level_SuperGang",
                              "Level_ShootoutTeste"}) {
        SCOPED_TRACE(level);
        const auto shot = dir.path() / (std::string(level) + ".png");
        auto image = test::runProgramForScreenshot(
            QM_UNSLOTTED_STORY, levelSetting(level),
            arguments(dir.path() / level, 30, "--idiom phone --input '" + start + "'"), shot);
        if (!image) return test::missingGl();
        ASSERT_EQ(image->width, 1136);
        ASSERT_EQ(image->height, 640);
        // The scope's round view in the middle shows the scene; beside it lies the dark mask.
        auto brightness = [&](int x0, int y0, int x1, int y1) {
            long sum = 0;
            for (int y = y0; y < y1; ++y)
                for (int x = x0; x < x1; ++x) {
                    const uint8_t* p = test::pixelOf(*image, x, y);
                    sum += p[0] + p[1] + p[2];
                }
            return double(sum) / (3.0 * (x1 - x0) * (y1 - y0));
        };
        EXPECT_GT(brightness(400, 100, 736, 540), 40);
        EXPECT_LT(brightness(120, 120, 220, 520), 15);
    }
}

}  // namespace
}  // namespace qm
