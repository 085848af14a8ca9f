// The rewarded video and the banner slots through the real executable. The
// player reaches the daily bonus from the title (PLAY, the map's daily-bonus
// badge, the spin button that opens the coins pop-up, its video offer); the
// house video's countdown pays one coin only when it is waited out. The pause
// screen of the banner test group shows the house banner.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "core/FileUtil.h"
#include "core/Paths.h"
#include "game/config/ABTestManagerSniper.h"
#include "game/records/RecordsManager.h"
#include "support/GameRun.h"
#include "support/MenuRunSupport.h"
#include "support/RequiredServices.h"
#include "support/TestSupport.h"

namespace qm {
namespace {

// The taps from the title to the video: frames 90 to 190; the video plays from 190.
constexpr const char* kToTheVideo = R"({"frame": 90, "tap": "bt_play"}, {"frame": 130, "tap": "bt_dailyBonus"},
    {"frame": 160, "tap": "bt_spin"}, {"frame": 190, "tap": "bt_popupVideo"})";

class RewardedVideoTest : public ::testing::Test {
protected:
    // A player with 2 coins in the groups that show the daily-bonus badge and the banners.
    void prepare(const std::filesystem::path& data) {
        ASSERT_TRUE(test::writePreparedRecord(data, [](RecordsManager& record) {
            record.setShouldAksRating(false);
            record.setAlreadyPlayed_kaldo(true);
            record.setSpins(2);
        }));
        Paths::shared().setDataDir(data);
        ABTestManagerSniper::resetShared();
        ABTestManagerSniper& tests = ABTestManagerSniper::sharedABTestManager();
        tests.setTestForTestKey(kABTest_returnRateTest, 2);
        tests.setTestForTestKey(kABTest_NoSoftCurrencyMode, 1);
        tests.setTestForTestKey(kABTest_sniperBanners, 1);
        ASSERT_TRUE(tests.save());
        ABTestManagerSniper::resetShared();
        Paths::reset();
    }
    int spinsIn(const std::filesystem::path& data) {
        Paths::shared().setDataDir(data);
        RecordsManager::resetSharedRecordsManager();
        RecordsManager::sharedRecordsManager().load();
        const int spins = RecordsManager::sharedRecordsManager().spins();
        RecordsManager::resetSharedRecordsManager();
        Paths::reset();
        return spins;
    }
    std::string arguments(const std::string& device, const std::filesystem::path& data, const std::string& script,
                          long frames) {
        const auto file = dir.path() / ("input" + std::to_string(++runs_) + ".json");
        EXPECT_TRUE(atomicWriteFile(file, "[" + script + "]"));
        return "--headless --seed 3 --device " + device + " --frames " + std::to_string(frames) + " --data-dir '" +
               data.string() + "' --input '" + file.string() + "'";
    }
    std::string analyticsServiceFile(const std::filesystem::path& data) const {
        auto text = readFile(data / "Library" / "Application Support" / "analytics-service.jsonl");
        return text ? *text : std::string();
    }

    test::TempDir dir;

private:
    int runs_ = 0;
};

TEST_F(RewardedVideoTest, WaitingOutTheCountdownPaysACoinAndClosingEarlyPaysNone) {
    struct Case {
        const char* name;
        long closeFrame;  // the close button at the upper right
        int spins;
        const char* closedEvent;
    } cases[] = {{"waited out", 190 + 60 * 15 + 30, 3, "\"ad:v:vu:d\""}, {"closed early", 190 + 60 * 5, 2, "\"ad:v:vu:d\""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto data = dir.path() / c.name;
        prepare(data);
        const std::string close = ", {\"frame\": " + std::to_string(c.closeFrame) +
                                  ", \"touch\": \"down\", \"at\": [496, 30]}, {\"frame\": " +
                                  std::to_string(c.closeFrame + 1) + ", \"touch\": \"up\", \"at\": [496, 30]}";
        test::GameRun run = test::runGame(arguments("iphone5", data, kToTheVideo + close, c.closeFrame + 30));
        ASSERT_EQ(run.exitCode, 0) << run.output;
        EXPECT_NE(run.output.find("ads: the house video plays for 15 s"), std::string::npos) << run.output;
        EXPECT_EQ(test::resultLine(run.output)["screen"], "BonusDailyViewController") << run.output;
        EXPECT_EQ(spinsIn(data), c.spins);
        const std::string events = analyticsServiceFile(data);
        EXPECT_NE(events.find("\"ad:v:vu:i\""), std::string::npos) << events;
        EXPECT_EQ(events.find("\"ad:v:vu:v\"") != std::string::npos, c.spins == 3) << events;
        EXPECT_NE(events.find(c.closedEvent), std::string::npos) << events;
    }
}

TEST_F(RewardedVideoTest, TheCountdownOnEachScreen) {
    for (const char* device : {"iphone5", "ipad3"}) {
        SCOPED_TRACE(device);
        const auto data = dir.path() / device;
        prepare(data);
        auto shot = test::runGameForScreenshot(arguments(device, data, kToTheVideo, 400),
                                               dir.path() / (std::string("countdown-") + device + ".png"));
        if (!shot) return test::missingGl();
        // The dark bar across the top with the white countdown at its left, the
        // orange "learn more" at the lower right.
        bool white = false;
        for (int y = 0; y < shot->height / 12; ++y)
            for (int x = 0; x < shot->width / 3; ++x) {
                const uint8_t* p = test::pixelOf(*shot, x, y);
                if (p[0] > 220 && p[1] > 220 && p[2] > 220) white = true;
            }
        EXPECT_TRUE(white);
        const uint8_t* learn = test::pixelOf(*shot, shot->width - shot->width / 20, shot->height - shot->height / 16);
        EXPECT_GT(int(learn[0]), int(learn[2]) + 80);
    }
}

TEST_F(RewardedVideoTest, ThePauseScreenOfTheBannerGroupShowsTheHouseBanner) {
    const auto data = dir.path() / "pause";
    prepare(data);
    auto shot = test::runGameForScreenshot(
        "--headless --seed 3 --device iphone5 --chapter 1 --mission 1 --frames 220 --data-dir '" + data.string() +
            "' --input '" + [&] {
                const auto file = dir.path() / "pause.json";
                EXPECT_TRUE(atomicWriteFile(file, R"([{"frame": 2, "key": "start"}, {"frame": 20, "key": "pause"}])"));
                return file.string();
            }() + "'",
        dir.path() / "pause-banner.png");
    if (!shot) return test::missingGl();
    // The banner's gold lettering inside its place at the lower right (points 240..560, 270..320).
    int gold = 0;
    for (int y = 2 * 272; y < 2 * 318; ++y)
        for (int x = 2 * 242; x < 2 * 558; ++x) {
            const uint8_t* p = test::pixelOf(*shot, x, y);
            if (p[0] > 200 && p[1] > 170 && p[2] < 140) ++gold;
        }
    EXPECT_GT(gold, 50);
}

}  // namespace
}  // namespace qm
