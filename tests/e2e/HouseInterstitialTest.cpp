// The house interstitial through the real executable: the A/B group that
// allows interstitials is in the data folder before the run; the second
// mission's briefing shows the placeholder once an ad is cached, close and
// start play the mission, and a retry within the minimum interval shows none.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "core/FileUtil.h"
#include "core/Paths.h"
#include "game/config/ABTestManagerSniper.h"
#include "game/records/RecordsManager.h"
#include "support/GameRun.h"
#include "support/RequiredServices.h"
#include "support/TestSupport.h"

namespace qm {
namespace {

using test::resultLine;

constexpr const char* kShownLine = "ads: the house interstitial is up at \"missionViewController\"";

size_t count(const std::string& text, const std::string& part) {
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++n;
    return n;
}

class HouseInterstitialTest : public ::testing::Test {
protected:
    // A player in interstitial group 1 who has been asked for a rating already.
    void SetUp() override {
        Paths::shared().setDataDir(data());
        RecordsManager::resetSharedRecordsManager();
        RecordsManager& record = RecordsManager::sharedRecordsManager();
        record.load();
        record.setShouldAksRating(false);
        ASSERT_TRUE(record.save());
        ABTestManagerSniper::resetShared();
        ABTestManagerSniper& tests = ABTestManagerSniper::sharedABTestManager();
        tests.setTestForTestKey(kABTEST_interstitials, 1);
        ASSERT_TRUE(tests.save());
        ABTestManagerSniper::resetShared();
        RecordsManager::resetSharedRecordsManager();
        Paths::reset();
        ASSERT_TRUE(std::filesystem::exists(data() / "Documents" / "abtest.plist"));
    }

    std::filesystem::path data() const { return dir.path() / "data"; }
    std::string arguments(const std::string& device, const std::string& script, long frames) {
        const auto file = dir.path() / ("input" + std::to_string(++runs_) + ".json");
        EXPECT_TRUE(atomicWriteFile(file, "[" + script + "]"));
        return "--headless --seed 3 --device " + device + " --chapter 1 --mission 2 --frames " +
               std::to_string(frames) + " --data-dir '" + data().string() + "' --input '" + file.string() + "'";
    }
    std::string analyticsServiceFile() const {
        auto text = readFile(data() / "Library" / "Application Support" / "analytics-service.jsonl");
        return text ? *text : std::string();
    }

    test::TempDir dir;

private:
    int runs_ = 0;
};

// The first briefing asks while nothing is cached; the retry's briefing finds the ad.
TEST_F(HouseInterstitialTest, TheRetriedBriefingShowsThePlaceholderOnEachScreen) {
    struct Case {
        const char* device;
        int closeX, closeY;  // inside the close button, in pixels
    } cases[] = {{"iphone5", 2 * 496, 2 * 34}, {"ipad3", 2 * 894, 2 * 61}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.device);
        auto shot = test::runGameForScreenshot(arguments(c.device, R"({"frame": 200, "key": "retry"})", 280),
                                               dir.path() / (std::string(c.device) + ".png"));
        if (!shot) return test::missingGl();
        // The close button's orange at the upper right, the poster's dusk below it.
        const uint8_t* close = test::pixelOf(*shot, c.closeX, c.closeY);
        EXPECT_GT(int(close[0]), int(close[2]) + 80);
        const uint8_t* sky = test::pixelOf(*shot, shot->width / 10, shot->height / 20);
        EXPECT_GT(int(sky[2]), int(sky[0]));
    }
}

TEST_F(HouseInterstitialTest, CloseThenStartPlaysAndTheIntervalHoldsTheNextOneBack) {
    // 200: retry, the ad is up; 260: close; 400: retry within two minutes, none;
    // 7600: retry after them, up again; 7660: close; 7720: start.
    const std::string script = R"({"frame": 200, "key": "retry"},
        {"frame": 260, "touch": "down", "at": [496, 34]}, {"frame": 261, "touch": "up", "at": [496, 34]},
        {"frame": 400, "key": "retry"}, {"frame": 7600, "key": "retry"},
        {"frame": 7660, "touch": "down", "at": [496, 34]}, {"frame": 7661, "touch": "up", "at": [496, 34]},
        {"frame": 7720, "touch": "down", "at": [426, 279]}, {"frame": 7721, "touch": "up", "at": [426, 279]})";
    test::GameRun run = test::runGame(arguments("iphone5", script, 7800));
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(count(run.output, kShownLine), 2u) << run.output;
    EXPECT_EQ(resultLine(run.output)["state"], "2") << run.output;

    const std::string events = analyticsServiceFile();
    EXPECT_EQ(count(events, "\"ad:i:cb:i\""), 2u) << events;
    EXPECT_EQ(count(events, "\"ad:i:any:i\""), 2u);
    EXPECT_EQ(count(events, "\"ad:i:cb:d\""), 2u);
    // The very first briefing found nothing cached.
    EXPECT_EQ(count(events, "\"ad:i:cb:f\""), 1u);
    EXPECT_EQ(count(events, "\"ad:i:any:f\""), 1u);
}

}  // namespace
}  // namespace qm
