// The lobby's challenges in the real executable: a bot slot's challenge plays a duel against
// the lobby's bot, whose trophies the result screen settles with; and two games in the chat
// room, one challenging the other's slot, duel each other in the challenge's own group.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <regex>
#include <sstream>
#include <string>

#include "core/FileUtil.h"
#include "core/Json.h"
#include "core/Paths.h"
#include "core/Value.h"
#include "game/records/RecordsManager.h"
#include "game/screens/result/FimDaFaseViewController.h"
#include "support/ChildProcess.h"
#include "support/RequiredServices.h"
#include "support/TwoPlayerRunSupport.h"
#include "support/GameRun.h"
#include "support/MenuRunSupport.h"
#include "support/RankingServer.h"
#include "support/SntpResponder.h"
#include "support/TestSupport.h"

namespace qm {
namespace {

using test::ChildProcess;
using test::duelLine;

class LobbyChallengeRunTest : public ::testing::Test {
protected:
    void SetUp() override {
        sntp = std::make_unique<test::SntpResponder>("127.0.0.1", 0, test::SntpResponder::Behaviour::Correct, 0);
        ASSERT_TRUE(sntp->ok());
        server.setStartingScore(1000);
        ASSERT_TRUE(server.start());
    }
    std::filesystem::path file(const std::string& name, const std::string& text) {
        const auto path = dir.path() / name;
        EXPECT_TRUE(atomicWriteFile(path, text));
        return path;
    }
    // A player's settings: the time and ranking servers, and the chat server when given.
    std::filesystem::path settings(const std::string& name, const char* chatPort = nullptr, const char* ca = nullptr) {
        Value s = Value::dictionary();
        s.set("player.alias", name);
        s.set("ntp.hosts", Value::Array{Value("127.0.0.1")});
        s.set("ntp.port", sntp->port());
        server.addSettingsTo(s);
        if (chatPort && ca) {
            s.set("chat.host", "localhost");
            s.set("chat.serverAddress", "127.0.0.1");
            s.set("chat.port", std::atoi(chatPort));
            s.set("chat.caFile", ca);
        }
        return file(name + ".json", toJson(s));
    }

    test::TempDir dir;
    std::unique_ptr<test::SntpResponder> sntp;
    test::LoopbackNtpHosts ntpHosts;
    test::RankingServer server{"abcdefghijklmn", "secretx"};
};

TEST_F(LobbyChallengeRunTest, ABotSlotsChallengePlaysADuelAgainstTheLobbyBot) {
    // The lobby's list is up after about 5 s; the bot accepts within 8 s, the match starts
    // within 4 s more and the duel after its 5 to 12 s; the player then resigns.
    // With this seed slot 3 holds the bot of similar strength, whose trophies move the result.
    // The gear press 2 s in waits for the ranking server's answer with the player's trophies, which
    // the bots' trophies are drawn from, before the list is built.
    const auto steps = file("bot.json", R"([{"frame": 30, "key": "lobby"}, {"frame": 150, "key": "selectItem1"}, {"frame": 720, "key": "challenge3"},
        {"frame": 2400, "key": "pause"}, {"frame": 2420, "key": "resign"}])");
    const auto data = dir.path() / "bot";
    test::GameRun run = test::runGame("--headless --seed 5 --frames 2700 --data-dir '" + data.string() + "' --settings '" +
                                      settings("alder").string() + "' --input '" + steps.string() + "'");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    std::smatch m;
    ASSERT_TRUE(std::regex_search(run.output, m,
                                  std::regex(R"(Lobby: challenging the bot ([^\n(]*) \((\d+) trophies, difficulty (\d)\))")))
        << run.output;
    const std::string bot = m[1].str();
    const int botTrophies = std::stoi(m[2].str());
    auto duel = duelLine(run.output);
    EXPECT_EQ(duel["bot"], "1") << run.output;
    std::string shown = bot;
    for (char& c : shown)
        if (c == ' ') c = '_';
    EXPECT_EQ(duel["opponent"], shown);
    EXPECT_EQ(test::resultLine(run.output)["screen"], "FimDaFaseViewController");
    // The result screen settles the player's 1000 trophies against the bot's own, by the
    // rating coefficients of the run's record.
    Paths::shared().setDataDir(data);
    RecordsManager::resetSharedRecordsManager();
    RecordsManager::sharedRecordsManager().load();
    const auto summary = FimDaFaseViewController::duelSummary(std::stoi(duel["code"]), botTrophies, 1000, bot, 0);
    const auto against0 = FimDaFaseViewController::duelSummary(std::stoi(duel["code"]), 0, 1000, bot, 0);
    EXPECT_EQ(RecordsManager::sharedRecordsManager().multiplayer_trophies(), summary.playerAfter);
    RecordsManager::resetSharedRecordsManager();
    Paths::reset();
    EXPECT_EQ(duel["trophies"], std::to_string(summary.playerAfter)) << run.output;
    EXPECT_LT(summary.playerAfter, 1000);
    EXPECT_NE(summary.playerAfter, against0.playerAfter) << "the bot's trophies count, not an unknown opponent's";
    EXPECT_EQ(duel["energy"], "1");
    // The bot's acceptance with the gear comparison, drawn only when the pictures are kept.
    const char* keep = std::getenv("QM_KEEP_SHOTS");
    if (!keep) return;
    const auto shot = file("shot.json", R"([{"frame": 30, "key": "lobby"}, {"frame": 720, "key": "challenge3"}])");
    for (const char* idiom : {"phone", "tablet"}) {
        const auto picture = std::filesystem::path(keep) / (std::string("lobby-challenge-") + idiom + ".png");
        const auto image = test::runGameForScreenshot(
            "--headless --seed 5 --idiom " + std::string(idiom) + " --frames 1290 --data-dir '" +
                (dir.path() / (std::string("shot-") + idiom)).string() + "' --settings '" + settings("alder").string() +
                "' --input '" + shot.string() + "'",
            picture);
        if (!image) return test::missingGl();
    }
}

// Two players past their first duels in the lobby's chat room: A's list offers B, A challenges
// that slot, B accepts, and both games find their duel in the challenge's own player group.
TEST_F(LobbyChallengeRunTest, TwoPlayersInTheRoomDuelAfterAnAcceptedChallenge) {
    const char* port = std::getenv("QM_TEST_XMPP_PORT");
    const char* ca = std::getenv("QM_TEST_XMPP_CA_FILE");
    if (!port || !ca) return test::missingChatServer();
    auto player = [&](const std::string& name) {
        const auto data = dir.path() / name;
        EXPECT_TRUE(test::writePreparedRecord(data, [](RecordsManager& record) {
            record.setMultiplayer_wins(2);
            record.setMultiplayer_defeats(2);
        }));
        return data;
    };
    const auto dataA = player("alder"), dataB = player("birch");
    // B is in the room first; A's list (with this seed B lands in slot 2) is up about 10 s
    // after A opens the lobby; B answers; A resigns the duel.
    const auto stepsA = file("a.json", R"([{"time": 6, "key": "lobby"}, {"time": 18, "key": "challenge2"},
        {"time": 45, "key": "pause"}, {"time": 45.5, "key": "resign"}])");
    const auto stepsB = file("b.json", R"([{"time": 4, "key": "lobby"}, {"time": 21, "key": "challengeAccept"}])");
    auto args = [&](const std::string& name, const std::filesystem::path& data, const std::filesystem::path& steps,
                    const char* seed) {
        return std::vector<std::string>{"--headless", "--data-dir", data.string(), "--settings",
                                        settings(name, port, ca).string(), "--seed", seed, "--input", steps.string()};
    };
    ChildProcess b(QM_EXECUTABLE, args("birch", dataB, stepsB, "8"));
    ChildProcess a(QM_EXECUTABLE, args("alder", dataA, stepsA, "2"));
    const std::regex agreed(R"(Lobby: the challenge with \S+ is agreed; its match is searched in group (\d+))");
    EXPECT_TRUE(a.waitForErrors("is agreed", 40)) << a.errors();
    EXPECT_TRUE(b.waitForErrors("is agreed", 10)) << b.errors();
    // The duel: A resigns at 45 s; its result comes on both sides before the games close.
    a.waitForErrors("no such line", 30);
    a.kill(SIGTERM);
    b.kill(SIGTERM);
    EXPECT_EQ(a.wait(30), 0) << a.errors();
    EXPECT_EQ(b.wait(30), 0) << b.errors();
    std::smatch ma, mb;
    const std::string errorsA = a.errors(), errorsB = b.errors();
    ASSERT_TRUE(std::regex_search(errorsA, ma, agreed)) << errorsA;
    ASSERT_TRUE(std::regex_search(errorsB, mb, agreed)) << errorsB;
    EXPECT_EQ(ma[1].str(), mb[1].str()) << "one token, one player group";
    EXPECT_GE(std::stoll(ma[1].str()), 1000);
    auto lineA = duelLine(a.output()), lineB = duelLine(b.output());
    EXPECT_EQ(lineA["bot"], "0") << a.output() << errorsA;
    EXPECT_EQ(lineB["bot"], "0") << b.output() << errorsB;
    EXPECT_EQ(lineA["opponent"], "birch");
    EXPECT_EQ(lineB["opponent"], "alder");
    EXPECT_EQ(lineA["kills"], lineB["deaths"]);
    EXPECT_EQ(lineA["deaths"], lineB["kills"]);
}

}  // namespace
}  // namespace qm
