// The map's offers clicked through in the real executable on a small phone, the
// four-inch phone and a tablet, in their A/B groups, with a prepared record and
// a loopback time server setting the date: the gift badge into the weapon
// screen, chapter 5's fast-track offer into chapter 19's weapon choice, a lost
// fast track saved by a purchase (and still closed in the next run), Sunday's
// weekly chapter played from the WEEKLY panel, and the weekly challenge's
// rewards collected into its screen.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>

#include "core/Calendar.h"
#include "core/Clock.h"
#include "core/FileUtil.h"
#include "core/Paths.h"
#include "core/UserDefaults.h"
#include "game/records/Challenge.h"
#include "game/records/Chapter.h"
#include "game/records/RecordsManager.h"
#include "game/records/WeeklyChallenge.h"
#include "support/GameRun.h"
#include "support/MenuRunSupport.h"
#include "support/SntpResponder.h"
#include "support/TestSupport.h"

namespace qm {
namespace {

// Clicks through the map's offers by tap scripts on three devices. A test starts a server for its
// A/B groups, then moves the game's date with timeAhead(), and only then writes the settings,
// because settings() reads the port of the time server that timeAhead() creates. screenAfter()
// takes a picture in one data folder and checks the last screen in another, so neither run meets
// what the other saved. The purchase test instead keeps one folder through its runs, since it
// checks what a later run finds stored.
constexpr const char* kDevices[] = {"iphone4", "iphone5", "ipad3"};
// Seconds in 24 hours, the unit timeAhead() takes: 4 * kDay is 345600.
constexpr double kDay = 86400;

// Holds what a test's runs share: the temporary folder, the time server and the caller's
// QM_NTP_HOSTS, which is changed for the length of the test.
class MapOffersRunTest : public ::testing::Test {
protected:
    void SetUp() override {
        const char* before = std::getenv("QM_NTP_HOSTS");
        // Copied into a string before setenv, which may invalidate the pointer getenv returned. An
        // empty optional means the variable was not set at all, which differs from set but empty.
        savedNtp = before ? std::optional<std::string>(before) : std::nullopt;
        ::setenv("QM_NTP_HOSTS", "[\"127.0.0.1\"]", 1);
    }
    void TearDown() override {
        // The environment belongs to the whole test process, so the old value is put back, or the
        // variable removed if there was none, before another test runs.
        if (savedNtp)
            ::setenv("QM_NTP_HOSTS", savedNtp->c_str(), 1);
        else
            ::unsetenv("QM_NTP_HOSTS");
    }
    // A time server that many seconds ahead of this machine's clock.
    void timeAhead(double seconds) {
        // The responder takes milliseconds, so four days become 345600000. Each call replaces the
        // server and with it the port, so settings written earlier would name the old one.
        sntp = std::make_unique<test::SntpResponder>("127.0.0.1", 0, test::SntpResponder::Behaviour::Correct,
                                                     int64_t(seconds * 1000));
        ASSERT_TRUE(sntp->ok());
    }
    std::string file(const std::string& name, const std::string& text) {
        const auto path = dir.path() / name;
        EXPECT_TRUE(atomicWriteFile(path, text));
        return path.string();
    }
    // `more` is extra JSON members without braces, joined on with a comma only when there are
    // some. The host is not named here, as SetUp gives it through the environment. The file name
    // is fixed, so a second call in a test overwrites the first.
    std::string settings(const test::AbGroupServer& groups, const std::string& more = {}) {
        return file("settings.json",
                    groups.settingsJson("\"ntp.port\": " + std::to_string(sntp->port()) + (more.empty() ? "" : ", " + more)));
    }
    // `data` is a folder name inside the temporary folder, while `script` and `settingsFile` are
    // complete paths.
    std::string run(const std::string& device, const std::string& data, const std::string& script, int frames,
                    const std::string& settingsFile) {
        return "--headless --seed 5 --device " + device + " --data-dir '" + (dir.path() / data).string() +
               "' --settings '" + settingsFile + "' --frames " + std::to_string(frames) + " --input '" + script + "'";
    }
    // Screenshots a run in a data folder of its own, then runs the same again
    // and answers the screen it ended on. `prepare` fills each folder first.
    using Prepare = std::function<void(const std::filesystem::path&)>;
    std::string screenAfter(const std::string& device, const std::string& data, const std::string& script, int frames,
                            const std::string& settingsFile, const Prepare& prepare = {}) {
        if (prepare) {
            // Both folders are filled alike, so with the same seed and script the picture shows
            // the state that the checked run goes through.
            prepare(dir.path() / (data + "-shot"));
            prepare(dir.path() / data);
        }
        // The picture's result is not checked, so where no picture can be made the second run
        // still tests the screen.
        test::runGameForScreenshot(run(device, data + "-shot", script, frames, settingsFile),
                                   dir.path() / (data + ".png"));
        test::GameRun game = test::runGame(run(device, data, script, frames, settingsFile));
        EXPECT_EQ(game.exitCode, 0) << game.output;
        return test::resultLine(game.output)["screen"];
    }
    // This machine's time, without the time server's shift, counted from the reference date that
    // Calendar's functions work with.
    static double now() { return RealClock().now() - kReferenceDateOffset; }

    test::TempDir dir;
    std::unique_ptr<test::SntpResponder> sntp;
    std::optional<std::string> savedNtp;
};

TEST_F(MapOffersRunTest, TheGiftBadgeFourDaysAfterInstallOpensTheWeaponScreen) {
    test::AbGroupServer groups({{"kABTest_NoSoftCurrencyMode", 1}, {"kABTest_rocketWeapon", 4}});
    ASSERT_TRUE(groups.start());
    timeAhead(4 * kDay);
    const std::string s = settings(groups);
    const std::string badge = file("badge.json", R"([{"frame": 90, "tap": "bt_play"}])");
    // Taps are placed by frame: the map gets 40 frames to appear before the badge is tapped at
    // 130, and the 170-frame run leaves 40 more for the weapon screen.
    const std::string open = file("gift.json", R"([{"frame": 90, "tap": "bt_play"}, {"frame": 130, "tap": "bt_giftBadge"}])");
    for (const char* device : kDevices) {
        SCOPED_TRACE(device);
        EXPECT_EQ(screenAfter(device, std::string("gift-badge-") + device, badge, 120, s), "WorldViewController");
        EXPECT_EQ(screenAfter(device, std::string("gift-weapons-") + device, open, 170, s), "WeaponsViewController2");
    }
}

TEST_F(MapOffersRunTest, ChapterFiveOffersTheFastTrackIntoChapterNineteensWeaponChoice) {
    test::AbGroupServer groups({{"kABTest_NoSoftCurrencyMode", 1}, {"kABTest_fastTrack", 2}});
    ASSERT_TRUE(groups.start());
    timeAhead(0);
    const std::string s = settings(groups);
    // The three scripts grow by one tap each, so a failure shows which step broke. The offer and
    // the attention panel both lie over the map, which stays the reported screen; only accepting
    // the second leads to the mode choice.
    const std::string offer = file("offer.json", R"([{"frame": 90, "tap": "bt_play"}, {"frame": 130, "tap": "bt_chapter5"}])");
    const std::string attention = file("attention.json", R"([{"frame": 90, "tap": "bt_play"}, {"frame": 130, "tap": "bt_chapter5"},
                                                            {"frame": 160, "tap": "bt_fastTrack_offer_accept"}])");
    const std::string into = file("into.json", R"([{"frame": 90, "tap": "bt_play"}, {"frame": 130, "tap": "bt_chapter5"},
                                                  {"frame": 160, "tap": "bt_fastTrack_offer_accept"},
                                                  {"frame": 190, "tap": "bt_fastTrack_attention_accept"}])");
    for (const char* device : kDevices) {
        SCOPED_TRACE(device);
        const Prepare stars = [](const std::filesystem::path& data) {
            ASSERT_TRUE(test::writePreparedRecord(data, [](RecordsManager& record) {
                // Indices 0 to 2: three stars in each of the first three chapters, set before the
                // run so that tapping chapter 5 brings up the offer.
                for (int c = 0; c < 3; ++c) record.chapters()[size_t(c)]->setNStars(3);
            }));
        };
        EXPECT_EQ(screenAfter(device, std::string("ft-offer-") + device, offer, 150, s, stars), "WorldViewController");
        EXPECT_EQ(screenAfter(device, std::string("ft-attention-") + device, attention, 180, s, stars),
                  "WorldViewController");
        EXPECT_EQ(screenAfter(device, std::string("ft-into-") + device, into, 220, s, stars), "ModeViewController");
    }
}

TEST_F(MapOffersRunTest, ALostFastTrackSavedByAPurchaseStaysClosedInTheNextRun) {
    test::AbGroupServer groups({{"kABTest_NoSoftCurrencyMode", 1}, {"kABTest_fastTrack", 3}});
    ASSERT_TRUE(groups.start());
    timeAhead(0);
    // These store settings let the tapped purchase be approved locally, with nobody there to
    // confirm it.
    const std::string s = settings(groups, R"("store.paymentPolicy": "approve", "store.headlessBackend": "local")");
    const std::string save = file("save.json", R"([{"frame": 90, "tap": "bt_play"}, {"frame": 130, "tap": "bt_fastTrack_save_pay"}])");
    // With the save panel gone chapter 1 can be tapped; a covering panel would stop the run.
    const std::string later = file("later.json", R"([{"frame": 90, "tap": "bt_play"}, {"frame": 130, "tap": "bt_chapter1"}])");
    for (const char* device : kDevices) {
        SCOPED_TRACE(device);
        const std::string data = std::string("lost-") + device;
        // The lost status is written once per device, before the first of three runs. Preparing
        // the folder again later would undo the purchase that the last run has to find.
        ASSERT_TRUE(test::writePreparedRecord(dir.path() / data, [](RecordsManager& record) { record.setFastTrackStatus(-1); }));
        // This run shares the folder but only opens the map, so the save panel is still there for
        // the paying run.
        test::runGameForScreenshot(run(device, data, file("look.json", R"([{"frame": 90, "tap": "bt_play"}])"), 120, s),
                                   dir.path() / (std::string("ft-save-") + device + ".png"));
        // 70 frames remain after the tap at 130 for the purchase to complete and be stored.
        test::GameRun saved = test::runGame(run(device, data, save, 200, s));
        ASSERT_EQ(saved.exitCode, 0) << saved.output;
        EXPECT_EQ(test::resultLine(saved.output)["screen"], "WorldViewController");
        test::GameRun next = test::runGame(run(device, data, later, 160, s));
        ASSERT_EQ(next.exitCode, 0) << next.output;
        EXPECT_EQ(test::resultLine(next.output)["screen"], "ModeViewController") << next.output;
    }
}

TEST_F(MapOffersRunTest, OnSundayTheWeeklyPanelPlaysTheWeeklyChapter) {
    test::AbGroupServer groups({{"kABTest_NoSoftCurrencyMode", 1}});
    ASSERT_TRUE(groups.start());
    // The first Sunday after today, at ten: the first weekly cycle's last day.
    double sunday = Calendar::startOfDay(now());
    // The day is moved on before it is tested, so today is never chosen: on a Wednesday the loop
    // stops four days on, on a Sunday seven.
    do sunday = Calendar::addDays(sunday, 1);
    while (Calendar::weekday(sunday) != 0);
    // The shift is the target less the present time. On a Wednesday at 15:00 it is four days less
    // five hours, 327600 s. Starting from ten leaves the runs far from midnight, when Sunday would
    // end.
    timeAhead(sunday + 10 * 3600 - now());
    const std::string s = settings(groups);
    const std::string panel = file("panel.json", R"([{"frame": 90, "tap": "bt_play"}, {"frame": 130, "tap": "bt_weeklyPanel"}])");
    const std::string play = file("play.json", R"([{"frame": 90, "tap": "bt_play"}, {"frame": 130, "tap": "bt_weeklyPanel"},
                                                  {"frame": 160, "tap": "bt_weekly_play"}, {"frame": 200, "tap": "bt_normal"}])");
    for (const char* device : kDevices) {
        SCOPED_TRACE(device);
        EXPECT_EQ(screenAfter(device, std::string("weekly-panel-") + device, panel, 150, s), "WorldViewController");
        // Not done through screenAfter(), because the test also needs the chapter from the result
        // line. The picture still gets a folder of its own.
        test::runGameForScreenshot(run(device, std::string("shot-") + device, play, 260, s),
                                   dir.path() / (std::string("weekly-briefing-") + device + ".png"));
        test::GameRun game = test::runGame(run(device, std::string("play-") + device, play, 260, s));
        ASSERT_EQ(game.exitCode, 0) << game.output;
        auto line = test::resultLine(game.output);
        EXPECT_EQ(line["screen"], "MissionViewController") << game.output;
        EXPECT_EQ(line["chapter"], "18");
    }
}

TEST_F(MapOffersRunTest, TheWeeklyChallengesRewardsAreCollectedIntoItsScreen) {
    test::AbGroupServer groups({{"kABTest_NoSoftCurrencyMode", 1}, {"kABTest_returnRateTest", 8}});
    ASSERT_TRUE(groups.start());
    // Noon of the cycle's seventh day: week 1 collects.
    timeAhead(Calendar::startOfDay(now()) + 6 * kDay + 12 * 3600 - now());
    const std::string s = settings(groups);
    const std::string look = file("look.json", R"([{"frame": 90, "tap": "bt_play"}])");
    const std::string collect = file("collect.json", R"([{"frame": 90, "tap": "bt_play"}, {"frame": 130, "tap": "bt_getWeeklyRewards"}])");
    for (const char* device : kDevices) {
        SCOPED_TRACE(device);
        // A cycle that started today, with two days of its first week done and its badge allowed.
        const Prepare cycle = [](const std::filesystem::path& data) {
            // Writes an otherwise unchanged record first, so the challenge is added to a folder
            // that already holds a player.
            ASSERT_TRUE(test::writePreparedRecord(data, [](RecordsManager&) {}));
            // The test process now acts as the game would on this folder. The path is set before
            // the defaults and the challenge are reset, so that both are made anew from this
            // folder and not from one used before.
            Paths::reset();
            Paths::shared().setDataDir(data);
            UserDefaults::reset();
            WeeklyChallenge::resetSharedInstance();
            WeeklyChallenge& weekly = WeeklyChallenge::sharedInstace();
            // Two entries in the first week's list stand for its two finished days.
            weekly.getChallenges().front()->setDays({0, 0});
            weekly.allowBadge();
            weekly.save();
            // The defaults must reach the disk here, as the game is another process and the resets
            // below drop what this one holds in memory.
            EXPECT_TRUE(UserDefaults::standard().synchronize());
            // Clears the shared objects again, so that the next folder prepared, for the picture
            // or for another device, starts without this one's state.
            WeeklyChallenge::resetSharedInstance();
            UserDefaults::reset();
            Paths::reset();
        };
        EXPECT_EQ(screenAfter(device, std::string("weekly-rewards-") + device, look, 120, s, cycle), "WorldViewController");
        // The same prepared cycle, now with the rewards button tapped at frame 130. The run above,
        // without that tap, has to stay on the map, which shows that the tap is what opens the
        // challenge's screen.
        EXPECT_EQ(screenAfter(device, std::string("weekly-screen-") + device, collect, 170, s, cycle),
                  "WeeklyChallengeViewController");
    }
}

}  // namespace
}  // namespace qm
