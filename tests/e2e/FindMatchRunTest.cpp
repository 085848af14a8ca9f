// The find-match screen in the real game: a fresh player meets the tutorial bot,
// plays the duel to its result, and the screen on phone and tablet.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <regex>
#include <sstream>
#include <string>

#include "core/FileUtil.h"
#include "core/Paths.h"
#include "game/records/RecordsManager.h"
#include "platform/ImageCodec.h"
#include "support/ChildProcess.h"
#include "support/GameRun.h"
#include "support/TestSupport.h"

namespace qm {
namespace {

using test::ChildProcess;

std::map<std::string, std::string> duelLine(const std::string& output) {
    std::map<std::string, std::string> fields;
    std::smatch m;
    if (!std::regex_search(output, m, std::regex(R"((^|\n)duel ([^\n]*))"))) return fields;
    std::istringstream words(m[2].str());
    std::string word;
    while (words >> word)
        if (size_t eq = word.find('='); eq != std::string::npos) fields[word.substr(0, eq)] = word.substr(eq + 1);
    return fields;
}

// Pixels of the region (fractions of the picture) matching the test.
template <class Test>
int count(const Image& image, double x0, double y0, double x1, double y1, Test test) {
    int n = 0;
    for (int y = int(image.height * y0); y < int(image.height * y1); ++y)
        for (int x = int(image.width * x0); x < int(image.width * x1); ++x)
            if (test(test::pixelOf(image, x, y))) ++n;
    return n;
}
bool duckYellow(const uint8_t* p) { return p[0] > 200 && p[1] > 150 && p[2] < 120; }
bool light(const uint8_t* p) { return p[0] > 150 && p[1] > 150 && p[2] > 150; }

class FindMatchRunTest : public ::testing::Test {
protected:
    std::filesystem::path script(const std::string& name, const std::string& steps) {
        const auto file = dir.path() / (name + ".json");
        EXPECT_TRUE(atomicWriteFile(file, steps));
        return file;
    }
    test::TempDir dir;
};

TEST_F(FindMatchRunTest, AFreshPlayerMeetsTheTutorialBotAndPlaysTheDuelToItsResult) {
    const auto steps = script("bot", R"([{"frame": 30, "key": "findMatch"}, {"frame": 700, "key": "pause"},
        {"frame": 720, "key": "resign"}])");
    const auto data = dir.path() / "fresh";
    ChildProcess game(QM_EXECUTABLE, {"--headless", "--seed", "3", "--frames", "900", "--data-dir", data.string(),
                                      "--input", steps.string()});
    ASSERT_EQ(game.wait(120), 0) << game.errors();
    auto duel = duelLine(game.output());
    EXPECT_EQ(duel["bot"], "1") << game.output();
    EXPECT_EQ(duel["code"], "24");
    EXPECT_FALSE(duel["opponent"].empty());
    EXPECT_EQ(test::resultLine(game.output())["screen"], "FimDaFaseViewController");
    Paths::shared().setDataDir(data);
    RecordsManager::resetSharedRecordsManager();
    RecordsManager& record = RecordsManager::sharedRecordsManager();
    record.load();
    EXPECT_EQ(record.multiplayer_defeats(), 1);
    EXPECT_FALSE(record.multiplayer_alias().empty()) << "the screen keeps the player's alias";
    RecordsManager::resetSharedRecordsManager();
    Paths::reset();
}

TEST_F(FindMatchRunTest, SearchingWithThePondThenTheBotsCardOnPhoneAndTablet) {
    const auto steps = script("search", R"([{"frame": 30, "key": "findMatch"}])");
    for (const char* idiom : {"phone", "tablet"}) {
        SCOPED_TRACE(idiom);
        const std::string base = "--headless --idiom " + std::string(idiom) + " --seed 3 --input '" + steps.string() + "'";
        const auto searching = dir.path() / (std::string("searching-") + idiom + ".png");
        auto image = test::runGameForScreenshot(
            base + " --frames 120 --data-dir '" + (dir.path() / (std::string("s") + idiom)).string() + "'", searching);
        if (!image) GTEST_SKIP() << "no OpenGL ES context here";
        EXPECT_GT(count(*image, 0, 0.6, 1, 1, duckYellow), 200) << "ducks in the pond: " << searching;
        EXPECT_LT(count(*image, 0.6, 0, 0.95, 0.3, light), 50) << "no opponent yet: " << searching;
        // The bot found (with this seed) and shown a moment before the duel starts.
        const auto card = dir.path() / (std::string("card-") + idiom + ".png");
        image = test::runGameForScreenshot(
            base + " --frames 395 --data-dir '" + (dir.path() / (std::string("c") + idiom)).string() + "'", card);
        ASSERT_TRUE(image);
        EXPECT_GT(count(*image, 0.6, 0, 0.95, 0.3, light), 500) << "the bot's photo: " << card;
        EXPECT_GT(count(*image, 0.6, 0.35, 1, 0.65, [](const uint8_t* p) { return p[0] > 200 && p[1] > 180 && p[2] < 140; }),
                  100)
            << "the bot's statistics: " << card;
    }
}

}  // namespace
}  // namespace qm
