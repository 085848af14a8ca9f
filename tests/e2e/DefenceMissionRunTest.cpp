// The first Army mission played headless through the real executable with the
// input scripts of tests/fixtures/defence: lost and ended at the alert, and
// lost then continued for free into a new attempt.
#include <gtest/gtest.h>

#include <string>

#include "support/GameRun.h"
#include "support/TestSupport.h"

namespace qm {
namespace {

class DefenceMissionRunTest : public ::testing::Test {
protected:
    test::GameRun run(const char* script, int frames) {
        const std::string fixture = std::string(QM_FIXTURE_DIR) + "/defence/" + script;
        return test::runGame("--headless --seed 3 --data-dir '" + (dir.path() / "data").string() +
                             "' --chapter 6 --mission 5 --frames " + std::to_string(frames) + " --input '" +
                             fixture + "'");
    }
    test::TempDir dir;
};

TEST_F(DefenceMissionRunTest, ALostMissionEndedAtTheAlertShowsTheLoss) {
    test::GameRun game = run("lost_ended.json", 3200);
    ASSERT_EQ(game.exitCode, 0) << game.output;
    auto result = test::resultLine(game.output);
    EXPECT_EQ(result["level"], "Level_BriefingTeste");
    EXPECT_EQ(result["code"], "19");
    EXPECT_EQ(result["screen"], "FimDaFaseViewController");
    EXPECT_EQ(result["killed"], "0/30");
    EXPECT_EQ(result["playOnUsed"], "0");
}

TEST_F(DefenceMissionRunTest, TheFirstPlayOnIsFreeAndStartsANewAttempt) {
    test::GameRun game = run("lost_continued.json", 3200);
    ASSERT_EQ(game.exitCode, 0) << game.output;
    auto result = test::resultLine(game.output);
    EXPECT_EQ(result["level"], "Level_BriefingTeste");
    EXPECT_EQ(result["code"], "0");  // the new attempt is running
    EXPECT_EQ(result["screen"], "GameViewController");
    EXPECT_EQ(result["playOnUsed"], "1");
    // The same script and seed repeat the run exactly.
    EXPECT_EQ(test::resultLine(run("lost_continued.json", 3200).output), result);
}

}  // namespace
}  // namespace qm
