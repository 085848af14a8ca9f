// The menus clicked through as a player would, by input scripts that tap the
// screens' buttons by name, on a small phone, the four-inch phone and a tablet.
#include <gtest/gtest.h>

#include "core/FileUtil.h"
#include "core/Json.h"
#include "game/records/Chapter.h"
#include "game/records/RecordsManager.h"
#include "support/GameRun.h"
#include "support/MenuRunSupport.h"
#include "support/RequiredServices.h"
#include "support/TestSupport.h"

namespace qm {
namespace {

class MenuRunTest : public ::testing::Test {
protected:
    // The first `steps` entries of a menu script, as a file of their own.
    std::string prefixOf(const std::string& fixture, size_t steps) {
        auto text = readFile(std::string(QM_FIXTURE_DIR) + "/menus/" + fixture);
        EXPECT_TRUE(text);
        Value all = text ? parseJson(*text).value_or(Value()) : Value();
        Value some = Value::array();
        for (size_t i = 0; i < steps && i < all.asArray().size(); ++i) some.push(all.at(i));
        const auto file = dir.path() / ("script" + std::to_string(++files_) + ".json");
        EXPECT_TRUE(atomicWriteFile(file, toJson(some)));
        return file.string();
    }
    std::string common(const std::string& device) {
        return "--headless --seed 5 --device " + device + " --data-dir '" + (dir.path() / device).string() + "'";
    }
    // The run's last frame, drawn from edge to edge: no corner is left black.
    static void expectDrawnToTheCorners(const std::string& run, const std::filesystem::path& shot) {
        auto image = test::runGameForScreenshot(run, shot);
        if (!image) return test::missingGl();
        for (auto [x, y] : {std::pair{4, 4}, {image->width - 5, image->height - 5}}) {
            const uint8_t* p = test::pixelOf(*image, x, y);
            EXPECT_GT(int(p[0]) + int(p[1]) + int(p[2]), 30) << x << "," << y;
        }
    }
    test::TempDir dir;

private:
    int files_ = 0;
};

TEST_F(MenuRunTest, TitleOptionsCreditsBackBackPlayMapBackOnEveryScreenSize) {
    // Where each tap of the script leads; the taps come every 30 frames from frame 10.
    const char* const expected[] = {"MainMenuViewController", "OptionsViewController",   "CreditsViewController",
                                    "OptionsViewController",  "MainMenuViewController",  "WorldViewController",
                                    "MainMenuViewController"};
    for (const char* device : {"iphone4", "iphone5", "ipad3"}) {
        for (size_t step = 0; step < std::size(expected); ++step) {
            SCOPED_TRACE(testing::Message() << device << ", after " << step << " taps");
            const std::string run = common(device) + " --frames " + std::to_string(10 + 30 * step) + " --input '" +
                                    prefixOf("title-options-credits-map.json", step) + "'";
            // The title, the options and the credits are also looked at.
            if (step <= 2) {
                const auto shot = dir.path() / (std::string(device) + "-" + std::to_string(step) + ".png");
                expectDrawnToTheCorners(run, shot);
            }
            test::GameRun result = test::runGame(run);
            EXPECT_EQ(result.exitCode, 0) << result.output;
            EXPECT_EQ(test::resultLine(result.output)["screen"], expected[step]) << result.output;
        }
    }
}

// The map: down to its foot, the lives pop-up, the small pack, back to the title,
// and again to the map and into chapter 1's briefing; then the pack once more in a
// second run on the same data folder.
TEST_F(MenuRunTest, TitleMapLivesPackTitleMapChapterOneOnEveryScreenSize) {
    const char* const expected[] = {"WorldViewController", "WorldViewController",    "WorldViewController",
                                    "WorldViewController", "MainMenuViewController", "WorldViewController",
                                    "WorldViewController", "MissionViewController"};
    const auto approve = dir.path() / "approve.json";
    ASSERT_TRUE(atomicWriteFile(approve, R"({"store.paymentPolicy": "approve"})"));
    for (const char* device : {"iphone4", "iphone5", "ipad3"}) {
        int startLives = -1;
        for (size_t step = 1; step <= std::size(expected); ++step) {
            SCOPED_TRACE(testing::Message() << device << ", after " << step << " steps");
            // Each prefix from a fresh data folder, so that only the last step's purchase counts.
            const std::string data = (dir.path() / (std::string(device) + "-" + std::to_string(step))).string();
            const std::string run = "--headless --seed 5 --device " + std::string(device) + " --data-dir '" + data +
                                    "' --settings '" + approve.string() + "' --frames " + std::to_string(20 + 30 * step) +
                                    " --input '" + prefixOf("title-map-lives-chapter.json", step) + "'";
            if (step == 2 || step == 3) {
                // The map's foot and the lives pop-up are looked at.
                const auto shot = dir.path() / (std::string(device) + "-map" + std::to_string(step) + ".png");
                expectDrawnToTheCorners(run, shot);
            }
            test::GameRun result = test::runGame(run);
            ASSERT_EQ(result.exitCode, 0) << result.output;
            auto line = test::resultLine(result.output);
            EXPECT_EQ(line["screen"], expected[step - 1]) << result.output;
            EXPECT_EQ(line["money"], "200");
            if (step == 1) startLives = std::stoi(line["lives"]);
            // The map shows what the record holds; the shop credited the small pack: three lives.
            if (step == 4) {
                EXPECT_EQ(std::stoi(line["lives"]), startLives + 3) << result.output;
            }
        }
        // Again on the same data folder: a new purchase, delivered once.
        const std::string data = (dir.path() / (std::string(device) + "-4")).string();
        test::GameRun second = test::runGame("--headless --seed 5 --device " + std::string(device) + " --data-dir '" +
                                             data + "' --settings '" + approve.string() + "' --frames 140 --input '" +
                                             prefixOf("title-map-lives-chapter.json", 4) + "'");
        auto secondLine = test::resultLine(second.output);
        EXPECT_EQ(std::stoi(secondLine["lives"]), startLives + 6) << second.output;  // three more, once
        EXPECT_EQ(secondLine["screen"], "WorldViewController");
    }
}

// A declined payment for the small pack leaves the lives as they were.
TEST_F(MenuRunTest, ADeclinedLivesPackLeavesTheLives) {
    const auto decline = dir.path() / "decline.json";
    ASSERT_TRUE(atomicWriteFile(decline, R"({"store.paymentPolicy": "decline"})"));
    const std::string common = "--headless --seed 5 --device iphone5 --settings '" + decline.string() + "' --input '";
    auto lives = [&](size_t steps, const std::string& data) {
        test::GameRun run = test::runGame(common + prefixOf("title-map-lives-chapter.json", steps) + "' --frames " +
                                          std::to_string(20 + 30 * steps) + " --data-dir '" + data + "'");
        EXPECT_EQ(run.exitCode, 0) << run.output;
        return test::resultLine(run.output)["lives"];
    };
    const std::string before = lives(1, (dir.path() / "declined-1").string());
    ASSERT_FALSE(before.empty());
    EXPECT_EQ(lives(4, (dir.path() / "declined-4").string()), before);
}

// The late-holidays arrangement, with its groups served over loopback and a record
// that has the first chapters won: looked at on the three screens.
TEST_F(MenuRunTest, TheMapInTheLateHolidaysGroupsOnEveryScreenSize) {
    test::AbGroupServer groups({{"kABTest_NoSoftCurrencyMode", 1}, {"kABTest_unlockHolidaysLater", 4}});
    ASSERT_TRUE(groups.start());
    const auto settings = dir.path() / "late.json";
    ASSERT_TRUE(atomicWriteFile(settings, groups.settingsJson()));
    const auto script = dir.path() / "play.json";
    ASSERT_TRUE(atomicWriteFile(script, R"([{"frame": 90, "tap": "bt_play"}])"));
    for (const char* device : {"iphone4", "iphone5", "ipad3"}) {
        SCOPED_TRACE(device);
        const auto data = dir.path() / (std::string("late-") + device);
        ASSERT_TRUE(test::writePreparedRecord(data, [](RecordsManager& record) {
            for (int c = 0; c < 4; ++c) {
                record.chapters()[c]->setIsUnlocked(true);
                record.chapters()[c]->setNStars(3 - c % 3);
            }
        }));
        const std::string run = "--headless --seed 5 --device " + std::string(device) + " --data-dir '" +
                                data.string() + "' --settings '" + settings.string() + "' --frames 130 --input '" +
                                script.string() + "'";
        expectDrawnToTheCorners(run, dir.path() / (std::string("late-") + device + ".png"));
        test::GameRun result = test::runGame(run);
        EXPECT_EQ(result.exitCode, 0) << result.output;
        EXPECT_EQ(test::resultLine(result.output)["screen"], "WorldViewController") << result.output;
    }
    EXPECT_GT(groups.requests(), 0);
}

TEST_F(MenuRunTest, TheMenuOfAMissionStartedFromTheCommandLineReturnsToTheMap) {
    test::GameRun run = test::runGame(common("iphone5") + " --chapter 1 --mission 1 --frames 60 --input '" +
                                      std::string(QM_FIXTURE_DIR) + "/menus/mission-menu.json'");
    EXPECT_EQ(run.exitCode, 0) << run.output;
    auto result = test::resultLine(run.output);
    EXPECT_EQ(result["screen"], "WorldViewController") << run.output;
    EXPECT_EQ(result["state"], "0");
}

TEST_F(MenuRunTest, EscapeIsTheFrontScreensWayBack) {
    const auto file = dir.path() / "escape.json";
    ASSERT_TRUE(atomicWriteFile(file, R"([{"frame": 5, "tap": "bt_options"}, {"frame": 30, "tap": "bt_credits"},
                                         {"frame": 40, "key": "back"}, {"frame": 50, "key": "back"}])"));
    test::GameRun run = test::runGame(common("iphone5") + " --frames 60 --input '" + file.string() + "'");
    EXPECT_EQ(test::resultLine(run.output)["screen"], "MainMenuViewController") << run.output;
}

TEST_F(MenuRunTest, ATapWaitsForTheScreenSlidingInToSettle) {
    // The credits button is on the options screen, still sliding in a frame after the options tap.
    const auto file = dir.path() / "quick.json";
    ASSERT_TRUE(atomicWriteFile(file, R"([{"frame": 5, "tap": "bt_options"}, {"frame": 6, "tap": "bt_credits"}])"));
    test::GameRun run = test::runGame(common("iphone5") + " --frames 60 --input '" + file.string() + "'");
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("\"bt_credits\" tapped after waiting"), std::string::npos) << run.output;
    EXPECT_EQ(test::resultLine(run.output)["screen"], "CreditsViewController") << run.output;
}

TEST_F(MenuRunTest, AScriptThatTapsWhatIsNotThereStops) {
    struct Case {
        const char* what;
        const char* script;
        int exitCode;
        const char* says;
        const char* screen;  // where the run stopped
    } cases[] = {
        {"no screen names it", R"([{"frame": 5, "tap": "bt_nowhere"}])", 2, "bt_nowhere", ""},
        {"hidden", R"([{"frame": 5, "tap": "buttonMultiplayer"}, {"frame": 10, "tap": "bt_options"}])", 1,
         "no visible view", "MainMenuViewController"},
        {"covered by the options", R"([{"frame": 5, "tap": "bt_options"}, {"frame": 30, "tap": "bt_play"}])", 1,
         "covers", "OptionsViewController"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto file = dir.path() / "bad.json";
        ASSERT_TRUE(atomicWriteFile(file, c.script));
        test::GameRun run = test::runGame(common("iphone5") + " --frames 60 --input '" + file.string() + "'");
        EXPECT_EQ(run.exitCode, c.exitCode) << run.output;
        EXPECT_NE(run.output.find(c.says), std::string::npos) << run.output;
        if (c.exitCode == 1) {
            EXPECT_EQ(test::resultLine(run.output)["screen"], c.screen) << run.output;
        }
    }
}

}  // namespace
}  // namespace qm
