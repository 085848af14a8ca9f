// Games against the servers `scripts/services play` starts on loopback, by clicks only from the
// title. One player: TWO PLAYERS opens the lobby (the network checks pass), the lobby joins its
// chat room, the find-match bot duel is played to its result and the local ranking keeps it.
// Two players past the tutorial duels, each with its own data folder: they meet in their tier's
// waiting room of the local chat server, play one duel and agree on its result.
#include <gtest/gtest.h>

#include <httplib.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <regex>
#include <string>
#include <thread>
#include <vector>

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
using test::ChildProcess;

TEST(LocalServicesDuelRunTest, FromTheTitleTwoPlayersOpensTheLobbyAndTheBotDuelIsPlayedToItsResult) {
    test::TempDir dir;
    test::LoopbackNtpHosts ntpHosts;
    test::LocalServices services(dir.path());
    ASSERT_TRUE(services.started()) << services.errors();
    const auto data = dir.path() / "player";
    ASSERT_TRUE(test::writePreparedRecord(data, [](RecordsManager& record) {
        for (int c = 1; c <= 3 && c < int(record.chapters().size()); ++c) record.chapters()[size_t(c)]->setIsUnlocked(true);
        record.setMultiplayer_alias("alder");
    }));
    // Real time: the servers' answers come while the title waits for the player.
    const auto steps = dir.path() / "play.json";
    ASSERT_TRUE(atomicWriteFile(steps, R"([{"time": 6.0, "tap": "bt_twoPlayer"}, {"time": 9.0, "tap": "buttonFindMatch"},
        {"time": 25.0, "key": "pause"}, {"time": 26.0, "key": "resign"}])"));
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

// Two players past the tutorial duels, each with its own data folder.
TEST(LocalServicesDuelRunTest, TwoPlayersMeetThroughTheLocalServersAndAgreeOnTheDuelsResult) {
    test::TempDir dir;
    test::LoopbackNtpHosts ntpHosts;
    test::LocalServices services(dir.path());
    ASSERT_TRUE(services.started()) << services.errors();
    if (!services.hasChat()) GTEST_SKIP() << "no chat server here: " << services.errors();
    auto player = [&](const std::string& name) {
        const auto data = dir.path() / name;
        EXPECT_TRUE(test::writePreparedRecord(data, [&](RecordsManager& record) {
            for (int c = 1; c <= 3 && c < int(record.chapters().size()); ++c) record.chapters()[size_t(c)]->setIsUnlocked(true);
            record.setMultiplayer_wins(3);
            record.setMultiplayer_defeats(3);
        }));
        return data;
    };
    const auto dataA = player("alder"), dataB = player("birch");
    auto script = [&](const std::string& name, const std::string& steps) {
        const auto file = dir.path() / (name + ".json");
        EXPECT_TRUE(atomicWriteFile(file, steps));
        return file;
    };
    // By clicks from the title; A shoots, then resigns; B waits.
    const auto stepsA = script("a", R"([{"time": 6, "tap": "bt_twoPlayer"}, {"time": 9, "tap": "buttonFindMatch"},
        {"time": 22, "key": "fire"}, {"time": 25, "key": "pause"}, {"time": 25.5, "key": "resign"}])");
    const auto stepsB = script("b", R"([{"time": 6, "tap": "bt_twoPlayer"}, {"time": 9, "tap": "buttonFindMatch"},
        {"time": 23, "key": "fire"}])");
    // The servers' settings, then each player's own name over them.
    auto args = [&](const std::string& name, const fs::path& data, const fs::path& steps, const char* seed) {
        const auto own = dir.path() / (name + "-settings.json");
        EXPECT_TRUE(atomicWriteFile(own, "{\"player.alias\": \"" + name + "\"}"));
        return std::vector<std::string>{"--headless", "--data-dir", data.string(), "--settings", services.settingsFile(),
                                        "--settings", own.string(), "--seed", seed, "--input", steps.string()};
    };
    ChildProcess a(QM_EXECUTABLE, args("alder", dataA, stepsA, "2"));
    ChildProcess b(QM_EXECUTABLE, args("birch", dataB, stepsB, "8"));
    // Settled when both records hold the duel (B's win, A's defeat).
    bool settled = false;
    for (int i = 0; i < 160 && !settled; ++i) {
        a.waitForErrors("\n\n\n", 0.25);
        b.waitForErrors("\n\n\n", 0.25);
        int wins = 0, defeats = 0;
        test::readStoredRecord(dataA, [&](const RecordsManager& r) { defeats = r.multiplayer_defeats(); });
        test::readStoredRecord(dataB, [&](const RecordsManager& r) { wins = r.multiplayer_wins(); });
        settled = defeats == 4 && wins == 4;
    }
    EXPECT_TRUE(settled) << a.errors() << "\n----\n" << b.errors();
    a.kill(SIGTERM);
    b.kill(SIGTERM);
    EXPECT_EQ(a.wait(30), 0) << a.errors();
    EXPECT_EQ(b.wait(30), 0) << b.errors();
    test::expectResignedDuelBetween(a.output(), "alder", b.output(), "birch");
}

}  // namespace
}  // namespace qm
