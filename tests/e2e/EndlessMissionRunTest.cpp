// The survival street played headless through the real executable, by the
// input scripts of tests/fixtures/events: lost by shooting a walker, lost to a
// sniper without a shot, a scripted 90 s run that shoots each sniper as it
// appears and repeats exactly with its seed, and the best score a later run in
// the same data folder reports.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

#include "support/GameRun.h"
#include "support/TestSupport.h"

namespace qm {
namespace {

class EndlessMissionRunTest : public ::testing::Test {
protected:
    std::map<std::string, std::string> play(const std::string& script, int frames, const std::string& data) {
        const std::string fixture = std::string(QM_FIXTURE_DIR) + "/events/" + script;
        test::GameRun game = test::runGame("--headless --seed 3 --data-dir '" + data + "' --chapter 14 --mission 1" +
                                           " --frames " + std::to_string(frames) + " --input '" + fixture + "'");
        EXPECT_EQ(game.exitCode, 0) << game.output;
        auto result = test::resultLine(game.output);
        EXPECT_EQ(result["level"], "Level_Endless") << game.output;
        return result;
    }
    std::string data(const char* name) { return (dir.path() / name).string(); }
    test::TempDir dir;
};

TEST_F(EndlessMissionRunTest, ShootingAWalkerEndsTheRunAndASniperEndsItWithoutAShot) {
    auto walker = play("endless_walker_shot.json", 600, data("walker"));
    EXPECT_EQ(walker["code"], "8");
    EXPECT_EQ(walker["state"], "5");
    EXPECT_EQ(walker["kills"], "0");  // an innocent is no kill of this chapter
    EXPECT_EQ(walker["shots"], "1");
    EXPECT_EQ(walker["score"], "0");

    auto sniper = play("endless_no_shot.json", 1000, data("sniper"));
    EXPECT_EQ(sniper["code"], "19");
    EXPECT_EQ(sniper["state"], "5");
    EXPECT_EQ(sniper["shots"], "0");
    EXPECT_EQ(sniper["money"], "200");  // the run pays nothing
}

TEST_F(EndlessMissionRunTest, ANinetySecondRunRepeatsExactlyWithItsSeed) {
    std::map<std::string, std::string> runs[2];
    runs[0] = play("endless_survive_90s.json", 5412, data("one"));
    runs[1] = play("endless_survive_90s.json", 5412, data("two"));
    for (auto& run : runs) {
        EXPECT_EQ(run["code"], "0");  // still alive: eleven snipers, eleven shots
        EXPECT_EQ(run["state"], "2");
        EXPECT_EQ(run["kills"], "11");
        EXPECT_EQ(run["shots"], "11");
        EXPECT_EQ(run["streak"], "11");
        EXPECT_EQ(run["score"], "22");  // 11 kills and the streak of 11
    }
    for (const char* field : {"score", "streak", "kills", "time"}) EXPECT_EQ(runs[0][field], runs[1][field]) << field;
}

TEST_F(EndlessMissionRunTest, ALaterRunShowsTheBestScoreOfAnEarlierOne) {
    const std::string folder = data("kept");
    auto first = play("endless_first_sniper.json", 2400, folder);
    ASSERT_EQ(first["code"], "19");
    EXPECT_EQ(first["kills"], "1");
    EXPECT_EQ(first["score"], "2");
    EXPECT_EQ(first["best"], "2");
    auto second = play("endless_no_shot.json", 1000, folder);
    EXPECT_EQ(second["score"], "0");
    EXPECT_EQ(second["best"], "2");  // kept, not lowered
}

}  // namespace
}  // namespace qm
