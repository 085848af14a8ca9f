// The weapon choice before a chapter and the story weapon screen clicked
// through as a player would, on a small phone, the four-inch phone and a
// tablet: chapter 1 entered with the silenced rifle while the rocket launcher's
// offer counts down above the list, and a gift card spent on the psycho rifle
// from the story screen, whose gift-card panel opens by itself.
#include <gtest/gtest.h>

#include "core/Clock.h"
#include "core/FileUtil.h"
#include "game/config/UserRetentionManager.h"
#include "game/records/Chapter.h"
#include "game/records/RecordsManager.h"
#include "support/GameRun.h"
#include "support/MenuRunSupport.h"
#include "support/TestSupport.h"

namespace qm {
namespace {

constexpr const char* kDevices[] = {"iphone4", "iphone5", "ipad3"};
// Seconds from 1970 to 2001, the retention dates' origin.
constexpr double kSince2001 = 978307200.0;

class WeaponChoiceRunTest : public ::testing::Test {
protected:
    std::string file(const std::string& name, const std::string& text) {
        const auto path = dir.path() / name;
        EXPECT_TRUE(atomicWriteFile(path, text));
        return path.string();
    }
    std::string run(const std::string& device, const std::string& data, const std::string& script, int frames,
                    const std::string& settings) {
        return "--headless --seed 5 --device " + device + " --data-dir '" + (dir.path() / data).string() +
               "' --settings '" + settings + "' --frames " + std::to_string(frames) + " --input '" + script + "'";
    }
    static std::string wheel(int frame, int notches, bool tablet) {
        return "{\"frame\": " + std::to_string(frame) + ", \"wheel\": " + std::to_string(notches) +
               ", \"at\": " + (tablet ? "[512, 400]" : "[240, 200]") + "}";
    }
    test::TempDir dir;
};

TEST_F(WeaponChoiceRunTest, ChapterOneIsEnteredWithTheSilencedRifleUnderTheRocketOffer) {
    test::AbGroupServer groups({{"kABTest_NoSoftCurrencyMode", 1}, {"kABTest_rocketWeapon", 2}});
    ASSERT_TRUE(groups.start());
    const std::string settings = file("groups.json", groups.settingsJson());
    for (const char* device : kDevices) {
        SCOPED_TRACE(device);
        const bool tablet = std::string(device) == "ipad3";
        const std::string data = std::string("rocket-") + device;
        // Five stars: the rocket's offer is due, its teaser is not.
        ASSERT_TRUE(test::writePreparedRecord(dir.path() / data, [](RecordsManager& record) {
            record.chapters()[0]->setNStars(3);
            record.chapters()[1]->setNStars(2);
            record.chapters()[1]->setIsUnlocked(true);
            record.setAim(0);
        }));
        const std::string open = file(data + "-open.json", R"([{"frame": 90, "tap": "bt_play"}, {"frame": 120, "tap": "bt_chapter1"}])");
        // The panel's countdown looked at after a few of its seconds.
        test::runGameForScreenshot(run(device, data, open, 330, settings), dir.path() / (data + ".png"));
        test::GameRun shown = test::runGame(run(device, data, open, 330, settings));
        ASSERT_EQ(shown.exitCode, 0) << shown.output;
        EXPECT_EQ(test::resultLine(shown.output)["screen"], "ModeViewController") << shown.output;

        const std::string play = file(data + "-play.json",
                                      "[{\"frame\": 90, \"tap\": \"bt_play\"}, {\"frame\": 120, \"tap\": \"bt_chapter1\"}, " +
                                          wheel(160, tablet ? -5 : -3, tablet) +
                                          ", {\"frame\": 190, \"tap\": \"bt_silenced\"}]");
        test::GameRun entered = test::runGame(run(device, data, play, 260, settings));
        ASSERT_EQ(entered.exitCode, 0) << entered.output;
        auto line = test::resultLine(entered.output);
        EXPECT_EQ(line["screen"], "MissionViewController") << entered.output;
        EXPECT_EQ(line["chapter"], "1");
        EXPECT_EQ(line["money"], test::resultLine(shown.output)["money"]);  // nothing spent on the silenced rifle
        test::readStoredRecord(dir.path() / data, [](const RecordsManager& record) {
            EXPECT_EQ(record.aim(), 3);
            EXPECT_FALSE(record.unlocked_silenced());
        });
    }
}

TEST_F(WeaponChoiceRunTest, TheStoryScreenOpensItsGiftCardsAndTheFiveCardBuysPsychoOnce) {
    const std::map<std::string, int> giftGroups = {{"kABTest_NoSoftCurrencyMode", 1}, {"kABTest_rocketWeapon", 4}};
    test::AbGroupServer groups(giftGroups);
    ASSERT_TRUE(groups.start());
    const std::string settings =
        file("gift.json", groups.settingsJson(R"("store.paymentPolicy": "approve", "store.headlessBackend": "local")"));
    for (const char* device : kDevices) {
        SCOPED_TRACE(device);
        const bool tablet = std::string(device) == "ipad3";
        const std::string data = std::string("gift-") + device;
        ASSERT_TRUE(test::writePreparedRecord(dir.path() / data, [](RecordsManager& record) {
            record.setGiftCard5_status(1);
            record.setGiftCard10_status(2);
        }));
        // An install of some days: its groups drawn already.
        ASSERT_TRUE(test::writePreparedGroups(dir.path() / data, giftGroups));
        // Both cards earned an hour ago: days of the 5 card and hours of the 10 card left.
        const double anHourAgo = RealClock().now() - kSince2001 - 3600;
        ASSERT_TRUE(test::writePreparedRetention(dir.path() / data, [anHourAgo](UserRetentionManager& retention) {
            retention.setTimeUnlockedGiftCard5(Value::Date{anHourAgo});
            retention.setTimeUnlockedGiftCard10(Value::Date{anHourAgo});
        }));
        const std::string open = file(data + "-open.json", R"([{"frame": 90, "tap": "bt_play"}, {"frame": 120, "tap": "bt_weapons"}])");
        test::runGameForScreenshot(run(device, data, open, 160, settings), dir.path() / (data + ".png"));
        // Cards closed, the psycho panel with its gift-card price looked at too.
        const std::string look = file(data + "-look.json", "[{\"frame\": 90, \"tap\": \"bt_play\"}, {\"frame\": 120, \"tap\": \"bt_weapons\"}, "
                                                           "{\"frame\": 150, \"tap\": \"bt_gift_close\"}, " +
                                                               wheel(170, tablet ? -5 : -4, tablet) + "]");
        test::runGameForScreenshot(run(device, data, look, 200, settings), dir.path() / (data + "-prices.png"));

        const std::string buy = file(data + "-buy.json", "[{\"frame\": 90, \"tap\": \"bt_play\"}, {\"frame\": 120, \"tap\": \"bt_weapons\"}, "
                                                         "{\"frame\": 150, \"tap\": \"bt_gift_close\"}, " +
                                                             wheel(170, tablet ? -5 : -4, tablet) +
                                                             ", {\"frame\": 200, \"tap\": \"bt_psycho\"}]");
        test::GameRun bought = test::runGame(run(device, data, buy, 280, settings));
        ASSERT_EQ(bought.exitCode, 0) << bought.output;
        EXPECT_EQ(test::resultLine(bought.output)["screen"], "WeaponsViewController2") << bought.output;
        auto stored = [&](int card5, int card10) {
            test::readStoredRecord(dir.path() / data, [&](const RecordsManager& record) {
                EXPECT_TRUE(record.unlocked_psycho());
                EXPECT_EQ(record.giftCard5_status(), card5);
                EXPECT_EQ(record.giftCard10_status(), card10);
            });
        };
        stored(4, 1);  // the 5 card used, the 10 card now the one that applies

        // A second run: the gun kept, the card not given back, the 10 card still waiting for a gun.
        test::GameRun again = test::runGame(run(device, data, open, 160, settings));
        ASSERT_EQ(again.exitCode, 0) << again.output;
        EXPECT_EQ(test::resultLine(again.output)["screen"], "WeaponsViewController2") << again.output;
        stored(4, 1);
    }
}

}  // namespace
}  // namespace qm
