// The missions of chapter 1 played headless through the real executable, each
// by the input scripts of tests/fixtures/story: tilt the scope onto a head,
// hold the finger, lift it; or lose by each of the mission's own rules.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "support/GameRun.h"
#include "support/TestSupport.h"

namespace qm {
namespace {

struct MissionScript {
    int mission;
    const char* script;  // under tests/fixtures/story
    int frames;
    const char* level;
    int code;
    int kills;
    int shots;
};

void PrintTo(const MissionScript& m, std::ostream* out) { *out << m.script; }

class StoryMissionRunTest : public ::testing::TestWithParam<MissionScript> {
protected:
    test::TempDir dir;
};

TEST_P(StoryMissionRunTest, TheScriptEndsTheMissionWithItsResult) {
    const MissionScript& r = GetParam();
    const std::string fixture = std::string(QM_FIXTURE_DIR) + "/story/" + r.script;
    test::GameRun run = test::runGame("--headless --seed 3 --data-dir '" + (dir.path() / "data").string() +
                                      "' --chapter 1 --mission " + std::to_string(r.mission) + " --frames " +
                                      std::to_string(r.frames) + " --input '" + fixture + "'");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    auto result = test::resultLine(run.output);
    EXPECT_EQ(result["level"], r.level) << run.output;
    EXPECT_EQ(result["code"], std::to_string(r.code)) << run.output;
    EXPECT_EQ(result["state"], "5");  // the result screen is up
    EXPECT_EQ(result["kills"], std::to_string(r.kills));
    EXPECT_EQ(result["shots"], std::to_string(r.shots));
    // A first play of a chapter without stars: no achievement, no star money yet.
    EXPECT_EQ(result["money"], "200");
    EXPECT_EQ(result["stars"], "0");
}

// Copies stand on the spots of Lionel and his agent and of the singer and his
// dancers: one bullet kills a person and its copy. Kills and shots are the
// player's: the agents the sharks shoot are no kills of his.
INSTANTIATE_TEST_SUITE_P(
    ChapterOne, StoryMissionRunTest,
    ::testing::Values(MissionScript{1, "ponzi_win.json", 400, "Level_Ponzi", 1, 1, 1},
                      MissionScript{2, "meeting_win.json", 400, "Level_Meeting", 1, 1, 1},
                      MissionScript{2, "meeting_friend_shot.json", 400, "Level_Meeting", 8, 1, 1},
                      MissionScript{2, "meeting_target_ran_off.json", 400, "Level_Meeting", 13, 0, 1},
                      MissionScript{3, "walk_win.json", 800, "Level_Walk", 1, 1, 1},
                      MissionScript{3, "walk_walked_off.json", 1200, "Level_Walk", 15, 0, 0},
                      MissionScript{3, "walk_scared_off.json", 500, "Level_Walk", 15, 0, 1},
                      MissionScript{4, "poker_win.json", 400, "Level_Poker", 1, 2, 1},
                      MissionScript{4, "poker_agent_shot.json", 400, "Level_Poker", 9, 2, 1},
                      MissionScript{4, "poker_shark_scared.json", 400, "Level_Poker", 14, 0, 1},
                      MissionScript{4, "poker_agent_killed.json", 600, "Level_Poker", 10, 0, 0},
                      MissionScript{5, "kaldo_win.json", 400, "Level_Kaldo", 1, 2, 1},
                      MissionScript{5, "kaldo_dancer_shot.json", 400, "Level_Kaldo", 8, 2, 1},
                      MissionScript{5, "kaldo_singer_ran_off.json", 600, "Level_Kaldo", 15, 0, 1}),
    [](const ::testing::TestParamInfo<MissionScript>& info) {
        const std::string script = info.param.script;
        return script.substr(0, script.find('.'));
    });

}  // namespace
}  // namespace qm
