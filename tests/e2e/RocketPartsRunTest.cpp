// The rocket launcher's parts on the map, clicked through in the real
// executable on a small phone, the four-inch phone and a tablet in their A/B
// groups with a prepared record: the jackpot badge opens the parts-remaining
// view, and the gun-of-the-week badge the days to come back. Set QM_KEEP_SHOTS
// to a folder to keep the screenshots.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "core/FileUtil.h"
#include "game/records/RecordsManager.h"
#include "support/GameRun.h"
#include "support/MenuRunSupport.h"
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
    std::string run(const std::string& device, const std::string& data, const std::string& script, int frames,
                    const std::string& settingsFile) {
        return "--headless --seed 5 --device " + device + " --data-dir '" + (dir.path() / data).string() +
               "' --settings '" + settingsFile + "' --frames " + std::to_string(frames) + " --input '" + script + "'";
    }
    // Screenshots the run, then runs it again on a fresh copy of the record and answers its output.
    std::string runWithShot(const std::string& device, const std::string& name, const std::string& script, int frames,
                            const std::string& settingsFile, const std::function<void(RecordsManager&)>& prepare) {
        for (const std::string data : {name + "-shot", name}) {
            EXPECT_TRUE(test::writePreparedRecord(dir.path() / data, prepare));
        }
        const auto shot = dir.path() / (name + ".png");
        test::runGameForScreenshot(run(device, name + "-shot", script, frames, settingsFile), shot);
        if (const char* keep = std::getenv("QM_KEEP_SHOTS"))
            std::filesystem::copy_file(shot, std::filesystem::path(keep) / (name + ".png"),
                                       std::filesystem::copy_options::overwrite_existing);
        test::GameRun game = test::runGame(run(device, name, script, frames, settingsFile));
        EXPECT_EQ(game.exitCode, 0) << game.output;
        EXPECT_EQ(test::resultLine(game.output)["screen"], "WorldViewController") << game.output;
        return game.output;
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
        const std::string output = runWithShot(device, std::string("jackpot-") + device, script, 100, s,
                                               [](RecordsManager& record) {
                                                   record.setAlreadyPlayed_ponzi(true);
                                                   record.setUnlocked_rocket_scope(true);
                                               });
        EXPECT_NE(output.find("map: jackpot remaining view shown"), std::string::npos) << output;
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
        const std::string output = runWithShot(device, std::string("gun-of-the-week-") + device, script, 100, s,
                                               [](RecordsManager& record) {
                                                   record.setGunOfTheWeek_status(2);
                                                   record.setUnlocked_rocket_body(true);
                                               });
        EXPECT_NE(output.find("map: gun of the week next steps shown"), std::string::npos) << output;
    }
}

}  // namespace
}  // namespace qm
