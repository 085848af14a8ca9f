// Duels played by the real game: an arena against the find-match bot from the
// command line, and two games meeting over --peer on loopback.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <regex>
#include <sstream>
#include <string>

#include "core/FileUtil.h"
#include "core/Paths.h"
#include "game/records/RecordsManager.h"
#include "support/ChildProcess.h"
#include "support/GameRun.h"
#include "support/TestSupport.h"

namespace qm {
namespace {

using test::ChildProcess;

// The fields of the run's "duel ..." line (empty without one).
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

class DuelRunTest : public ::testing::Test {
protected:
    // A data folder whose player record has this zoom gear, and a settings file naming the player.
    std::filesystem::path player(const std::string& name, int zoom) {
        const auto data = dir.path() / name;
        Paths::shared().setDataDir(data);
        RecordsManager::resetSharedRecordsManager();
        RecordsManager& record = RecordsManager::sharedRecordsManager();
        record.load();
        record.setLevel_zoom(zoom);
        EXPECT_TRUE(record.save());
        RecordsManager::resetSharedRecordsManager();
        Paths::reset();
        EXPECT_TRUE(atomicWriteFile(dir.path() / (name + ".json"), "{\"player.alias\": \"" + name + "\"}"));
        return data;
    }
    std::vector<std::string> peerArguments(const std::string& name, const std::filesystem::path& data,
                                           const std::string& peer) {
        return {"--headless", "--peer", peer, "--frames", "300", "--data-dir", data.string(), "--settings",
                (dir.path() / (name + ".json")).string()};
    }
    test::TempDir dir;
};

TEST_F(DuelRunTest, AnArenaFromTheCommandLineIsPlayedAgainstTheBot) {
    test::GameRun run = test::runGame("--headless --chapter 101 --mission 1 --frames 30 --data-dir '" +
                                      (dir.path() / "bot").string() + "'");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    auto result = test::resultLine(run.output);
    EXPECT_EQ(result["level"], "Level_Multiplayer101");
    EXPECT_EQ(result["practice"], "0");
    auto duel = duelLine(run.output);
    EXPECT_EQ(duel["arena"], "101");
    EXPECT_EQ(duel["bot"], "1");
    EXPECT_EQ(duel["opponent"], "Bot");
    for (const char* zero : {"kills", "deaths", "reward", "energy", "trophies"}) EXPECT_EQ(duel[zero], "0") << zero;
}

TEST_F(DuelRunTest, TheMoveKeysAndTheResignOfThePauseScreenEndTheDuelAsADefeat) {
    const auto script = dir.path() / "keys.json";
    ASSERT_TRUE(atomicWriteFile(script, R"([{"frame": 30, "key": "moveLeft"}, {"frame": 40, "key": "stopMoveLeft"},
        {"frame": 50, "key": "moveRight"}, {"frame": 60, "key": "stopMoveRight"}, {"frame": 70, "key": "pause"},
        {"frame": 90, "key": "resign"}])"));
    test::GameRun run = test::runGame("--headless --chapter 99 --mission 1 --frames 200 --data-dir '" +
                                      (dir.path() / "keys").string() + "' --input '" + script.string() + "'");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(test::resultLine(run.output)["code"], "24");
    EXPECT_EQ(duelLine(run.output)["code"], "24");
}

TEST_F(DuelRunTest, TwoGamesOverPeerMeetInTheArenaOfTheHigherZoomAndNameEachOther) {
    const auto low = player("lowzoom", 5), high = player("highzoom", 20);
    const std::string peer = "127.0.0.1:" + std::to_string(test::freeLoopbackUdpPort());
    ChildProcess a(QM_EXECUTABLE, peerArguments("lowzoom", low, peer));
    ChildProcess b(QM_EXECUTABLE, peerArguments("highzoom", high, peer));
    EXPECT_EQ(a.wait(60), 0) << a.errors();
    EXPECT_EQ(b.wait(60), 0) << b.errors();
    auto duelA = duelLine(a.output()), duelB = duelLine(b.output());
    EXPECT_EQ(duelA["arena"], "102") << a.output() << a.errors();
    EXPECT_EQ(duelB["arena"], "102") << b.output() << b.errors();
    EXPECT_EQ(duelA["opponent"], "highzoom");
    EXPECT_EQ(duelB["opponent"], "lowzoom");
    EXPECT_EQ(duelA["bot"], "0");
    EXPECT_EQ(duelB["bot"], "0");
    EXPECT_NE(a.errors().find("scope zoom 0.35625"), std::string::npos) << a.errors();
    EXPECT_NE(b.errors().find("scope zoom 0.79375"), std::string::npos) << b.errors();
}

TEST_F(DuelRunTest, TheScoreLabelsOnPhoneAndTablet) {
    for (const char* idiom : {"phone", "tablet"}) {
        SCOPED_TRACE(idiom);
        const auto shot = dir.path() / (std::string("duel-") + idiom + ".png");
        auto image = test::runGameForScreenshot("--headless --idiom " + std::string(idiom) +
                                                    " --chapter 99 --mission 1 --frames 20 --data-dir '" +
                                                    (dir.path() / idiom).string() + "'",
                                                shot);
        if (!image) GTEST_SKIP() << "no OpenGL ES context here";
        // White label text in the top-right quarter, where the two score labels stack.
        int white = 0;
        for (int y = 0; y < image->height / 5; ++y)
            for (int x = image->width * 3 / 4; x < image->width; ++x) {
                const uint8_t* p = test::pixelOf(*image, x, y);
                if (p[0] > 230 && p[1] > 230 && p[2] > 230) ++white;
            }
        EXPECT_GT(white, 20) << shot;
    }
}

}  // namespace
}  // namespace qm
