// The game against the servers `scripts/services play` starts on loopback, reached by clicks
// only from the title: TWO PLAYERS opens the lobby (the network checks pass), the lobby joins
// its chat room with the player known to the ranking, and the find-match bot duel is played
// to its result.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "core/FileUtil.h"
#include "core/Json.h"
#include "game/records/RecordsManager.h"
#include "support/ChildProcess.h"
#include "support/GameRun.h"
#include "support/MenuRunSupport.h"
#include "support/TestSupport.h"
#include "support/TwoPlayerRunSupport.h"

namespace qm {
namespace {

namespace fs = std::filesystem;

class LocalServicesRunTest : public ::testing::Test {
protected:
    void SetUp() override {
        services = dir.path() / "services";
        const std::string command = "QM_SERVER_PROGRAM='" + std::string(QM_SERVER) + "' '" + QM_SERVICES_SCRIPT +
                                    "' play '" + services.string() + "' 2>'" + (dir.path() / "services.err").string() +
                                    "'";
        FILE* pipe = ::popen(command.c_str(), "r");
        ASSERT_TRUE(pipe);
        char line[4096] = {};
        const bool read = std::fgets(line, sizeof line, pipe) != nullptr;
        ::pclose(pipe);
        ASSERT_TRUE(read) << readFile(dir.path() / "services.err").value_or("");
        settingsFile = std::string(line);
        while (!settingsFile.empty() && settingsFile.back() == '\n') settingsFile.pop_back();
        const auto settings = parseJson(readFile(settingsFile).value_or(""));
        ASSERT_TRUE(settings);
        if (!settings->contains("chat.host")) chatless = true;
        ntpPort = int((*settings)["ntp.port"].asInt());
    }
    void TearDown() override {
        const std::string command = "'" + std::string(QM_SERVICES_SCRIPT) + "' stop '" + services.string() + "' 2>/dev/null";
        EXPECT_EQ(std::system(command.c_str()), 0);
    }
    fs::path script(const std::string& name, const std::string& steps) {
        const auto file = dir.path() / (name + ".json");
        EXPECT_TRUE(atomicWriteFile(file, steps));
        return file;
    }

    test::TempDir dir;
    fs::path services;
    std::string settingsFile;
    bool chatless = false;
    int ntpPort = 0;
    test::LoopbackNtpHosts ntpHosts;  // the written settings name 127.0.0.1 as well
};

TEST_F(LocalServicesRunTest, FromTheTitleTwoPlayersOpensTheLobbyAndTheBotDuelIsPlayedToItsResult) {
    const auto data = dir.path() / "player";
    ASSERT_TRUE(test::writePreparedRecord(data, [](RecordsManager& record) {
        for (int c = 1; c <= 3 && c < int(record.chapters().size()); ++c) record.chapters()[size_t(c)]->setIsUnlocked(true);
        record.setMultiplayer_alias("alder");
    }));
    // Real time: the servers' answers come while the title waits for the player.
    const auto steps = script("play", R"([{"time": 6.0, "tap": "bt_twoPlayer"}, {"time": 9.0, "tap": "buttonFindMatch"},
        {"time": 25.0, "key": "pause"}, {"time": 26.0, "key": "resign"}])");
    test::ChildProcess game(QM_EXECUTABLE, {"--headless", "--seed", "3", "--data-dir", data.string(), "--settings",
                                            settingsFile, "--input", steps.string()});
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
    if (!chatless) {
        EXPECT_NE(log.find("LARK CHAT - entrou na sala"), std::string::npos) << log;
    }
    auto duel = test::duelLine(game.output());
    EXPECT_EQ(duel["bot"], "1") << game.output();
    EXPECT_EQ(duel["code"], "24");
    EXPECT_EQ(test::resultLine(game.output())["screen"], "FimDaFaseViewController");
}

}  // namespace
}  // namespace qm
