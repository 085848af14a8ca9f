// The rocket launcher's parts on the map, clicked through in the real
// executable on a small phone, the four-inch phone and a tablet in their A/B
// groups with a prepared record: the jackpot badge opens the parts-remaining
// view, and the gun-of-the-week badge the days to come back; Esc closes each.
// A chapter completed for the first time in the jackpot group opens the
// machine, whose first spin wins a part; in the gun-of-the-week group the
// install day's chapter gives the body and shows it, and a chapter completed
// just after the first week opens every chapter (the crazy offer). Set QM_KEEP_SHOTS
// to a folder to keep the screenshots.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "core/FileUtil.h"
#include "game/records/RecordsManager.h"
#include "support/GameRun.h"
#include "support/MenuRunSupport.h"
#include "support/SntpResponder.h"
#include "support/TestSupport.h"

namespace qm {
namespace {

constexpr const char* kDevices[] = {"iphone4", "iphone5", "ipad3"};

class RocketPartsRunTest : public ::testing::Test {
protected:
    std::string file(const std::string& name, const std::string& text) {
        const auto path = dir.path() / name;
        EXPECT_TRUE(atomicWriteFile(path, text));
        return path.string();
    }
    std::string run(const std::string& device, const std::filesystem::path& data, const std::string& script, int frames,
                    const std::string& settingsFile) {
        return "--headless --seed 5 --device " + device + " --data-dir '" + data.string() + "' --settings '" +
               settingsFile + "' --frames " + std::to_string(frames) + " --input '" + script + "'";
    }
    // Screenshots the run, then runs it again on a fresh copy of the record and answers its output.
    std::string runWithShot(const std::string& device, const std::string& name, const std::string& script, int frames,
                            const std::string& settingsFile, const std::function<void(RecordsManager&)>& prepare) {
        for (const std::string& data : {name + "-shot", name}) {
            EXPECT_TRUE(test::writePreparedRecord(dir.path() / data, prepare));
        }
        test::GameRun game = test::runShotThenCheck(dir.path(), name, [&](const std::filesystem::path& data) {
            return run(device, data, script, frames, settingsFile);
        });
        EXPECT_EQ(test::resultLine(game.output)["screen"], "WorldViewController") << game.output;
        return game.output;
    }
    // Chapter 1's last mission won, NEXT and MENU to the map, and the taps given after them; drawn for
    // the screenshot `name`, then run again and answered.
    test::GameRun completeChapterOne(const std::string& device, const std::string& name, int frames,
                                     const std::string& settingsFile, std::vector<test::ScriptStep> taps = {},
                                     const std::string& environment = "") {
        std::vector<test::ScriptStep> steps = {{"kaldo_win.json", 480, "bt_next", 0},
                                               {nullptr, 60, "bt_menuChapterComplete", 0}};
        steps.insert(steps.end(), taps.begin(), taps.end());
        const std::string script = (dir.path() / (name + ".json")).string();
        test::writeStepScript(script, steps);
        test::GameRun game = test::runShotThenCheck(
            dir.path(), name,
            [&](const std::filesystem::path& data) {
                return "--headless --seed 5 --device " + device + " --chapter 1 --mission 5 --frames " +
                       std::to_string(frames) + " --settings '" + settingsFile + "' --input '" + script +
                       "' --data-dir '" + data.string() + "'";
            },
            environment);
        EXPECT_EQ(test::resultLine(game.output)["screen"], "WorldViewController") << game.output;
        return game;
    }
    // Esc closes the view and the map's chapter 1 can be tapped again (a covering view would stop the run).
    void escClosesIt(const std::string& device, const std::string& name, const std::string& settingsFile,
                     const std::function<void(RecordsManager&)>& prepare) {
        const std::string script = file("closed.json", R"([{"frame": 30, "tap": "bt_play"}, {"frame": 70, "tap": "vi_jackpot_badge"},
                                                          {"frame": 90, "key": "back"}, {"frame": 110, "tap": "bt_chapter1"}])");
        ASSERT_TRUE(test::writePreparedRecord(dir.path() / name, prepare));
        test::GameRun game = test::runGame(run(device, dir.path() / name, script, 140, settingsFile));
        ASSERT_EQ(game.exitCode, 0) << game.output;
        EXPECT_EQ(test::resultLine(game.output)["screen"], "ModeViewController") << game.output;
    }
    test::TempDir dir;
};

TEST_F(RocketPartsRunTest, TheJackpotBadgeOpensThePartsLeft) {
    test::AbGroupServer groups({{"kABTest_NoSoftCurrencyMode", 1}, {"kABTest_returnRateTest", 4}});
    ASSERT_TRUE(groups.start());
    const std::string s = file("settings.json", groups.settingsJson());
    const std::string script = file("badge.json", R"([{"frame": 30, "tap": "bt_play"}, {"frame": 70, "tap": "vi_jackpot_badge"}])");
    for (const char* device : kDevices) {
        SCOPED_TRACE(device);
        const auto prepare = [](RecordsManager& record) {
            record.setAlreadyPlayed_ponzi(true);
            record.setUnlocked_rocket_scope(true);
        };
        const std::string output = runWithShot(device, std::string("jackpot-") + device, script, 100, s, prepare);
        EXPECT_NE(output.find("map: jackpot remaining view shown"), std::string::npos) << output;
        escClosesIt(device, std::string("jackpot-closed-") + device, s, prepare);
    }
}

TEST_F(RocketPartsRunTest, TheGunOfTheWeekBadgeOpensTheNextSteps) {
    test::AbGroupServer groups({{"kABTest_NoSoftCurrencyMode", 1}, {"kABTest_returnRateTest", 6}});
    ASSERT_TRUE(groups.start());
    const std::string s = file("settings.json", groups.settingsJson());
    const std::string script = file("badge.json", R"([{"frame": 30, "tap": "bt_play"}, {"frame": 70, "tap": "vi_jackpot_badge"}])");
    for (const char* device : kDevices) {
        SCOPED_TRACE(device);
        // The install day's part is won: the badge stands until tomorrow's.
        const auto prepare = [](RecordsManager& record) {
            record.setGunOfTheWeek_status(2);
            record.setUnlocked_rocket_body(true);
        };
        const std::string output = runWithShot(device, std::string("gun-of-the-week-") + device, script, 100, s, prepare);
        EXPECT_NE(output.find("map: gun of the week next steps shown"), std::string::npos) << output;
        escClosesIt(device, std::string("gun-of-the-week-closed-") + device, s, prepare);
    }
}

TEST_F(RocketPartsRunTest, AChaptersFirstCompletionOpensTheMachineAndItsFirstSpinWinsAPart) {
    test::AbGroupServer groups({{"kABTest_NoSoftCurrencyMode", 1}, {"kABTest_returnRateTest", 5}});
    ASSERT_TRUE(groups.start());
    const std::string s = file("settings.json", groups.settingsJson());
    // Chapter 1's last mission won, NEXT, MENU: the machine; SPIN, STOP and the prize.
    const std::string shot = "machine-prize-iphone5";
    test::GameRun game = completeChapterOne("iphone5", shot, 900, s, {{nullptr, 40, "bt_spin", 0}, {nullptr, 30, "bt_spin"}});
    EXPECT_NE(game.output.find("map: jackpot machine shown"), std::string::npos) << game.output;
    EXPECT_NE(game.output.find("(won)"), std::string::npos) << game.output;
    int parts = 0;
    test::readStoredRecord(dir.path() / shot, [&](const RecordsManager& record) {
        parts = int(record.unlocked_rocket_body()) + int(record.unlocked_rocket_scope()) +
                int(record.unlocked_rocket_amno()) + int(record.unlocked_rocket_grip());
        EXPECT_EQ(record.wonJackpot(), 1);
    });
    EXPECT_EQ(parts, 1);  // saved before the prize shows
}

TEST_F(RocketPartsRunTest, AChapterCompletedOnTheInstallDayInTheGunOfTheWeekGroupGivesTheBody) {
    test::AbGroupServer groups({{"kABTest_NoSoftCurrencyMode", 1}, {"kABTest_returnRateTest", 6}});
    ASSERT_TRUE(groups.start());
    const std::string s = file("settings.json", groups.settingsJson());
    const std::string shot = "gun-of-the-week-body-ipad3";
    test::GameRun game = completeChapterOne("ipad3", shot, 580, s);
    EXPECT_NE(game.output.find("map: gun of the week reward view (part 1)"), std::string::npos) << game.output;
    // The overlay keeps the achievements pop-up away.
    EXPECT_EQ(game.output.find("map: achievements pop-up"), std::string::npos) << game.output;
    test::readStoredRecord(dir.path() / shot, [](const RecordsManager& record) {
        EXPECT_TRUE(record.unlocked_rocket_body());
        EXPECT_EQ(record.gunOfTheWeek_status(), 2);
    });
}

TEST_F(RocketPartsRunTest, AChapterCompletedJustAfterTheFirstWeekOpensEveryChapter) {
    // The time server says a week and a quarter of an hour have passed since this install.
    test::SntpResponder sntp("127.0.0.1", 0, test::SntpResponder::Behaviour::Correct, int64_t((7 * 86400 + 900) * 1000.0));
    ASSERT_TRUE(sntp.ok());
    test::AbGroupServer groups({{"kABTest_NoSoftCurrencyMode", 1}, {"kABTest_returnRateTest", 7}});
    ASSERT_TRUE(groups.start());
    const std::string s = file("settings.json", groups.settingsJson("\"ntp.port\": " + std::to_string(sntp.port())));
    const std::string shot = "crazy-offer-iphone4";
    // The runs ask this time server only.
    test::GameRun game = completeChapterOne("iphone4", shot, 580, s, {}, R"(QM_NTP_HOSTS='["127.0.0.1"]')");
    EXPECT_NE(game.output.find("map: crazy offer: every chapter open"), std::string::npos) << game.output;
    test::readStoredRecord(dir.path() / shot,
                           [](const RecordsManager& record) { EXPECT_TRUE(record.shouldUnlockAllChapters()); });
}

}  // namespace
}  // namespace qm
