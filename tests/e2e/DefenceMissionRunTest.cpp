// The Army missions played headless through the real executable with the
// input scripts of tests/fixtures/defence (the won and continued ones written
// by the game's own player, --plan-defence): each mission won, lost and ended
// at the alert, and 90 s of it repeated with its seed; the first mission lost
// and continued for free, bought, declined or paid for across a restart; the
// eighth continued after a late loss; the easier placement two chapters later.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "core/FileUtil.h"
#include "support/GameRun.h"
#include "support/TestSupport.h"

namespace qm {
namespace {

std::string fixture(const std::string& name) { return std::string(QM_FIXTURE_DIR) + "/defence/" + name; }

class DefenceRun {
public:
    test::GameRun run(int chapter, const std::string& script, int frames, const std::string& extra = "") {
        return test::runGame("--headless --seed 3 --data-dir '" + data().string() + "' --chapter " +
                             std::to_string(chapter) + " --mission 5 --frames " + std::to_string(frames) +
                             " --input '" + fixture(script) + "' " + extra);
    }
    std::filesystem::path data() const { return dir.path() / "data"; }
    std::string settings(const std::string& name, const std::string& json) {
        const auto file = dir.path() / name;
        EXPECT_TRUE(atomicWriteFile(file, json));
        return "--settings '" + file.string() + "'";
    }
    test::TempDir dir;
};

struct Mission {
    int chapter;
    const char* level;
    int n;
    int wonBy;  // frames
};
void PrintTo(const Mission& m, std::ostream* out) { *out << m.level; }

class DefenceMissionRunTest : public ::testing::TestWithParam<Mission>, public DefenceRun {};

const Mission kMissions[] = {
    {6, "Level_BriefingTeste", 30, 3100},     {7, "Level_BriefingTeste2Facil", 40, 4600},
    {8, "Level_BriefingTeste3Facil", 50, 5800}, {9, "Level_BriefingTeste4Facil", 70, 6700},
    {10, "Level_BriefingTeste5", 90, 9200},   {11, "Level_BriefingTeste6", 110, 12200},
    {12, "Level_BriefingTeste7", 130, 13500}, {13, "Level_BriefingTeste8", 140, 13800},
};

INSTANTIATE_TEST_SUITE_P(Missions, DefenceMissionRunTest, ::testing::ValuesIn(kMissions),
                         [](const auto& info) { return std::string(info.param.level); });

TEST_P(DefenceMissionRunTest, ItsScriptWinsIt) {
    const Mission& m = GetParam();
    test::GameRun game = run(m.chapter, "won_chapter" + std::to_string(m.chapter) + ".json", m.wonBy);
    ASSERT_EQ(game.exitCode, 0) << game.output;
    auto result = test::resultLine(game.output);
    EXPECT_EQ(result["level"], m.level);
    EXPECT_EQ(result["code"], "1");
    EXPECT_EQ(result["killed"], std::to_string(m.n) + "/" + std::to_string(m.n));
    EXPECT_EQ(result["screen"], "FimDaFaseViewController");
    EXPECT_EQ(result["playOnUsed"], "0");
}

TEST_P(DefenceMissionRunTest, LostAndEndedAtTheAlertItShowsTheLoss) {
    const Mission& m = GetParam();
    test::GameRun game = run(m.chapter, "lost_ended.json", 3200);
    ASSERT_EQ(game.exitCode, 0) << game.output;
    auto result = test::resultLine(game.output);
    EXPECT_EQ(result["level"], m.level);
    EXPECT_EQ(result["code"], "19");
    EXPECT_EQ(result["screen"], "FimDaFaseViewController");
    EXPECT_EQ(result["killed"], "0/" + std::to_string(m.n));
}

TEST_P(DefenceMissionRunTest, NinetySecondsRepeatWithTheSeed) {
    const Mission& m = GetParam();
    const std::string script = "won_chapter" + std::to_string(m.chapter) + ".json";
    auto first = test::resultLine(run(m.chapter, script, 5400).output);
    EXPECT_NE(first["code"], "19");  // the script keeps the fortress
    EXPECT_NE(first["killed"], "0/" + std::to_string(m.n));
    DefenceRun again;
    EXPECT_EQ(test::resultLine(again.run(m.chapter, script, 5400).output), first);
}

class DefenceContinueRunTest : public ::testing::Test, public DefenceRun {};

TEST_F(DefenceContinueRunTest, TheFirstPlayOnIsFreeAndStartsANewAttempt) {
    test::GameRun game = run(6, "lost_continued.json", 3200);
    ASSERT_EQ(game.exitCode, 0) << game.output;
    auto result = test::resultLine(game.output);
    EXPECT_EQ(result["level"], "Level_BriefingTeste");
    EXPECT_EQ(result["code"], "0");  // the new attempt is running
    EXPECT_EQ(result["screen"], "GameViewController");
    EXPECT_EQ(result["playOnUsed"], "1");
    DefenceRun again;  // the same script and seed repeat the run exactly
    EXPECT_EQ(test::resultLine(again.run(6, "lost_continued.json", 3200).output), result);
}

TEST_F(DefenceContinueRunTest, AFreeContinueCarriesTheKillsIntoAWin) {
    test::GameRun game = run(6, "continued_won.json", 5000);
    ASSERT_EQ(game.exitCode, 0) << game.output;
    EXPECT_NE(game.output.find("Level_BriefingTeste continues with 10 of 30 intruders down"), std::string::npos);
    auto result = test::resultLine(game.output);
    EXPECT_EQ(result["code"], "1");
    EXPECT_EQ(result["killed"], "30/30");
    EXPECT_EQ(result["playOnUsed"], "1");
}

TEST_F(DefenceContinueRunTest, ASecondContinueIsBoughtOrTheMissionEnds) {
    for (const char* policy : {"approve", "decline"}) {
        SCOPED_TRACE(policy);
        DefenceRun fresh;
        const std::string store = fresh.settings("store.json", std::string(R"({"store.paymentPolicy": ")") + policy +
                                                                   R"(", "store.headlessBackend": "local"})");
        test::GameRun game = fresh.run(6, "lost_twice.json", 6100, store);
        ASSERT_EQ(game.exitCode, 0) << game.output;
        auto result = test::resultLine(game.output);
        // The free continue and the bought one are both counted; a declined purchase counts nothing.
        EXPECT_EQ(result["playOnUsed"], policy == std::string("approve") ? "2" : "1");
        EXPECT_EQ(result["code"], policy == std::string("approve") ? "0" : "19");
        EXPECT_EQ(result["screen"], policy == std::string("approve") ? "GameViewController" : "FimDaFaseViewController");
    }
}

TEST_F(DefenceContinueRunTest, AContinuePaidForAfterTheGameClosedIsAFreeOneNextTime) {
    // The payment is still pending when the game ends; the store approves it at the next start.
    const std::string hold = settings("hold.json", R"({"store.paymentPolicy": "hold", "store.headlessBackend": "local"})");
    test::GameRun first = run(6, "lost_twice.json", 6030, hold);
    ASSERT_EQ(first.exitCode, 0) << first.output;
    EXPECT_EQ(test::resultLine(first.output)["code"], "19");
    const std::string approve =
        settings("approve.json", R"({"store.paymentPolicy": "approve", "store.headlessBackend": "local"})");
    test::GameRun second = run(6, "lost_ended.json", 30, approve);
    ASSERT_EQ(second.exitCode, 0) << second.output;
    EXPECT_EQ(test::resultLine(second.output)["playOnUsed"], "0");
}

TEST_F(DefenceContinueRunTest, TheEighthContinuedLateStartsItsLastWavesLaterAndIsWon) {
    test::GameRun game = run(13, "continued_late_chapter13.json", 20000);
    ASSERT_EQ(game.exitCode, 0) << game.output;
    EXPECT_NE(game.output.find("Level_BriefingTeste8 continues with 115 of 140 intruders down; its late waves start "
                               "7 steps later"),
              std::string::npos);
    auto result = test::resultLine(game.output);
    EXPECT_EQ(result["code"], "1");
    EXPECT_EQ(result["killed"], "140/140");
}

TEST_F(DefenceContinueRunTest, TheBuiltInPlayerWritesAScriptThatReplaysItsWin) {
    const auto script = dir.path() / "planned.json";
    test::GameRun planned =
        test::runGame("--headless --seed 3 --data-dir '" + (dir.path() / "plan").string() +
                      "' --chapter 6 --mission 5 --frames 3100 --plan-defence '" + script.string() + "'");
    ASSERT_EQ(planned.exitCode, 0) << planned.output;
    auto result = test::resultLine(planned.output);
    EXPECT_EQ(result["code"], "1");
    ASSERT_TRUE(std::filesystem::exists(script));
    test::GameRun replayed = test::runGame("--headless --seed 3 --data-dir '" + data().string() +
                                           "' --chapter 6 --mission 5 --frames 3100 --input '" + script.string() + "'");
    ASSERT_EQ(replayed.exitCode, 0) << replayed.output;
    EXPECT_EQ(test::resultLine(replayed.output), result);
}

TEST_F(DefenceContinueRunTest, TheEasierGroupsMeetTheArmyTwoChaptersLater) {
    std::filesystem::copy(std::string(QM_FIXTURE_DIR) + "/story/easier_levels", data(),
                          std::filesystem::copy_options::recursive);
    struct Case {
        int chapter;
        const char* level;
    } cases[] = {{8, "Level_BriefingTeste"}, {9, "Level_BriefingTeste2Facil"}, {11, "Level_BriefingTeste4Facil"},
                 {12, "Level_BriefingTeste5"}, {13, "Level_BriefingTeste6"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.chapter);
        EXPECT_EQ(test::resultLine(run(c.chapter, "lost_ended.json", 3).output)["level"], c.level);
    }
}

}  // namespace
}  // namespace qm
