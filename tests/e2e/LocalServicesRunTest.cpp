// The game against the servers `scripts/services play` starts on loopback, reached by clicks
// only from the title: TWO PLAYERS opens the lobby (the network checks pass), the lobby joins
// its chat room with the player known to the ranking, and the find-match bot duel is played
// to its result.
#include <gtest/gtest.h>

#include <httplib.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <chrono>
#include <regex>
#include <string>
#include <thread>

#include "core/FileUtil.h"
#include "core/Json.h"
#include "game/records/Chapter.h"
#include "game/records/RecordsManager.h"
#include "support/ChildProcess.h"
#include "support/GameRun.h"
#include "support/LocalServices.h"
#include "support/MenuRunSupport.h"
#include "support/TestSupport.h"
#include "support/TwoPlayerRunSupport.h"

namespace qm {
namespace {

namespace fs = std::filesystem;

class LocalServicesRunTest : public ::testing::Test {
protected:
    fs::path script(const std::string& name, const std::string& steps) {
        const auto file = dir.path() / (name + ".json");
        EXPECT_TRUE(atomicWriteFile(file, steps));
        return file;
    }

    test::TempDir dir;
    test::LoopbackNtpHosts ntpHosts;  // the written settings name 127.0.0.1 as well
};

TEST_F(LocalServicesRunTest, FromTheTitleTwoPlayersOpensTheLobbyAndTheBotDuelIsPlayedToItsResult) {
    test::LocalServices services(dir.path());
    ASSERT_TRUE(services.started()) << services.errors();
    const auto data = dir.path() / "player";
    ASSERT_TRUE(test::writePreparedRecord(data, [](RecordsManager& record) {
        for (int c = 1; c <= 3 && c < int(record.chapters().size()); ++c) record.chapters()[size_t(c)]->setIsUnlocked(true);
        record.setMultiplayer_alias("alder");
    }));
    // Real time: the servers' answers come while the title waits for the player.
    const auto steps = script("play", R"([{"time": 6.0, "tap": "bt_twoPlayer"}, {"time": 9.0, "tap": "buttonFindMatch"},
        {"time": 25.0, "key": "pause"}, {"time": 26.0, "key": "resign"}])");
    test::ChildProcess game(QM_EXECUTABLE, {"--headless", "--seed", "3", "--data-dir", data.string(), "--settings",
                                            services.settingsFile(), "--input", steps.string()});
    // The duel's result is in the record once the resigned duel is settled; the run then closes.
    bool settled = false;
    for (int i = 0; i < 240 && !settled; ++i) {
        game.waitForErrors("\n\n\n", 0.5);  // reads the run's output meanwhile
        test::readStoredRecord(data, [&](const RecordsManager& record) { settled = record.multiplayer_defeats() == 1; });
    }
    EXPECT_TRUE(settled) << game.errors();
    game.kill(SIGTERM);
    EXPECT_EQ(game.wait(30), 0) << game.errors();
    const std::string log = game.errors();
    EXPECT_EQ(log.find("Network check in progress"), std::string::npos) << log;
    EXPECT_EQ(log.find("no publisher host"), std::string::npos) << log;
    if (services.hasChat()) {
        EXPECT_NE(log.find("LARK CHAT - entrou na sala"), std::string::npos) << log;
    }
    auto duel = test::duelLine(game.output());
    EXPECT_EQ(duel["bot"], "1") << game.output();
    EXPECT_EQ(duel["code"], "24");
    EXPECT_EQ(test::resultLine(game.output())["screen"], "FimDaFaseViewController");
    // The local ranking holds the player, with the trophies the duel left him.
    const auto settings = parseJson(readFile(services.settingsFile()).value_or(""));
    ASSERT_TRUE(settings);
    std::smatch port;
    const std::string base = (*settings)["ranking.baseUrl"].asString();
    ASSERT_TRUE(std::regex_search(base, port, std::regex(R"(:(\d+)$)"))) << base;
    httplib::Client ranking("127.0.0.1", std::stoi(port[1]));
    int trophies = -1;
    test::readStoredRecord(data, [&](const RecordsManager& record) { trophies = record.multiplayer_trophies(); });
    std::string answer;
    bool kept = false;
    for (int i = 0; i < 300 && !kept; ++i) {  // the last write may still be on its way when the run ends
        if (i) std::this_thread::sleep_for(std::chrono::milliseconds(100));
        auto top = ranking.Get("/api/v1/players/top/10");
        if (!top) continue;
        answer = top->body;
        const auto players = parseJson(answer);
        kept = players && (*players)["players"].asArray().size() == 1 &&
               (*players)["players"].asArray()[0]["score"].asInt() == trophies;
    }
    EXPECT_TRUE(kept) << "trophies " << trophies << ": " << answer;
}

// A third player, served an A/B document that puts every new player in the no-soft-currency
// mode and the fast-track test: chapter 5 on the map offers its fast track.
TEST_F(LocalServicesRunTest, AnAbDocumentWithAFullShareShowsItsOfferOnTheMap) {
    const auto documents = dir.path() / "documents";
    fs::create_directories(documents);
    for (const char* part : {"config", "crosspromo", "resources"})
        fs::copy(fs::path(QM_SERVER_DOCUMENTS) / part, documents / part, fs::copy_options::recursive);
    ASSERT_TRUE(atomicWriteFile(documents / "config" / "ab.json",
                                R"({"kABTest_NoSoftCurrencyMode": {"percentage": {"1": 100}, "version": 1},
                                    "kABTest_fastTrack": {"percentage": {"2": 100}, "version": 1}})"));
    test::LocalServices services(dir.path() / "offers", documents);
    ASSERT_TRUE(services.started()) << services.errors();
    const auto data = dir.path() / "third";
    ASSERT_TRUE(test::writePreparedRecord(data, [](RecordsManager& record) {
        for (int c = 0; c < 3; ++c) record.chapters()[size_t(c)]->setNStars(3);
    }));
    // The offer's accept button is tapped: the run stops with an error if it is not shown.
    const auto steps = script("offer", R"([{"frame": 90, "tap": "bt_play"}, {"frame": 130, "tap": "bt_chapter5"},
        {"frame": 160, "tap": "bt_fastTrack_offer_accept"}, {"frame": 190, "tap": "bt_fastTrack_attention_accept"}])");
    test::GameRun game = test::runGame("--headless --seed 5 --frames 220 --data-dir '" + data.string() + "' --settings '" +
                                       services.settingsFile() + "' --input '" + steps.string() + "'");
    ASSERT_EQ(game.exitCode, 0) << game.output;
    EXPECT_EQ(test::resultLine(game.output)["screen"], "ModeViewController") << game.output;
}

}  // namespace
}  // namespace qm
