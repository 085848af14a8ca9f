// The story missions played headless through the real executable, each by the
// input scripts of tests/fixtures/story: tilt the scope onto a head, hold the
// finger, lift it; or lose by each of the mission's own rules. Some play from
// a data folder made first: the easier-levels group, or a record with another
// scope equipped.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <ostream>
#include <string>

#include "core/Paths.h"
#include "core/Value.h"
#include "game/records/RecordsManager.h"
#include "libs/filesaver/LarkFileSaver.h"
#include "support/GameRun.h"
#include "support/RequiredServices.h"
#include "support/TestSupport.h"

namespace qm {
namespace {

// The data folder a run starts from.
enum class Data {
    fresh,
    easierLevels,  // A/B groups that put the player into group 2 of the easier levels
    rocketScope,   // a record with the rocket scope equipped
};

struct MissionScript {
    int chapter, mission;
    const char* script;  // under tests/fixtures/story
    int frames;
    const char* level;
    int code;
    int kills;
    int shots;
    Data data = Data::fresh;
};

void PrintTo(const MissionScript& m, std::ostream* out) { *out << m.script; }

constexpr int32_t kRocketScope = 10;

void prepare(Data data, const std::filesystem::path& dir) {
    switch (data) {
        case Data::fresh: break;
        case Data::easierLevels:
            std::filesystem::copy(std::string(QM_FIXTURE_DIR) + "/story/easier_levels", dir,
                                  std::filesystem::copy_options::recursive);
            break;
        case Data::rocketScope: {
            // Stored as the game stores its record; every other field keeps its default.
            Paths::shared().setDataDir(dir);
            auto saver = LarkFileSaver::initWithFileTypeToSaveUseCryptography(LarkFileSaver::kFileTypeFile, false);
            ASSERT_TRUE(saver->saveObjectWithKey(Value(Value::Dictionary{{"aim", Value(kRocketScope)}}),
                                                 RecordsManager::kRecordKey));
            Paths::reset();
            break;
        }
    }
}

class StoryMissionRunTest : public ::testing::TestWithParam<MissionScript> {
protected:
    test::TempDir dir;
};

TEST_P(StoryMissionRunTest, TheScriptEndsTheMissionWithItsResult) {
    const MissionScript& r = GetParam();
    const std::filesystem::path data = dir.path() / "data";
    prepare(r.data, data);
    const std::string fixture = std::string(QM_FIXTURE_DIR) + "/story/" + r.script;
    test::GameRun run = test::runGame("--headless --seed 3 --data-dir '" + data.string() + "' --chapter " +
                                      std::to_string(r.chapter) + " --mission " + std::to_string(r.mission) +
                                      " --frames " + std::to_string(r.frames) + " --input '" + fixture + "'");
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

std::string scriptName(const ::testing::TestParamInfo<MissionScript>& info) {
    const std::string script = info.param.script;
    return script.substr(0, script.find('.'));
}

// Copies stand on the spots of Lionel and his agent and of the singer and his
// dancers: one bullet kills a person and its copy. Kills and shots are the
// player's: the agents the sharks shoot are no kills of his.
INSTANTIATE_TEST_SUITE_P(
    ChapterOne, StoryMissionRunTest,
    ::testing::Values(MissionScript{1, 1, "ponzi_win.json", 400, "Level_Ponzi", 1, 1, 1},
                      MissionScript{1, 2, "meeting_win.json", 400, "Level_Meeting", 1, 1, 1},
                      MissionScript{1, 2, "meeting_friend_shot.json", 400, "Level_Meeting", 8, 1, 1},
                      MissionScript{1, 2, "meeting_target_ran_off.json", 400, "Level_Meeting", 13, 0, 1},
                      MissionScript{1, 3, "walk_win.json", 800, "Level_Walk", 1, 1, 1},
                      MissionScript{1, 3, "walk_walked_off.json", 1200, "Level_Walk", 15, 0, 0},
                      MissionScript{1, 3, "walk_scared_off.json", 500, "Level_Walk", 15, 0, 1},
                      MissionScript{1, 4, "poker_win.json", 400, "Level_Poker", 1, 2, 1},
                      MissionScript{1, 4, "poker_agent_shot.json", 400, "Level_Poker", 9, 2, 1},
                      MissionScript{1, 4, "poker_shark_scared.json", 400, "Level_Poker", 14, 0, 1},
                      MissionScript{1, 4, "poker_agent_killed.json", 600, "Level_Poker", 10, 0, 0},
                      MissionScript{1, 5, "kaldo_win.json", 400, "Level_Kaldo", 1, 2, 1},
                      MissionScript{1, 5, "kaldo_dancer_shot.json", 400, "Level_Kaldo", 8, 2, 1},
                      MissionScript{1, 5, "kaldo_singer_ran_off.json", 600, "Level_Kaldo", 15, 0, 1}),
    scriptName);

// The mobsters stand twice too; the girl the killer shoots is no kill of the player's.
INSTANTIATE_TEST_SUITE_P(
    ChapterTwo, StoryMissionRunTest,
    ::testing::Values(
        MissionScript{2, 1, "hide_win.json", 300, "Level_Hide", 1, 1, 1},
        MissionScript{2, 1, "hide_wrong_guy.json", 300, "Level_Hide", 8, 1, 1},
        // The rocket scope is silenced too: the miss goes unnoticed and he stays on the phone.
        MissionScript{2, 1, "hide_rocket_miss_unnoticed.json", 600, "Level_Hide", 1, 1, 2, Data::rocketScope},
        MissionScript{2, 2, "stick_win.json", 500, "Level_Stick", 1, 2, 2},
        MissionScript{2, 2, "stick_twin_escaped.json", 500, "Level_Stick", 15, 1, 1},
        MissionScript{2, 3, "order_win.json", 800, "Level_Order", 1, 4, 4},
        MissionScript{2, 3, "order_alarm.json", 400, "Level_Order", 13, 1, 1},
        MissionScript{2, 4, "gangmeeting_win.json", 600, "Level_GangMeeting", 1, 6, 3},
        MissionScript{2, 4, "gangmeeting_mobsters_escaped.json", 600, "Level_GangMeeting", 15, 2, 1},
        MissionScript{2, 5, "psicose_win.json", 500, "Level_Psicose", 1, 1, 1},
        MissionScript{2, 5, "psicose_girl_shot.json", 500, "Level_Psicose", 8, 1, 1},
        MissionScript{2, 5, "psicose_no_shot.json", 500, "Level_Psicose", 26, 0, 0},
        // The easier levels play the shower third.
        MissionScript{2, 3, "psicose_no_shot.json", 500, "Level_Psicose", 26, 0, 0, Data::easierLevels}),
    [](const ::testing::TestParamInfo<MissionScript>& info) {
        return scriptName(info) + (info.param.data == Data::easierLevels ? "_easier_levels" : "");
    });

// Aimed by the scope marks, or missed: the target then has two seconds left.
// The businessman is lost at the helicopter pad or back where he started; the
// motorcade is saved only by the assassin's death.
INSTANTIATE_TEST_SUITE_P(
    ChapterThree, StoryMissionRunTest,
    ::testing::Values(
        MissionScript{3, 1, "distance_win.json", 600, "Level_Distance", 1, 1, 1},
        MissionScript{3, 1, "distance_reaction_window.json", 600, "Level_Distance", 13, 0, 1},
        MissionScript{3, 2, "windy_win.json", 600, "Level_Windy", 1, 1, 1},
        MissionScript{3, 2, "windy_reaction_window.json", 600, "Level_Windy", 13, 0, 1},
        MissionScript{3, 3, "farawayandwindy_win.json", 700, "Level_FarAwayAndWindy", 1, 1, 1},
        MissionScript{3, 3, "farawayandwindy_reaction_window.json", 600, "Level_FarAwayAndWindy", 13, 0, 1},
        MissionScript{3, 4, "helicopter_win.json", 500, "Level_Helicopter", 1, 1, 1},
        MissionScript{3, 4, "helicopter_at_the_pad.json", 1600, "Level_Helicopter", 15, 0, 0},
        MissionScript{3, 4, "helicopter_back_after_miss.json", 600, "Level_Helicopter", 15, 0, 1},
        MissionScript{3, 5, "tarvin_win.json", 800, "Level_Tarvin", 1, 1, 1},
        MissionScript{3, 5, "tarvin_spectator_shot.json", 600, "Level_Tarvin", 8, 1, 1},
        MissionScript{3, 5, "tarvin_no_shot.json", 900, "Level_Tarvin", 11, 0, 0},
        // The easier levels see where the shot will land; the bridge is won the same way.
        MissionScript{3, 3, "farawayandwindy_win.json", 700, "Level_FarAwayAndWindy", 1, 1, 1, Data::easierLevels}),
    [](const ::testing::TestParamInfo<MissionScript>& info) {
        return scriptName(info) + (info.param.data == Data::easierLevels ? "_easier_levels" : "");
    });

// One shot at the robber and his hostage, or none; the prankster in his shut
// booth; the drunk driver; three parachutists shot in the air; the theatre box
// under the lent silenced scope. One bullet can pass through two people.
INSTANTIATE_TEST_SUITE_P(
    ChapterFour, StoryMissionRunTest,
    ::testing::Values(MissionScript{4, 1, "bank_win.json", 400, "Level_Bank", 1, 1, 1},
                      MissionScript{4, 1, "bank_hostage_shot.json", 400, "Level_Bank", 8, 1, 1},
                      MissionScript{4, 1, "bank_both_shot.json", 400, "Level_Bank", 12, 2, 1},
                      MissionScript{4, 1, "bank_nervous.json", 600, "Level_Bank", 13, 0, 0},
                      MissionScript{4, 1, "bank_scared.json", 400, "Level_Bank", 26, 0, 1},
                      MissionScript{4, 2, "superman_win.json", 600, "Level_Superman", 1, 1, 1},
                      MissionScript{4, 2, "superman_wrong_guy.json", 400, "Level_Superman", 8, 1, 1},
                      MissionScript{4, 2, "superman_ran_off.json", 600, "Level_Superman", 15, 0, 1},
                      MissionScript{4, 3, "carmoving_win.json", 600, "Level_CarMoving", 1, 1, 1},
                      MissionScript{4, 3, "carmoving_bystander_shot.json", 500, "Level_CarMoving", 8, 2, 1},
                      MissionScript{4, 3, "carmoving_drove_off.json", 900, "Level_CarMoving", 15, 0, 0},
                      MissionScript{4, 4, "eagle_win.json", 1000, "Level_Eagle", 1, 3, 3},
                      MissionScript{4, 4, "eagle_civilian_shot.json", 400, "Level_Eagle", 8, 1, 1},
                      MissionScript{4, 4, "eagle_no_shot.json", 1300, "Level_Eagle", 11, 0, 0},
                      MissionScript{4, 5, "osmark_win.json", 400, "Level_Osmark", 1, 1, 1},
                      MissionScript{4, 5, "osmark_spectator_shot.json", 400, "Level_Osmark", 8, 1, 1},
                      MissionScript{4, 5, "osmark_no_shot.json", 700, "Level_Osmark", 26, 0, 0}),
    scriptName);

// The mercenaries under the lent silenced scope: the wall guard while the patrol
// looks away, then the patrol; the teacher and his class; the faucet thief's
// first crossing; the executors before they fire (two in the easier levels);
// the musician's fan.
INSTANTIATE_TEST_SUITE_P(
    ChapterFive, StoryMissionRunTest,
    ::testing::Values(
        MissionScript{5, 1, "patrol_win.json", 1000, "Level_Patrol", 1, 2, 2},
        MissionScript{5, 1, "patrol_walked_off.json", 1200, "Level_Patrol", 13, 0, 0},
        MissionScript{5, 2, "school_win.json", 900, "Level_School", 1, 1, 1},
        MissionScript{5, 2, "school_no_shot.json", 1400, "Level_School", 15, 0, 0},
        MissionScript{5, 3, "silentshot_win.json", 500, "Level_SilentShot", 1, 1, 1},
        MissionScript{5, 3, "silentshot_no_shot.json", 1700, "Level_SilentShot", 13, 0, 0},
        MissionScript{5, 4, "ambush_win.json", 900, "Level_Ambush", 1, 3, 3},
        MissionScript{5, 4, "ambush_agent_shot.json", 600, "Level_Ambush", 8, 1, 1},
        MissionScript{5, 4, "ambush_no_shot.json", 900, "Level_Ambush", 11, 0, 0},
        MissionScript{5, 4, "ambush_two_executors.json", 800, "Level_Ambush", 1, 2, 2, Data::easierLevels},
        MissionScript{5, 5, "brevan_win.json", 1000, "Level_Brevan", 1, 1, 1},
        MissionScript{5, 5, "brevan_passerby_shot.json", 400, "Level_Brevan", 8, 1, 1},
        MissionScript{5, 5, "brevan_no_shot.json", 1100, "Level_Brevan", 11, 0, 0}),
    [](const ::testing::TestParamInfo<MissionScript>& info) {
        return scriptName(info) + (info.param.data == Data::easierLevels ? "_easier_levels" : "");
    });

// The referee ahead of his wife, or the wife; the hidden sniper before his
// third shot; the bomber before he reaches the crowd, or one of the crowd
// (the unsilenced shot sets him off); the cowboy on the rooftop, or a man
// talking there; Delta in the lineup (the easier levels only), or Alpha. Left
// alone, the referee and the cowboy get away, the sniper kills the player, the
// bomber goes off and the lineup walks out of sight.
INSTANTIATE_TEST_SUITE_P(
    ChapterSeven, StoryMissionRunTest,
    ::testing::Values(
        MissionScript{7, 1, "jogging_win.json", 700, "Level_Jogging", 1, 1, 1},
        MissionScript{7, 1, "jogging_wife_shot.json", 700, "Level_Jogging", 8, 1, 1},
        MissionScript{7, 1, "jogging_no_shot.json", 1000, "Level_Jogging", 15, 0, 0},
        MissionScript{7, 2, "enemysniper_win.json", 600, "Level_Enemy_Sniper", 1, 1, 1},
        MissionScript{7, 2, "enemysniper_no_shot.json", 500, "Level_Enemy_Sniper", 19, 0, 0},
        MissionScript{7, 3, "bomberman_win.json", 600, "Level_Bomberman", 1, 1, 1},
        MissionScript{7, 3, "bomberman_bystander_shot.json", 600, "Level_Bomberman", 8, 1, 1},
        MissionScript{7, 3, "bomberman_no_shot.json", 550, "Level_Bomberman", 13, 0, 0},
        MissionScript{7, 4, "openhouse_win.json", 600, "Level_OpenHouse", 1, 1, 1},
        MissionScript{7, 4, "openhouse_talker_shot.json", 600, "Level_OpenHouse", 8, 1, 1},
        MissionScript{7, 4, "openhouse_no_shot.json", 700, "Level_OpenHouse", 15, 0, 0},
        MissionScript{7, 5, "lineup_win.json", 1200, "Level_LineUp", 1, 1, 1, Data::easierLevels},
        MissionScript{7, 5, "lineup_wrong_member.json", 1200, "Level_LineUp", 8, 1, 1, Data::easierLevels},
        MissionScript{7, 5, "lineup_no_shot.json", 2100, "Level_LineUp", 13, 0, 0, Data::easierLevels}),
    scriptName);

// The psycho before he reaches the actress; the pickpocket once the train has
// pulled out from in front of him; the second cowboy after his shot; the
// jumper at the first shot, or a miss and the guards fire; the man in
// sunglasses in the easier levels' renewing crowd (seeded).
INSTANTIATE_TEST_SUITE_P(
    ChapterSix, StoryMissionRunTest,
    ::testing::Values(
        MissionScript{6, 1, "actress_win.json", 500, "Level_Actress", 1, 1, 1},
        MissionScript{6, 1, "actress_star_shot.json", 500, "Level_Actress", 8, 1, 1},
        MissionScript{6, 1, "actress_no_shot.json", 1000, "Level_Actress", 15, 0, 0},
        MissionScript{6, 2, "train_win.json", 900, "Level_Train", 1, 1, 1},
        MissionScript{6, 2, "train_commuter_shot.json", 300, "Level_Train", 8, 1, 1},
        MissionScript{6, 2, "train_no_shot.json", 1300, "Level_Train", 15, 0, 0},
        MissionScript{6, 3, "duel_win.json", 500, "Level_Duel", 1, 1, 1},
        MissionScript{6, 3, "duel_no_shot.json", 600, "Level_Duel", 15, 0, 0},
        MissionScript{6, 4, "trampoline_win.json", 400, "Level_Trampoline", 1, 1, 1},
        MissionScript{6, 4, "trampoline_miss.json", 500, "Level_Trampoline", 19, 0, 1},
        MissionScript{6, 5, "intruder_win.json", 700, "Level_Intruder", 1, 1, 1, Data::easierLevels},
        MissionScript{6, 5, "intruder_passerby_shot.json", 700, "Level_Intruder", 8, 1, 1, Data::easierLevels},
        MissionScript{6, 5, "intruder_no_shot.json", 1100, "Level_Intruder", 15, 0, 0, Data::easierLevels}),
    scriptName);

// The short man when nobody walks next to him; the gunman before he fires, or
// the journalist left to him; the robber between the near people, or a miss
// and he runs east; the killer while he pauses, or left to choose his victim,
// or a miss and he runs west.
INSTANTIATE_TEST_SUITE_P(
    ChapterEight, StoryMissionRunTest,
    ::testing::Values(
        MissionScript{8, 1, "sabotage_win.json", 900, "Level_Sabotage", 1, 1, 1},
        MissionScript{8, 1, "sabotage_pedestrian_shot.json", 500, "Level_Sabotage", 8, 1, 1},
        MissionScript{8, 1, "sabotage_no_shot.json", 1200, "Level_Sabotage", 15, 0, 0},
        MissionScript{8, 2, "backtonews_win.json", 500, "Level_BackToNews", 1, 1, 1},
        MissionScript{8, 2, "backtonews_journalist_shot.json", 500, "Level_BackToNews", 8, 1, 1},
        MissionScript{8, 2, "backtonews_no_shot.json", 700, "Level_BackToNews", 11, 0, 0},
        MissionScript{8, 3, "obstruction_win.json", 600, "Level_Obstruction", 1, 1, 1},
        MissionScript{8, 3, "obstruction_passerby_shot.json", 400, "Level_Obstruction", 8, 1, 1},
        MissionScript{8, 3, "obstruction_miss.json", 600, "Level_Obstruction", 15, 0, 1},
        MissionScript{8, 4, "armed_win.json", 900, "Level_Armed", 1, 1, 1},
        MissionScript{8, 4, "armed_bystander_shot.json", 400, "Level_Armed", 8, 1, 1},
        MissionScript{8, 4, "armed_no_shot.json", 1950, "Level_Armed", 11, 0, 0},
        MissionScript{8, 4, "armed_miss.json", 600, "Level_Armed", 15, 0, 1}),
    scriptName);

// The moonwalker among the shoppers, a shopper, or a miss that sends him
// running; under the lent silenced scope the bodyguard once both partners are
// behind him, then the partners as they flee, or a partner shot before the
// bodyguard's eyes, or the bodyguard alone and the partners let go; the
// passenger off the first train once it has pulled out, a waiting passenger,
// or nobody until he boards the fourth; the five snipers one after the other,
// or none of them.
INSTANTIATE_TEST_SUITE_P(
    ChapterTen, StoryMissionRunTest,
    ::testing::Values(
        MissionScript{10, 1, "moonwalk_win.json", 700, "Level_Moonwalk", 1, 1, 1},
        MissionScript{10, 1, "moonwalk_shopper_shot.json", 700, "Level_Moonwalk", 8, 1, 1},
        MissionScript{10, 1, "moonwalk_miss.json", 700, "Level_Moonwalk", 15, 0, 1},
        MissionScript{10, 2, "security_win.json", 700, "Level_Security", 1, 3, 3},
        MissionScript{10, 2, "security_alarm.json", 500, "Level_Security", 13, 1, 1},
        MissionScript{10, 2, "security_partners_ran_off.json", 700, "Level_Security", 15, 1, 1},
        MissionScript{10, 3, "passenger_win.json", 700, "Level_Passenger", 1, 1, 1},
        MissionScript{10, 3, "passenger_passenger_shot.json", 700, "Level_Passenger", 8, 1, 1},
        MissionScript{10, 3, "passenger_no_shot.json", 1800, "Level_Passenger", 15, 0, 0},
        MissionScript{10, 4, "shootout_win.json", 600, "Level_Shootout", 1, 5, 5},
        MissionScript{10, 4, "shootout_no_shot.json", 800, "Level_Shootout", 19, 0, 0}),
    scriptName);

// Just before the bridge's shot, a red dot marks where it will land, on the
// target's head, for the easier levels only.
TEST(StoryAimingMarkerRunTest, TheEasierLevelsSeeARedDotOnTheTargetsHead) {
    const auto redPixels = [](Data data) -> std::optional<int> {
        test::TempDir dir;
        const std::filesystem::path folder = dir.path() / "data";
        prepare(data, folder);
        const std::string fixture = std::string(QM_FIXTURE_DIR) + "/story/farawayandwindy_win.json";
        auto image = test::runGameForScreenshot("--headless --seed 3 --data-dir '" + folder.string() +
                                                    "' --chapter 3 --mission 3 --frames 320 --input '" + fixture + "'",
                                                dir.path() / "shot.png");
        if (!image) return std::nullopt;
        int red = 0;
        for (int y = 0; y < image->height; ++y)
            for (int x = 0; x < image->width; ++x) {
                const uint8_t* p = test::pixelOf(*image, x, y);
                if (p[0] > 140 && p[1] < 40 && p[2] < 40) ++red;  // premultiplied: the frame is not opaque
            }
        return red;
    };
    const auto plain = redPixels(Data::fresh);
    if (!plain) return test::missingGl();
    const auto easier = redPixels(Data::easierLevels);
    ASSERT_TRUE(easier);
    EXPECT_EQ(*plain, 0);
    EXPECT_GT(*easier, 50);  // a disc some ten pixels across
}

}  // namespace
}  // namespace qm
