// The armoury clicked through as a player would, on a small phone, the
// four-inch phone and a tablet: coins from the currency shop, a gun bought with
// them, a locked gun refused, a store gun bought; and the story screen that the
// no-soft-currency groups get instead.
#include <gtest/gtest.h>

#include "core/FileUtil.h"
#include "core/Paths.h"
#include "game/records/RecordsManager.h"
#include "support/GameRun.h"
#include "support/MenuRunSupport.h"
#include "support/TestSupport.h"

namespace qm {
namespace {

struct Stored {
    int money = -1;
    bool silenced = false, psycho = false;
    int aim = -1;
};

// What the run left in the player record of its data folder.
Stored storedRecord(const std::filesystem::path& dataDir) {
    Paths::reset();
    Paths::shared().setDataDir(dataDir);
    RecordsManager::resetSharedRecordsManager();
    RecordsManager& record = RecordsManager::sharedRecordsManager();
    record.load();
    Stored stored{record.money(), record.unlocked_silenced(), record.unlocked_psycho(), record.aim()};
    RecordsManager::resetSharedRecordsManager();
    Paths::reset();
    return stored;
}

class WeaponsRunTest : public ::testing::Test {
protected:
    std::string file(const std::string& name, const std::string& text) {
        const auto path = dir.path() / name;
        EXPECT_TRUE(atomicWriteFile(path, text));
        return path.string();
    }
    // Title, PLAY, SHOP, the coin pack of 7920, back, WEAPONS, silenced, carbine (the
    // alert, closed with Esc), psycho; the list is scrolled by wheel notches of 40 points.
    std::string armouryScript(bool tablet) {
        const int toSilenced = tablet ? -20 : -10, toCarbine = tablet ? -10 : -4, toPsycho = tablet ? -45 : -22;
        const std::string at = tablet ? "[512, 400]" : "[284, 200]";
        auto wheel = [&](int frame, int notches) {
            return "{\"frame\": " + std::to_string(frame) + ", \"wheel\": " + std::to_string(notches) + ", \"at\": " + at + "}";
        };
        return "[{\"frame\": 10, \"tap\": \"bt_play\"}, {\"frame\": 40, \"tap\": \"bt_shop\"},"
               " {\"frame\": 70, \"tap\": \"bt_moneyAmount_C\"}, {\"frame\": 100, \"tap\": \"bt_back\"},"
               " {\"frame\": 130, \"tap\": \"bt_weapons\"}, " + wheel(160, toSilenced) + ","
               " {\"frame\": 190, \"tap\": \"bt_silenced\"}, " + wheel(220, toCarbine) + ","
               " {\"frame\": 250, \"tap\": \"bt_carbine\"}, {\"frame\": 280, \"key\": \"back\"}, " + wheel(310, toPsycho) + ","
               " {\"frame\": 340, \"tap\": \"bt_psycho\"}]";
    }
    test::TempDir dir;
};

TEST_F(WeaponsRunTest, CoinsFromTheShopBuyTheSilencedRifleAndTheStoreSellsPsychoOnEveryScreenSize) {
    const std::string settings = file("approve.json", R"({"store.paymentPolicy": "approve", "store.headlessBackend": "local"})");
    const std::string again = file("again.json", R"([{"frame": 10, "tap": "bt_play"}, {"frame": 40, "tap": "bt_weapons"}])");
    for (const char* device : {"iphone4", "iphone5", "ipad3"}) {
        SCOPED_TRACE(device);
        const bool tablet = std::string(device) == "ipad3";
        const auto data = dir.path() / device;
        const std::string script = file(std::string(device) + ".json", armouryScript(tablet));
        const std::string common = "--headless --seed 5 --device " + std::string(device) + " --data-dir '" + data.string() +
                                   "' --settings '" + settings + "'";
        test::GameRun run = test::runGame(common + " --frames 380 --input '" + script + "'");
        ASSERT_EQ(run.exitCode, 0) << run.output;
        auto line = test::resultLine(run.output);
        EXPECT_EQ(line["money"], "4120") << run.output;  // 200 + 7920 - 4000
        EXPECT_EQ(line["screen"], "WeaponsViewController");
        Stored stored = storedRecord(data);
        EXPECT_TRUE(stored.silenced);
        EXPECT_TRUE(stored.psycho);
        EXPECT_EQ(stored.aim, 3);  // the store gun waits for a tap to be equipped

        // A second run on the same folder: both guns kept, the coins credited once.
        const auto shot = dir.path() / (std::string(device) + "-again.png");
        if (auto image = test::runGameForScreenshot(common + " --frames 70 --input '" + again + "'", shot)) {
            EXPECT_GT(image->width, 0);
        }
        test::GameRun second = test::runGame(common + " --frames 70 --input '" + again + "'");
        EXPECT_EQ(test::resultLine(second.output)["money"], "4120") << second.output;
        EXPECT_EQ(test::resultLine(second.output)["screen"], "WeaponsViewController");
        stored = storedRecord(data);
        EXPECT_EQ(stored.money, 4120);
        EXPECT_TRUE(stored.silenced && stored.psycho);
    }
}

TEST_F(WeaponsRunTest, TheNoSoftCurrencyGroupGetsTheStoryScreen) {
    test::AbGroupServer groups({{"kABTest_NoSoftCurrencyMode", 1}});
    ASSERT_TRUE(groups.start());
    const std::string settings = file("groups.json", groups.settingsJson());
    const std::string script = file("story.json", R"([{"frame": 90, "tap": "bt_play"}, {"frame": 120, "tap": "bt_weapons"}])");
    for (const char* device : {"iphone4", "iphone5", "ipad3"}) {
        SCOPED_TRACE(device);
        const std::string run = "--headless --seed 5 --device " + std::string(device) + " --data-dir '" +
                                (dir.path() / (std::string("story-") + device)).string() + "' --settings '" + settings +
                                "' --frames 150 --input '" + script + "'";
        test::runGameForScreenshot(run, dir.path() / (std::string("story-") + device + ".png"));
        test::GameRun result = test::runGame(run);
        ASSERT_EQ(result.exitCode, 0) << result.output;
        EXPECT_EQ(test::resultLine(result.output)["screen"], "WeaponsViewController2") << result.output;
    }
}

}  // namespace
}  // namespace qm
