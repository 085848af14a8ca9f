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
#include "game/screens/FimDaFaseViewController.h"
#include "support/ChildProcess.h"
#include "support/GameRun.h"
#include "support/RankingServer.h"
#include "support/SntpResponder.h"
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

class LobbyChallengeRunTest : public ::testing::Test {
protected:
    void SetUp() override {
        const char* before = std::getenv("QM_NTP_HOSTS");
        savedNtp = before ? std::optional<std::string>(before) : std::nullopt;
        ::setenv("QM_NTP_HOSTS", "[\"127.0.0.1\"]", 1);
        sntp = std::make_unique<test::SntpResponder>("127.0.0.1", 0, test::SntpResponder::Behaviour::Correct, 0);
        ASSERT_TRUE(sntp->ok());
        server.setStartingScore(1000);
        ASSERT_TRUE(server.start());
    }
    void TearDown() override {
        if (savedNtp)
            ::setenv("QM_NTP_HOSTS", savedNtp->c_str(), 1);
        else
            ::unsetenv("QM_NTP_HOSTS");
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
        s.set("ranking.baseUrl", server.baseUrl());
        s.set("ranking.consumerKey", "abcdefghijklmn");
        s.set("ranking.consumerSecret", "secretx");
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
    std::optional<std::string> savedNtp;
    test::RankingServer server{"abcdefghijklmn", "secretx"};
};

TEST_F(LobbyChallengeRunTest, ABotSlotsChallengePlaysADuelAgainstTheLobbyBot) {
    // The lobby's list is up after about 5 s; the bot accepts within 8 s, the match starts
    // within 4 s more and the duel after its 5 to 12 s; the player then resigns.
    // With this seed slot 3 holds the bot of similar strength, whose trophies move the result.
    const auto steps = file("bot.json", R"([{"frame": 30, "key": "lobby"}, {"frame": 720, "key": "challenge3"},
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
}

}  // namespace
}  // namespace qm
