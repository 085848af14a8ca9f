// Chapter 11's night-vision missions played headless through the real
// executable by the input scripts of tests/fixtures/events (night_*): each won
// by shots aimed where its people are at that moment, and lost by each of its
// own losses; and the fast track of chapter 19, which replays three of them and
// keeps its outcome in the player record.
#include <gtest/gtest.h>

#include <ostream>
#include <optional>
#include <string>

#include "game/records/RecordsManager.h"
#include "support/EventMissionRun.h"
#include "support/GameRun.h"
#include "support/MenuRunSupport.h"
#include "support/RequiredServices.h"
#include "support/TestSupport.h"

namespace qm {
namespace {

struct NightScript : test::EventScript {};

void PrintTo(const NightScript& n, std::ostream* out) { *out << n.script; }

std::string fixture(const char* script) { return std::string(QM_FIXTURE_DIR) + "/events/" + script; }

std::string runArguments(const std::filesystem::path& data, int chapter, int mission, int frames, const char* script,
                         int seed = 3) {
    return "--headless --seed " + std::to_string(seed) + " --data-dir '" + data.string() + "' --chapter " +
           std::to_string(chapter) + " --mission " + std::to_string(mission) + " --frames " + std::to_string(frames) +
           " --input '" + fixture(script) + "'";
}

class NightVisionRunTest : public test::EventMissionRunTest<NightScript> {};

TEST_P(NightVisionRunTest, TheScriptEndsTheMissionWithItsResult) { playsToItsResult(11); }

INSTANTIATE_TEST_SUITE_P(
    Missions, NightVisionRunTest,
    ::testing::Values(
        // The guard first, then the leader fleeing right, then the one fleeing left.
        NightScript{1, "night_meeting_win.json", 900, "Level_NightVisionMeeting", 1, 3, 3},
        NightScript{1, "night_meeting_alarm.json", 600, "Level_NightVisionMeeting", 13, 1, 1},
        NightScript{1, "night_meeting_escape.json", 900, "Level_NightVisionMeeting", 15, 1, 1},
        // The hiding robber as he peeks out, then both runners.
        NightScript{2, "night_bank_win.json", 900, "Level_NightVisionBank", 1, 3, 3},
        NightScript{2, "night_no_shot.json", 1500, "Level_NightVisionBank", 13, 0, 0},
        NightScript{3, "night_race_win.json", 600, "Level_StreetRacing", 1, 2, 2},
        NightScript{3, "night_race_spectator.json", 600, "Level_StreetRacing", 8, 1, 1},
        NightScript{3, "night_no_shot.json", 600, "Level_StreetRacing", 15, 0, 0},
        NightScript{4, "night_et_win.json", 600, "Level_ET", 1, 3, 3},
        NightScript{4, "night_et_fugitive.json", 400, "Level_ET", 8, 1, 1},
        NightScript{4, "night_no_shot.json", 900, "Level_ET", 11, 0, 0}),
    test::eventScriptName<NightScript>);

// The fast track plays the mission its record names; its outcome stays in the record.
TEST(NightVisionFastTrackRunTest, TheFastTrackKeepsItsOutcomeInTheRecord) {
    struct Case {
        int set;
        const char* script;
        int frames;
        const char* level;
        int code, status;
    };
    const Case cases[] = {
        {1, "night_et_win.json", 600, "Level_ET", 1, 1},
        {1, "night_no_shot.json", 900, "Level_ET", 11, -1},
        {2, "night_race_win.json", 600, "Level_StreetRacing", 1, 1},
        {3, "night_bank_win.json", 900, "Level_NightVisionBank", 1, 1},
        {3, "night_no_shot.json", 1500, "Level_NightVisionBank", 13, -1},
    };
    test::TempDir dir;
    int i = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.level) + " " + c.script);
        const auto data = dir.path() / ("data" + std::to_string(i++));
        ASSERT_TRUE(test::writePreparedRecord(data, [&](RecordsManager& r) { r.setFastTrackChapter(c.set); }));
        test::GameRun game = test::runGame(runArguments(data, 19, 1, c.frames, c.script));
        ASSERT_EQ(game.exitCode, 0) << game.output;
        auto result = test::resultLine(game.output);
        EXPECT_EQ(result["level"], c.level) << game.output;
        EXPECT_EQ(result["chapter"], "19");
        EXPECT_EQ(result["code"], std::to_string(c.code));
        int status = 0;
        bool unlockAll = false;
        test::readStoredRecord(data, [&](const RecordsManager& r) {
            status = r.fastTrackStatus();
            unlockAll = r.shouldUnlockAllChapters();
        });
        EXPECT_EQ(status, c.status);
        EXPECT_EQ(unlockAll, c.status == 1);
    }
}

// A record naming no fast-track mission: the run goes on without one, and the record is kept.
TEST(NightVisionFastTrackRunTest, AFastTrackChapterOutsideOneToThreeGivesNoMission) {
    test::TempDir dir;
    const auto data = dir.path() / "data";
    ASSERT_TRUE(test::writePreparedRecord(data, [](RecordsManager& r) { r.setFastTrackChapter(7); }));
    test::GameRun game = test::runGame(runArguments(data, 19, 1, 120, "night_no_shot.json"));
    ASSERT_EQ(game.exitCode, 0) << game.output;
    EXPECT_EQ(test::resultLine(game.output)["level"], "none") << game.output;
    EXPECT_NE(game.output.find("chapter 19 has no mission 1"), std::string::npos) << game.output;
    int chapter = 0, status = 1;
    test::readStoredRecord(data, [&](const RecordsManager& r) {
        chapter = r.fastTrackChapter();
        status = r.fastTrackStatus();
    });
    EXPECT_EQ(chapter, 7);
    EXPECT_EQ(status, 0);
}

// The runners' paths and gaps come from the seed: a second run ends on the same line.
TEST(NightVisionBankRunTest, TheBanksResultLineRepeatsWithTheSameSeed) {
    test::TempDir dir;
    std::string lines[2];
    for (int run = 0; run < 2; ++run) {
        test::GameRun game = test::runGame(
            runArguments(dir.path() / ("data" + std::to_string(run)), 11, 2, 1500, "night_no_shot.json", 11));
        ASSERT_EQ(game.exitCode, 0) << game.output;
        const size_t at = game.output.find("result ");
        ASSERT_NE(at, std::string::npos) << game.output;
        lines[run] = game.output.substr(at, game.output.find('\n', at) - at);
    }
    EXPECT_EQ(lines[0], lines[1]);
    EXPECT_NE(lines[0].find("code=13"), std::string::npos) << lines[0];
}

// The first frame of each mission on both devices, and the meeting's switch:
// it opens on the dark view and is green once the dark picture has faded.
TEST(NightVisionScreenshotRunTest, TheMeetingOpensDarkAndTurnsGreenOnPhoneAndTablet) {
    test::TempDir dir;
    // How much greener than red and blue the lower middle of the scope is.
    const auto greenness = [&](const char* idiom, int mission, int frames) -> std::optional<double> {
        const std::string name = std::string(idiom) + "_" + std::to_string(mission) + "_" + std::to_string(frames);
        auto image = test::runGameForScreenshot("--headless --idiom " + std::string(idiom) + " --seed 3 --data-dir '" +
                                                    (dir.path() / name).string() + "' --chapter 11 --mission " +
                                                    std::to_string(mission) + " --frames " + std::to_string(frames) +
                                                    " --input '" + fixture("night_no_shot.json") + "'",
                                                dir.path() / (name + ".png"));
        if (!image) return std::nullopt;
        double sum = 0;
        int n = 0;
        for (int y = image->height * 6 / 10; y < image->height * 8 / 10; y += 2)
            for (int x = image->width * 4 / 10; x < image->width * 6 / 10; x += 2) {
                const uint8_t* p = test::pixelOf(*image, x, y);
                sum += double(p[1]) - (double(p[0]) + double(p[2])) / 2;
                ++n;
            }
        return n ? sum / n : 0;
    };
    for (const char* idiom : {"phone", "tablet"}) {
        SCOPED_TRACE(idiom);
        const auto dark = greenness(idiom, 1, 30);
        if (!dark) return test::missingGl();
        const auto green = greenness(idiom, 1, 240);
        ASSERT_TRUE(green);
        EXPECT_LT(*dark, 10);
        EXPECT_GT(*green, *dark + 40);
        // The other missions start in night vision at once.
        for (int mission = 2; mission <= 4; ++mission) {
            const auto first = greenness(idiom, mission, 30);
            ASSERT_TRUE(first);
            EXPECT_GT(*first, 20) << "mission " << mission;
        }
    }
}

}  // namespace
}  // namespace qm
