// The daily-bonus wheel through the real executable: title, PLAY, the map's
// daily-bonus badge, the spin button pressed to start and again to stop. The
// prize is applied and saved once; a second run finds it and does not apply it again.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "core/FileUtil.h"
#include "core/Paths.h"
#include "game/config/ABTestManagerSniper.h"
#include "game/records/Chapter.h"
#include "game/records/RecordsManager.h"
#include "support/GameRun.h"
#include "support/MenuRunSupport.h"
#include "support/TestSupport.h"

namespace qm {
namespace {

constexpr const char* kToTheWheel = R"({"frame": 90, "tap": "bt_play"}, {"frame": 130, "tap": "bt_dailyBonus"})";
constexpr const char* kSpinAndStop = R"(, {"frame": 160, "tap": "bt_spin"}, {"frame": 223, "tap": "bt_spin"})";

struct Saved {
    int spins = 0, playOnUsed = 0, forcedChapter = 0, stars = 0;
};

class PrizeWheelTest : public ::testing::Test {
protected:
    void prepare(const std::filesystem::path& data, int spins) {
        ASSERT_TRUE(test::writePreparedRecord(data, [spins](RecordsManager& record) {
            record.setShouldAksRating(false);
            record.setAlreadyPlayed_kaldo(true);
            record.setSpins(spins);
        }));
        Paths::shared().setDataDir(data);
        ABTestManagerSniper::resetShared();
        ABTestManagerSniper& tests = ABTestManagerSniper::sharedABTestManager();
        tests.setTestForTestKey(kABTest_returnRateTest, 2);
        tests.setTestForTestKey(kABTest_NoSoftCurrencyMode, 1);
        ASSERT_TRUE(tests.save());
        ABTestManagerSniper::resetShared();
        Paths::reset();
    }
    Saved saved(const std::filesystem::path& data) {
        Paths::shared().setDataDir(data);
        RecordsManager::resetSharedRecordsManager();
        RecordsManager& record = RecordsManager::sharedRecordsManager();
        record.load();
        Saved s{record.spins(), record.playOnUsed(), record.unlocked_chapter_forced(), 0};
        for (const auto& chapter : record.chapters())
            if (chapter && chapter->number() >= 1 && chapter->number() <= 13) s.stars += chapter->nStars();
        RecordsManager::resetSharedRecordsManager();
        Paths::reset();
        return s;
    }
    std::string arguments(const std::string& device, const std::filesystem::path& data, const std::string& script,
                          long frames, const std::string& settings = {}) {
        const auto file = dir.path() / ("input" + std::to_string(++runs_) + ".json");
        EXPECT_TRUE(atomicWriteFile(file, "[" + script + "]"));
        return "--headless --seed 5 --device " + device + (settings.empty() ? "" : " --settings '" + settings + "'") +
               " --frames " + std::to_string(frames) + " --data-dir '" +
               data.string() + "' --input '" + file.string() + "'";
    }
    // One prize of the first round's easy ones is in the record: a chapter forced open, 3 stars or a Play On.
    static int prizesIn(const Saved& before, const Saved& after) {
        return int(after.forcedChapter != before.forcedChapter) + int(after.stars == before.stars + 3) +
               int(after.playOnUsed == before.playOnUsed - 1);
    }

    test::TempDir dir;

private:
    int runs_ = 0;
};

TEST_F(PrizeWheelTest, ASpinWinsAPrizeThatIsSavedOnce) {
    for (const char* device : {"iphone4", "iphone5", "ipad3"}) {
        SCOPED_TRACE(device);
        const auto data = dir.path() / device;
        prepare(data, 3);
        const Saved before = saved(data);
        test::GameRun run = test::runGame(arguments(device, data, std::string(kToTheWheel) + kSpinAndStop, 300));
        ASSERT_EQ(run.exitCode, 0) << run.output;
        EXPECT_NE(run.output.find("prize wheel: won prize kind"), std::string::npos) << run.output;
        EXPECT_EQ(test::resultLine(run.output)["screen"], "BonusDailyViewController") << run.output;
        const Saved after = saved(data);
        EXPECT_EQ(after.spins, 0);
        EXPECT_EQ(prizesIn(before, after), 1);

        // Again, without spinning: the prize is there, once.
        test::GameRun again = test::runGame(arguments(device, data, kToTheWheel, 200));
        ASSERT_EQ(again.exitCode, 0) << again.output;
        EXPECT_EQ(prizesIn(before, saved(data)), 1);
    }
}

TEST_F(PrizeWheelTest, WithoutCoinsTheApprovedPackPaysFifteen) {
    const auto settings = dir.path() / "approve.json";
    ASSERT_TRUE(atomicWriteFile(settings, R"({"store.paymentPolicy": "approve", "store.headlessBackend": "local"})"));
    const auto data = dir.path() / "pack";
    prepare(data, 0);
    const std::string script = std::string(kToTheWheel) +
                               R"(, {"frame": 160, "tap": "bt_spin"}, {"frame": 190, "tap": "bt_popupPack"})";
    test::GameRun run = test::runGame(arguments("iphone5", data, script, 300, settings.string()));
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(saved(data).spins, 15) << run.output;
}

TEST_F(PrizeWheelTest, TheWheelOnEachScreen) {
    for (const char* device : {"iphone5", "ipad3"}) {
        SCOPED_TRACE(device);
        const auto data = dir.path() / (std::string("shot-") + device);
        prepare(data, 3);
        auto shot = test::runGameForScreenshot(arguments(device, data, std::string(kToTheWheel) + kSpinAndStop, 290),
                                               dir.path() / (std::string("wheel-") + device + ".png"));
        if (!shot) GTEST_SKIP() << "no GL ES context on this machine";
        // The dark red of a losing sector and the bright prize sectors show on the left half.
        bool red = false, light = false;
        for (int y = shot->height / 4; y < shot->height; y += 2)
            for (int x = 0; x < shot->width / 2; x += 2) {
                const uint8_t* p = test::pixelOf(*shot, x, y);
                if (p[0] > 100 && p[0] < 150 && p[1] < 40 && p[2] < 40) red = true;
                if (p[0] > 220 && p[1] > 220 && p[2] > 220) light = true;
            }
        EXPECT_TRUE(red && light);
        if (const char* keep = std::getenv("QM_KEEP_SHOTS"))
            std::filesystem::copy_file(dir.path() / (std::string("wheel-") + device + ".png"),
                                       std::filesystem::path(keep) / (std::string("wheel-") + device + ".png"),
                                       std::filesystem::copy_options::overwrite_existing);
    }
}

}  // namespace
}  // namespace qm
