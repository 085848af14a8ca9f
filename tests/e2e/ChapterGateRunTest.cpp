// The chapter gate clicked through as a player would, on a small phone, the
// four-inch phone and a tablet: a locked chapter's alert closed with Esc, chapter
// 1's briefing, a chapter that needs another weapon, the survival chapter
// bought from its alert, and the weapon choice of the no-soft-currency groups.
#include <gtest/gtest.h>

#include "core/FileUtil.h"
#include "game/records/Chapter.h"
#include "game/records/RecordsManager.h"
#include "support/GameRun.h"
#include "support/MenuRunSupport.h"
#include "support/TestSupport.h"

namespace qm {
namespace {

// Each test writes its taps and keys as a JSON script, launches the game headless with it once for
// each device, and checks the last screen named in the result line. file() puts scripts and
// settings into the fixture's temporary folder, and run() joins their paths into the arguments
// that runGame or runGameForScreenshot takes. What one launch leaves for a later one travels
// through the --data-dir folder, so reusing a folder name continues from the earlier record and a
// new name starts afresh.
constexpr const char* kDevices[] = {"iphone4", "iphone5", "ipad3"};

class ChapterGateRunTest : public ::testing::Test {
protected:
    // A failed write is an EXPECT, so the test goes on and the path is returned all the same.
    // Names must differ within a test, or a later script takes the place of an earlier one.
    std::string file(const std::string& name, const std::string& text) {
        const auto path = dir.path() / name;
        EXPECT_TRUE(atomicWriteFile(path, text));
        return path.string();
    }
    // Builds the arguments and launches nothing. The frame count has to lie beyond the script's
    // last step, with enough frames left for the screen it opens to appear.
    std::string run(const std::string& device, const std::string& data, const std::string& script, int frames,
                    const std::string& settings = {}) {
        return "--headless --seed 5 --device " + device + " --data-dir '" + (dir.path() / data).string() + "'" +
               (settings.empty() ? "" : " --settings '" + settings + "'") + " --frames " + std::to_string(frames) +
               " --input '" + script + "'";
    }
    test::TempDir dir;
};

TEST_F(ChapterGateRunTest, ALockedChapterSaysSoAndChapterOneOpensItsBriefing) {
    // The same two taps serve two runs: this script stops at frame 60, with the alert still up for
    // the picture, while the next adds the back key at 70 and runs to 90.
    const std::string alert = file("alert.json", R"([{"frame": 10, "tap": "bt_play"}, {"frame": 40, "tap": "bt_chapter2"}])");
    const std::string esc = file("esc.json", R"([{"frame": 10, "tap": "bt_play"}, {"frame": 40, "tap": "bt_chapter2"},
                                                 {"frame": 70, "key": "back"}])");
    const std::string one = file("one.json", R"([{"frame": 10, "tap": "bt_play"}, {"frame": 40, "tap": "bt_chapter1"}])");
    for (const char* device : kDevices) {
        SCOPED_TRACE(device);
        // The alert is looked at.
        test::runGameForScreenshot(run(device, std::string("shot-") + device, alert, 60),
                                   dir.path() / (std::string("alert-") + device + ".png"));
        // Esc answers the alert, not the map (which would go back to the title).
        test::GameRun closed = test::runGame(run(device, std::string("esc-") + device, esc, 90));
        // ASSERT ends the whole test here, so the remaining devices are not tried after a failed
        // launch; the EXPECTs below let the loop go on.
        ASSERT_EQ(closed.exitCode, 0) << closed.output;
        EXPECT_EQ(test::resultLine(closed.output)["screen"], "WorldViewController") << closed.output;
        test::GameRun entered = test::runGame(run(device, std::string("one-") + device, one, 130));
        ASSERT_EQ(entered.exitCode, 0) << entered.output;
        EXPECT_EQ(test::resultLine(entered.output)["screen"], "MissionViewController") << entered.output;
        EXPECT_EQ(test::resultLine(entered.output)["chapter"], "1");
    }
}

TEST_F(ChapterGateRunTest, AChapterThatNeedsAnotherWeaponOpensTheWeaponScreensCheck) {
    const std::string script = file("three.json", R"([{"frame": 10, "tap": "bt_play"}, {"frame": 40, "tap": "bt_chapter3"}])");
    for (const char* device : kDevices) {
        SCOPED_TRACE(device);
        const std::string data = std::string("three-") + device;
        ASSERT_TRUE(test::writePreparedRecord(dir.path() / data, [](RecordsManager& record) {
            // The list counts from zero: [1] and [2] are chapters 2 and 3. With chapter 3
            // unlocked, the tap gets past the locked alert and reaches the weapon check.
            record.chapters()[1]->setIsUnlocked(true);
            record.chapters()[2]->setIsUnlocked(true);
            record.setAim(0);
        }));
        test::runGameForScreenshot(run(device, data, script, 70), dir.path() / (data + ".png"));
        // Uses the folder the screenshot run has just used, so it starts from whatever record that
        // run left.
        test::GameRun result = test::runGame(run(device, data, script, 70));
        ASSERT_EQ(result.exitCode, 0) << result.output;
        EXPECT_EQ(test::resultLine(result.output)["screen"], "WeaponsViewController") << result.output;
    }
}

TEST_F(ChapterGateRunTest, TheSurvivalChapterIsBoughtFromItsAlertAndStaysOpen) {
    const std::string settings =
        file("approve.json", R"({"store.paymentPolicy": "approve", "store.headlessBackend": "local"})");
    // The wheel step moves the map at frame 30, before the tap at 50; the confirm key at 80 then
    // answers the alert with the purchase.
    const std::string buy = file("buy.json", R"([{"frame": 10, "tap": "bt_play"}, {"frame": 30, "wheel": -2, "at": [240, 160]},
                                                 {"frame": 50, "tap": "bt_chapter6"}, {"frame": 80, "key": "confirm"}])");
    // Has no confirm key: had the purchase not been kept, this run would end at the alert and the
    // screen check would fail.
    const std::string again = file("again.json", R"([{"frame": 10, "tap": "bt_play"}, {"frame": 30, "wheel": -2, "at": [240, 160]},
                                                     {"frame": 50, "tap": "bt_chapter6"}])");
    for (const char* device : kDevices) {
        SCOPED_TRACE(device);
        const std::string data = std::string("survival-") + device;
        test::GameRun bought = test::runGame(run(device, data, buy, 160, settings));
        ASSERT_EQ(bought.exitCode, 0) << bought.output;
        auto line = test::resultLine(bought.output);
        EXPECT_EQ(line["screen"], "MissionViewController") << bought.output;
        // The button's number is not the chapter's: bt_chapter6 opens chapter 14.
        EXPECT_EQ(line["chapter"], "14");
        // The next run finds it open: straight to its briefing, the briefing looked at.
        test::runGameForScreenshot(run(device, data, again, 130, settings),
                                   dir.path() / (std::string("briefing-") + device + ".png"));
        test::GameRun next = test::runGame(run(device, data, again, 130, settings));
        ASSERT_EQ(next.exitCode, 0) << next.output;
        EXPECT_EQ(test::resultLine(next.output)["screen"], "MissionViewController") << next.output;
        EXPECT_EQ(test::resultLine(next.output)["chapter"], "14");
    }
}

TEST_F(ChapterGateRunTest, TheNoSoftCurrencyGroupsChooseTheWeaponBeforeChapterOne) {
    test::AbGroupServer groups({{"kABTest_NoSoftCurrencyMode", 1}});
    ASSERT_TRUE(groups.start());
    const std::string settings = file("groups.json", groups.settingsJson());
    // The first tap waits until frame 90, not 10 as in the other tests, which gives the groups
    // time to arrive from the server before play begins.
    const std::string script = file("mode.json", R"([{"frame": 90, "tap": "bt_play"}, {"frame": 120, "tap": "bt_chapter1"}])");
    for (const char* device : kDevices) {
        SCOPED_TRACE(device);
        test::GameRun result = test::runGame(run(device, std::string("mode-") + device, script, 150, settings));
        ASSERT_EQ(result.exitCode, 0) << result.output;
        EXPECT_EQ(test::resultLine(result.output)["screen"], "ModeViewController") << result.output;
    }
}

}  // namespace
}  // namespace qm
