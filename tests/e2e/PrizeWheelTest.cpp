// The daily-bonus wheel through the real executable: title, PLAY, the map's
// daily-bonus badge, the spin button pressed to start and again to stop. The
// prize is applied and saved once; a second run finds it and does not apply it again.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "core/FileUtil.h"
#include "core/Json.h"
#include "core/Paths.h"
#include "core/Value.h"
#include "game/config/ABTestManagerSniper.h"
#include "game/records/Chapter.h"
#include "game/records/RecordsManager.h"
#include "support/ChildProcess.h"
#include "support/GameRun.h"
#include "support/MenuRunSupport.h"
#include "support/RequiredServices.h"
#include "support/SntpResponder.h"
#include "support/TestSupport.h"

namespace qm {
namespace {

constexpr const char* kToTheWheel = R"({"frame": 90, "tap": "bt_play"}, {"frame": 130, "tap": "bt_dailyBonus"})";
constexpr const char* kSpinAndStop = R"(, {"frame": 160, "tap": "bt_spin"}, {"frame": 223, "tap": "bt_spin"})";

struct Saved {
    int spins = 0, playOnUsed = 0, forcedChapter = 0, stars = 0;
    bool psycho = false;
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
        Saved s{record.spins(), record.playOnUsed(), record.unlocked_chapter_forced(), 0, record.unlocked_psycho()};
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
        if (!shot) return test::missingGl();
        // The dark red of a losing sector and the bright prize sectors show on the left half.
        bool red = false, light = false;
        for (int y = shot->height / 4; y < shot->height; y += 2)
            for (int x = 0; x < shot->width / 2; x += 2) {
                const uint8_t* p = test::pixelOf(*shot, x, y);
                if (p[0] > 100 && p[0] < 150 && p[1] < 40 && p[2] < 40) red = true;
                if (p[0] > 220 && p[1] > 220 && p[2] > 220) light = true;
            }
        EXPECT_TRUE(red && light);
        test::keepShot(dir.path() / (std::string("wheel-") + device + ".png"));
    }
}

// Mission 4 of chapter 2 with the network time known (a loopback time server):
// the bonus round, stopped after 2.45 s on 50 %, its shop selling the Psycho at
// that discount; the purchase approved and the gun owned in the next run too.
TEST_F(PrizeWheelTest, TheBonusRoundSellsThePsychoAtHalfPrice) {
    test::SntpResponder sntp("127.0.0.1", 0, test::SntpResponder::Behaviour::Correct);
    ASSERT_TRUE(sntp.ok());
    const char* before = std::getenv("QM_NTP_HOSTS");
    const std::optional<std::string> savedHosts = before ? std::optional<std::string>(before) : std::nullopt;
    ::setenv("QM_NTP_HOSTS", "[\"127.0.0.1\"]", 1);
    Value settings = Value::dictionary();
    settings.set("ntp.port", int(sntp.port()));
    settings.set("store.paymentPolicy", "approve");
    settings.set("store.headlessBackend", "local");
    const auto settingsFile = dir.path() / "bonus.json";
    ASSERT_TRUE(atomicWriteFile(settingsFile, toJson(settings)));
    const auto data = dir.path() / "bonus";
    prepare(data, 3);

    auto play = [&](const std::string& script, long frames, const std::string& shot = {}) {
        const auto file = dir.path() / ("bonus" + std::to_string(frames) + shot + ".json");
        EXPECT_TRUE(atomicWriteFile(file, "[" + script + "]"));
        std::vector<std::string> a = {"--headless", "--seed", "5", "--device", "iphone5", "--data-dir", data.string(),
                                      "--settings", settingsFile.string(), "--chapter", "2", "--mission", "4",
                                      "--frames", std::to_string(frames), "--input", file.string()};
        if (!shot.empty()) a.insert(a.end(), {"--screenshot", (dir.path() / shot).string()});
        test::ChildProcess run(QM_EXECUTABLE, a);
        EXPECT_EQ(run.wait(240), 0) << run.errors();
        return std::pair{test::resultLine(run.output()), run.errors()};
    };
    const std::string spin = R"({"frame": 60, "tap": "bt_spin"}, {"frame": 207, "tap": "bt_spin"})";
    // The shop opens 3.6 s after the stop; the Psycho bought there, then DONE asks before leaving.
    const std::string buy = spin + R"(, {"frame": 470, "tap": "bt_psycho"}, {"frame": 520, "tap": "bt_done"})";
    auto [asked, askedLog] = play(buy, 540);
    EXPECT_NE(askedLog.find("bonus round: the wheel stopped on 50% off"), std::string::npos) << askedLog;
    EXPECT_NE(askedLog.find(".psychosniper50"), std::string::npos) << askedLog;
    EXPECT_EQ(asked["screen"], "BonusRoundShopViewController") << askedLog;  // the one-time-offer alert is up
    EXPECT_TRUE(saved(data).psycho);

    // Next run: the gun is still owned and the round, shown once in chapter 2, does not come again.
    auto [later, laterLog] = play(R"({"frame": 60, "key": "start"})", 300);
    EXPECT_EQ(laterLog.find("bonus round: the wheel stopped"), std::string::npos) << laterLog;
    EXPECT_NE(later["screen"], "BonusRoundShopViewController");
    EXPECT_TRUE(saved(data).psycho);

    // Leaving a fresh round's shop: the alert's "Leave screen" closes the shop and the wheel.
    std::filesystem::remove_all(data);
    prepare(data, 3);
    auto [left, leftLog] = play(spin + R"(, {"frame": 470, "tap": "bt_done"}, {"frame": 500, "key": "confirm"})", 540);
    EXPECT_NE(leftLog.find("bonus round: the wheel stopped"), std::string::npos) << leftLog;
    EXPECT_NE(left["screen"], "BonusRoundShopViewController") << leftLog;
    EXPECT_NE(left["screen"], "BonusRoundViewController") << leftLog;
    EXPECT_FALSE(saved(data).psycho);

    // The wheel turning and the shop are looked at.
    if (test::keptShotsFolder()) {
        for (const auto& [name, frames] : {std::pair{"bonusround.png", 150L}, std::pair{"bonusshop.png", 470L}}) {
            std::filesystem::remove_all(data);
            prepare(data, 3);
            play(spin, frames, name);
            test::keepShot(dir.path() / name);
        }
    }

    if (savedHosts)
        ::setenv("QM_NTP_HOSTS", savedHosts->c_str(), 1);
    else
        ::unsetenv("QM_NTP_HOSTS");
}

}  // namespace
}  // namespace qm
