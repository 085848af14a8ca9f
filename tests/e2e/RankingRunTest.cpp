// The ranking screen in the real game over the title screen, against the loopback
// ranking server holding 200 players: the world list and the player's place, on
// phone and tablet. Set QM_KEEP_SHOTS to a folder to keep the screenshots.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "core/FileUtil.h"
#include "platform/ImageCodec.h"
#include "support/GameRun.h"
#include "support/RankingServer.h"
#include "support/RequiredServices.h"
#include "support/TestSupport.h"

namespace qm {
namespace {

class RankingRunTest : public ::testing::Test {
protected:
    void SetUp() override {
        // 199 others from 5000 trophies down; the player, created by the game's first look-up
        // (which finds him outside the list), is 7th of 200 on the second.
        for (int i = 0; i < 199; ++i) server.addPlayer("G:" + std::to_string(3000000 + i), 5000 - 10 * i);
        server.setStartingScore(5000 - 10 * 6 + 5);
        ASSERT_TRUE(server.start());
        settings = dir.path() / "ranking.json";
        ASSERT_TRUE(atomicWriteFile(settings, "{\"ranking.baseUrl\": \"" + server.baseUrl() +
                                                  "\", \"ranking.consumerKey\": \"abcdefghijklmn\", "
                                                  "\"ranking.consumerSecret\": \"secretx\"}"));
        steps = dir.path() / "ranking-steps.json";
        ASSERT_TRUE(atomicWriteFile(steps, R"([{"frame": 30, "key": "ranking"}, {"frame": 3000, "key": "ranking"}])"));
    }

    test::TempDir dir;
    test::RankingServer server{"abcdefghijklmn", "secretx"};
    std::filesystem::path settings, steps;
};

TEST_F(RankingRunTest, TheRankingKeyShowsTheWorldsBestTwoHundredWithThePlayersPlace) {
    test::GameRun run = test::runGame("--headless --frames 6000 --data-dir '" + (dir.path() / "run").string() +
                                      "' --settings '" + settings.string() + "' --input '" + steps.string() + "'");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const size_t first = run.output.find("ranking screen: 199 best players shown");
    // The first look-up created him; the creation's answer counts no ranked players, so the label stays.
    const size_t top = run.output.find("ranking screen: no place to show (rank 7 of 0)");
    const size_t second = run.output.find("ranking screen: 200 best players shown");
    const size_t place = run.output.find("ranking screen: the player is #7");
    ASSERT_NE(first, std::string::npos) << run.output;
    ASSERT_NE(top, std::string::npos) << run.output;
    ASSERT_NE(place, std::string::npos) << run.output;
    EXPECT_LT(first, top);
    EXPECT_LT(top, second);
    EXPECT_LT(second, place);
    ASSERT_EQ(server.players().size(), 200u);
    EXPECT_EQ(server.refused(), 0);
}

TEST_F(RankingRunTest, TheWorldListOnPhoneAndTablet) {
    for (const char* idiom : {"phone", "tablet"}) {
        SCOPED_TRACE(idiom);
        const auto shot = dir.path() / (std::string("ranking-") + idiom + ".png");
        const auto shotSteps = dir.path() / "shot-steps.json";
        ASSERT_TRUE(atomicWriteFile(shotSteps, R"([{"frame": 30, "key": "ranking"}, {"frame": 200, "key": "ranking"}])"));
        auto image = test::runGameForScreenshot("--headless --idiom " + std::string(idiom) +
                                                    " --frames 360 --data-dir '" + (dir.path() / idiom).string() +
                                                    "' --settings '" + settings.string() + "' --input '" +
                                                    shotSteps.string() + "'",
                                                shot);
        if (!image) return test::missingGl();
        // The gold, silver and bronze bars of the first three rows: warm yellow pixels on the panel.
        int gold = 0;
        for (int y = 0; y < image->height; y += 2)
            for (int x = 0; x < image->width; x += 2) {
                const uint8_t* p = test::pixelOf(*image, x, y);
                if (p[0] > 170 && p[1] > 130 && p[1] < 200 && p[2] < 100) ++gold;
            }
        EXPECT_GT(gold, 200) << shot;
        test::keepShot(shot);
    }
}

}  // namespace
}  // namespace qm
