// The July 4th chapter played headless through the real executable by the input
// scripts of tests/fixtures/events: each mission won and lost by each of its losses.
#include <gtest/gtest.h>

#include <ostream>
#include <filesystem>
#include <string>

#include "support/EventMissionRun.h"
#include "support/GameRun.h"
#include "support/TestSupport.h"

namespace qm {
namespace {

struct July4Script : test::EventScript {};

void PrintTo(const July4Script& x, std::ostream* out) { *out << x.script << " mission " << x.mission; }

class July4MissionRunTest : public test::EventMissionRunTest<July4Script> {};

TEST_P(July4MissionRunTest, TheScriptEndsTheMissionWithItsResult) { playsToItsResult(17); }

INSTANTIATE_TEST_SUITE_P(
    Missions, July4MissionRunTest,
    ::testing::Values(
        // The boat: its engine shot; the sailor shot; past the line to the island.
        July4Script{1, "july4_boat_win.json", 400, "Level_July4Boat", 1, 1, 1},
        July4Script{1, "july4_boat_sailor.json", 400, "Level_July4Boat", 8, 1, 1},
        July4Script{1, "july4_no_shot.json", 700, "Level_July4Boat", 15, 0, 0},
        // The band: both trumpets, the second as he runs; a cymbal player; the trumpets march off.
        July4Script{2, "july4_band_win.json", 400, "Level_July4Band", 1, 2, 2},
        July4Script{2, "july4_band_musician.json", 400, "Level_July4Band", 8, 1, 1},
        July4Script{2, "july4_no_shot.json", 1800, "Level_July4Band", 15, 0, 0},
        // Uncle Sam: the criminal at his first stop; Uncle Sam shot; the criminal's shot.
        July4Script{3, "july4_unclesam_win.json", 500, "Level_July4UncleSam", 1, 1, 1},
        July4Script{3, "july4_unclesam_shot.json", 400, "Level_July4UncleSam", 8, 1, 1},
        July4Script{3, "july4_no_shot.json", 1000, "Level_July4UncleSam", 11, 0, 0},
        // The crown: the pacing one, then the other as he flees; a miss and both flee.
        July4Script{4, "july4_statue_win.json", 400, "Level_July4Statue", 1, 2, 2},
        July4Script{4, "july4_miss.json", 400, "Level_July4Statue", 15, 0, 1},
        // The fireworks: the pickpocket behind the crowd; a spectator; he walks off.
        July4Script{5, "july4_fireworks_win.json", 400, "Level_July4Fireworks", 1, 1, 1},
        July4Script{5, "july4_fireworks_spectator.json", 400, "Level_July4Fireworks", 8, 1, 1},
        July4Script{5, "july4_no_shot.json", 1000, "Level_July4Fireworks", 15, 0, 0}),
    test::eventScriptName<July4Script>);

// The band's crowd and the fireworks draw from the run's seed: the same seed plays the same run.
TEST(July4MissionRepeatTest, TheSameSeedRepeatsTheResultLine) {
    for (const auto& [mission, script] : {std::pair{2, "july4_band_win.json"}, std::pair{5, "july4_fireworks_win.json"}}) {
        SCOPED_TRACE(script);
        std::string lines[2];
        for (std::string& line : lines) {
            test::TempDir dir;
            const std::filesystem::path data = dir.path() / "data";
            std::filesystem::create_directories(data);
            test::GameRun game = test::runGame("--headless --seed 7 --data-dir '" + data.string() +
                                               "' --chapter 17 --mission " + std::to_string(mission) +
                                               " --frames 400 --input '" + std::string(QM_FIXTURE_DIR) +
                                               "/events/" + script + "'");
            ASSERT_EQ(game.exitCode, 0) << game.output;
            line = game.output.substr(game.output.find("result "));
            line = line.substr(0, line.find('\n'));
        }
        EXPECT_EQ(lines[0], lines[1]);
        EXPECT_NE(lines[0].find("code=1 "), std::string::npos) << lines[0];
    }
}

}  // namespace
}  // namespace qm
