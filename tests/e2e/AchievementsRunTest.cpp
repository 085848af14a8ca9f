// The achievements clicked through in the real executable: the map's
// ACHIEVEMENTS button opens the table on a small phone, the four-inch phone and
// a tablet, and Esc closes it; chapter 1's first mission, won fast on a record
// whose chapter has a star, meets its achievement and drops the banner in;
// chapter 1 completed for the first time announces its achievements on the map,
// and chapters 2 and 4 in the gift-card group their gift cards.
#include <gtest/gtest.h>

#include <filesystem>

#include "core/FileUtil.h"
#include "core/Json.h"
#include "core/Value.h"
#include "game/records/Chapter.h"
#include "game/records/RecordsManager.h"
#include "support/GameRun.h"
#include "support/MenuRunSupport.h"
#include "support/TestSupport.h"

namespace qm {
namespace {

// Passed to --device as they stand and also built into folder and picture names, which keeps the
// devices' records apart.
constexpr const char* kDevices[] = {"iphone4", "iphone5", "ipad3"};

// Each test has a fresh folder that holds its scripts, records and pictures. The game runs as a
// process of its own, so a test steers it by command line and files and judges it by exit code,
// output and stored record.
class AchievementsRunTest : public ::testing::Test {
protected:
    // Gives back the full path, ready for the command line. The check is an EXPECT because a fatal
    // assertion cannot be used in a function that returns a value.
    std::string file(const std::string& name, const std::string& text) {
        const auto path = dir.path() / name;
        EXPECT_TRUE(atomicWriteFile(path, text));
        return path.string();
    }
    // data is a folder name below the test's own folder, script a full path. Both paths are
    // quoted, so one with spaces stays a single argument.
    std::string run(const std::string& device, const std::string& data, const std::string& script, int frames) {
        return "--headless --seed 5 --device " + device + " --data-dir '" + (dir.path() / data).string() +
               "' --frames " + std::to_string(frames) + " --input '" + script + "'";
    }
    // Set QM_KEEP_SHOTS to a folder to keep the screenshots.
    void keep(const std::string& name) { test::keepShot(dir.path() / name); }
    test::TempDir dir;
};

TEST_F(AchievementsRunTest, TheMapsAchievementsButtonOpensTheTableAndEscClosesIt) {
    // Frame 10 leaves the title for the map and frame 40 opens the table; the runs with this
    // script end at frame 70, with the table still up.
    const std::string open = file("open.json", R"([{"frame": 10, "tap": "bt_play"}, {"frame": 40, "tap": "bt_achievements"}])");
    // Closed, the map's chapter 1 can be tapped again (a covering table would stop the run).
    const std::string closed = file("closed.json", R"([{"frame": 10, "tap": "bt_play"}, {"frame": 40, "tap": "bt_achievements"},
                                                      {"frame": 70, "key": "back"}, {"frame": 90, "tap": "bt_chapter1"}])");
    // The counterpart of the closed script: the same taps without the back key. The tap at frame
    // 90 then meets the table, and the run has to end with exit code 1, which proves that the
    // closed run passes because of the key.
    const std::string covered = file("covered.json", R"([{"frame": 10, "tap": "bt_play"}, {"frame": 40, "tap": "bt_achievements"},
                                                        {"frame": 90, "tap": "bt_chapter1"}])");
    for (const char* device : kDevices) {
        SCOPED_TRACE(device);
        const std::string data = std::string("table-") + device;
        // Written before the game starts, as the four runs below all use this folder. chapters()
        // counts from 0, so entry 0 is chapter 1.
        ASSERT_TRUE(test::writePreparedRecord(dir.path() / data, [](RecordsManager& record) {
            record.chapters()[0]->setNStars(2);
            record.setAchievement_ponzi(true);
        }));
        test::runGameForScreenshot(run(device, data, open, 70), dir.path() / (data + ".png"));
        keep(data + ".png");
        // The same script again, this time for the exit code and the output instead of the
        // picture.
        test::GameRun shown = test::runGame(run(device, data, open, 70));
        ASSERT_EQ(shown.exitCode, 0) << shown.output;
        EXPECT_EQ(test::resultLine(shown.output)["screen"], "AchievementsListViewController");
        EXPECT_EQ(test::runGame(run(device, data, covered, 120)).exitCode, 1);
        test::GameRun back = test::runGame(run(device, data, closed, 140));
        ASSERT_EQ(back.exitCode, 0) << back.output;
        // The mission screen can only come from the tap on chapter 1, so the table had really gone
        // by frame 90.
        EXPECT_EQ(test::resultLine(back.output)["screen"], "MissionViewController") << back.output;
    }
}

TEST_F(AchievementsRunTest, MeetingChapterOnesFirstAchievementShowsTheBanner) {
    const std::string fixture = std::string(QM_FIXTURE_DIR) + "/story/ponzi_win.json";
    for (const char* device : kDevices) {
        SCOPED_TRACE(device);
        // The picture run and the checked run each get a record of their own. A win changes the
        // record, so in a shared folder the second run could find the achievement already met and
        // show no banner.
        for (const char* step : {"shot", "run"}) {
            ASSERT_TRUE(test::writePreparedRecord(dir.path() / (std::string(step) + device),
                                                  [](RecordsManager& record) { record.chapters()[0]->setNStars(1); }));
        }
        // Ends inside an open quote: each run adds its own data folder and the closing quote.
        const std::string common = std::string("--headless --seed 3 --device ") + device + " --chapter 1 --mission 1" +
                                   " --frames 150 --input '" + fixture + "' --data-dir '";
        test::runGameForScreenshot(common + (dir.path() / (std::string("shot") + device)).string() + "'",
                                   dir.path() / (std::string("banner-") + device + ".png"));
        keep(std::string("banner-") + device + ".png");
        test::GameRun game = test::runGame(common + (dir.path() / (std::string("run") + device)).string() + "'");
        ASSERT_EQ(game.exitCode, 0) << game.output;
        EXPECT_NE(game.output.find("achievement banner: "), std::string::npos) << game.output;
        EXPECT_EQ(test::resultLine(game.output)["level"], "Level_Ponzi");
    }
}

TEST_F(AchievementsRunTest, ChapterOnesFirstCompletionAnnouncesItsAchievementsOnTheMap) {
    // Chapter 1's last mission won, NEXT to the chapter-complete panel, MENU to the map.
    auto fixture = readFile(std::string(QM_FIXTURE_DIR) + "/story/kaldo_win.json");
    ASSERT_TRUE(fixture);
    Value steps = parseJson(*fixture).value_or(Value::array());
    // Adds to steps by reference, after the recorded moves of the fixture, so the calls below have
    // to be made in frame order.
    auto tap = [&](int frame, const char* outlet) {
        Value step = Value::dictionary();
        step.set("frame", Value(frame));
        step.set("tap", Value(std::string(outlet)));
        steps.push(step);
    };
    tap(480, "bt_next");
    tap(540, "bt_menuChapterComplete");
    // toJson() writes down the steps as they are now. The list goes on growing, so closed.json
    // holds these two taps as well as the two that follow.
    const std::string announced = file("announced.json", toJson(steps));
    // A tap on the pop-up closes it and chapter 1 can be tapped again.
    tap(570, "vi_achievementsUnlocked");
    tap(590, "bt_chapter1");
    const std::string closed = file("closed.json", toJson(steps));
    for (const char* device : kDevices) {
        SCOPED_TRACE(device);
        // Takes the data folder as an argument because a first completion happens once for each
        // record: the two runs below must not share one.
        auto mission5 = [&](const std::string& data, const std::string& script, int frames) {
            return std::string("--headless --seed 3 --device ") + device + " --chapter 1 --mission 5 --frames " +
                   std::to_string(frames) + " --input '" + script + "' --data-dir '" + (dir.path() / data).string() + "'";
        };
        const std::string shot = std::string("announced-") + device;
        // The last tap is at frame 540, so stopping at 580 leaves 40 frames for the map and its
        // pop-up to appear.
        test::runGameForScreenshot(mission5(shot, announced, 580), dir.path() / (shot + ".png"));
        keep(shot + ".png");
        test::GameRun after = test::runGame(mission5(std::string("closed-") + device, closed, 620));
        ASSERT_EQ(after.exitCode, 0) << after.output;
        // The doubled backslash looks for a backslash and an n: the log writes the line break of
        // the message as these two characters.
        EXPECT_NE(after.output.find("map: achievements pop-up for chapter 1: Now you can earn more\\ncoins on chapter 1"),
                  std::string::npos)
            << after.output;
        // Chapter 1 opened, so the tap at frame 570 had closed the pop-up before the one at 590.
        EXPECT_EQ(test::resultLine(after.output)["screen"], "MissionViewController") << after.output;
    }
}

TEST_F(AchievementsRunTest, ChaptersTwoAndFoursFirstCompletionsInTheGiftGroupEarnTheirCards) {
    // Hands out the test groups that make gift cards available. The game reaches it through the
    // settings file, so it has to stay alive until the last run is over.
    test::AbGroupServer groups({{"kABTest_NoSoftCurrencyMode", 1}, {"kABTest_rocketWeapon", 4}});
    ASSERT_TRUE(groups.start());
    const std::string settings = file("settings.json", groups.settingsJson());
    struct Case {
        int chapter;
        const char* fixture;
        int result;       // the frame the result screen takes clicks
        bool ratingAlert;  // a clean headshot asks for a rating first
        const char* log;
        // The expected status of both cards: each chapter earns its own, 1, and must leave the
        // other at 0.
        int card5, card10;
    };
    const Case cases[] = {
        {2, "psicose_win.json", 590, true, "map: chapter 2 earned the 5 gift card", 1, 0},
        {4, "osmark_win.json", 490, true, "map: chapter 4 earned the 10 gift card", 0, 1},
    };
    const std::string device = "iphone5";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.chapter);
        auto fixture = readFile(std::string(QM_FIXTURE_DIR) + "/story/" + c.fixture);
        ASSERT_TRUE(fixture);
        Value steps = parseJson(*fixture).value_or(Value::array());
        // kind becomes the name of the field, "tap" or "key", so one helper writes both sorts of
        // step.
        auto step = [&](int frame, const char* kind, const char* what) {
            Value entry = Value::dictionary();
            entry.set("frame", Value(frame));
            entry.set(kind, Value(std::string(what)));
            steps.push(entry);
        };
        // The alert has to be dismissed before NEXT can be tapped. For chapter 2 that means the
        // alert at frame 590, NEXT at 610, MENU at 670 and the end at 710; chapter 4 has no alert
        // and goes 510, 570, 610.
        if (c.ratingAlert) step(c.result, "key", "alertCancel");
        step(c.result + 20, "tap", "bt_next");
        step(c.result + 80, "tap", "bt_menuChapterComplete");
        const std::string name = "gift" + std::to_string(c.chapter);
        const std::string script = file(name + ".json", toJson(steps));
        auto mission5 = [&](const std::string& data) {
            return "--headless --seed 3 --device " + device + " --chapter " + std::to_string(c.chapter) +
                   " --mission 5 --frames " + std::to_string(c.result + 120) + " --settings '" + settings +
                   "' --input '" + script + "' --data-dir '" + (dir.path() / data).string() + "'";
        };
        // A folder apart from the checked run's, since the card belongs to a first completion and
        // this run already uses one up.
        test::runGameForScreenshot(mission5(name + "-shot"), dir.path() / (name + "-iphone5.png"));
        keep(name + "-iphone5.png");
        test::GameRun game = test::runGame(mission5(name));
        ASSERT_EQ(game.exitCode, 0) << game.output;
        EXPECT_EQ(test::resultLine(game.output)["screen"], "WorldViewController") << game.output;
        EXPECT_NE(game.output.find(c.log), std::string::npos) << game.output;
        // Read from disk after the process has ended, so this shows that the card was saved and
        // not merely logged.
        test::readStoredRecord(dir.path() / name, [&](const RecordsManager& record) {
            EXPECT_EQ(record.giftCard5_status(), c.card5);
            EXPECT_EQ(record.giftCard10_status(), c.card10);
        });
    }
}

}  // namespace
}  // namespace qm
