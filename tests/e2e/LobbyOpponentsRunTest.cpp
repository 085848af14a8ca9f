// The lobby's offered opponents in the real executable against the loopback ranking
// server: the script key opens the lobby and, with no chat server to join, three bots
// with names and trophies fill its slots.
#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "core/FileUtil.h"
#include "support/GameRun.h"
#include "support/RankingServer.h"
#include "support/TestSupport.h"

namespace qm {
namespace {

TEST(LobbyOpponentsRunTest, TheLobbyOffersThreeOpponentsWithNamesAndTrophies) {
    test::TempDir dir;
    test::RankingServer server{"abcdefghijklmn", "secretx"};
    ASSERT_TRUE(server.start());
    const auto settings = dir.path() / "settings.json";
    ASSERT_TRUE(atomicWriteFile(settings, "{\"ranking.baseUrl\": \"" + server.baseUrl() +
                                              "\", \"ranking.consumerKey\": \"abcdefghijklmn\", "
                                              "\"ranking.consumerSecret\": \"secretx\"}"));
    const auto steps = dir.path() / "steps.json";
    // The lobby fills its slots some virtual seconds after the ranking server's answers, which come
    // in real time: the gear press two seconds in waits for those answers (as any scripted move
    // does), so the frames after it play the lobby's timers out. Without it the answers could
    // land only in the last frame's wait, with no frames left.
    ASSERT_TRUE(atomicWriteFile(steps, R"([{"frame": 30, "key": "lobby"}, {"frame": 150, "key": "selectItem1"}])"));
    for (const char* idiom : {"phone", "tablet"}) {
        SCOPED_TRACE(idiom);
        test::GameRun run = test::runGame("--headless --seed 5 --idiom " + std::string(idiom) + " --frames 660 --data-dir '" +
                                          (dir.path() / idiom).string() + "' --settings '" + settings.string() +
                                          "' --input '" + steps.string() + "'");
        ASSERT_EQ(run.exitCode, 0) << run.output;
        EXPECT_EQ(test::resultLine(run.output)["screen"], "ProfileViewController");
        std::smatch m;
        const std::regex offered(
            R"(Lobby: opponents offered: (\S[^(]*) \((\d+) trophies\), (\S[^(]*) \((\d+) trophies\), (\S[^(]*) \((\d+) trophies\); 3 bots)");
        ASSERT_TRUE(std::regex_search(run.output, m, offered)) << run.output;
        // The player has 0 trophies: the easier bot has at most 200, the similar one 201 to 600.
        int easier = 0, similar = 0;
        for (int k = 0; k < 3; ++k) {
            const int trophies = std::stoi(m[2 + 2 * k].str());
            EXPECT_LE(trophies, 1000);
            easier += trophies <= 200;
            similar += trophies > 200 && trophies <= 600;
        }
        EXPECT_GE(easier, 1);
        EXPECT_EQ(similar, 1);
    }
}

}  // namespace
}  // namespace qm
