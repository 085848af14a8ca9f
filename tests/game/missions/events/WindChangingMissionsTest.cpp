/*
 * Checks the missions whose wind swings with the game clock, first as a bare curve sampled at
 * given times and then in play, frame by frame. Scripts are played from the slots of chapter 9, or
 * put in place of its first one when no slot holds them. Wind, clock and shots are then brought to
 * either side of each achievement's limit. Achievements are kept in one shared record, so tests
 * that play several rounds clear the flag before the next. The last tests let the targets run and
 * wait for the escape result, 15.
 */
#include "game/missions/events/WindChangingMissions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <utility>

#include "game/engine/Human.h"
#include "game/engine/LevelFactory.h"
#include "game/records/RecordsManager.h"
#include "support/StoryMissionTest.h"

namespace qm {
namespace {

// Starts the scripts of chapter 9 with the same star setting, applied once play has begun, and
// offers helpers for the game mode and for waiting on a result.
class WindChangingMissionsTest : public test::StoryMissionTest {
protected:
    template <class Script>
    std::shared_ptr<Script> playMission(int mission) {
        auto level = play<Script>(9, mission);
        setStars(1);
        return level;
    }
    // The script no chapter slot holds, played in place of the chapter's first.
    std::shared_ptr<Level_WindChangingMansion> playMansion() {
        // Loading a real slot first sets up the chapter and its level. The mansion must then
        // replace that level before startGame(), or the chapter's first script would be the one
        // started.
        load(9, 1);
        auto mansion = std::dynamic_pointer_cast<Level_WindChangingMansion>(
            LevelFactory::shared().create("Level_WindChangingMansion"));
        GameLogic::setLevel(mansion);
        GameLogic::startGame();
        setStars(1);
        return mansion;
    }
    void setGameMode(int mode) {
        // changeGameMode() takes no mode and only switches, so calling it when the wanted mode is
        // already on would leave that mode. The assertion confirms that one switch was enough.
        if (GameLogic::getGameMode() != mode) GameLogic::changeGameMode();
        ASSERT_EQ(GameLogic::getGameMode(), mode);
    }
    // Plays on until a result stands or `seconds` of game time have passed.
    void playToResult(double seconds) {
        // Returns without a word when the time runs out, so callers must check myResult
        // themselves; it is then still 0.
        auto level = GameLogic::getLevel();
        while (level->myResult == 0 && GameLogic::getGameTime() < seconds) frames(1);
    }
    static RecordsManager& record() { return RecordsManager::sharedRecordsManager(); }
};

TEST_F(WindChangingMissionsTest, EachScriptsWindAtTheListedTimes) {
    struct Row {
        const char* script;
        double t;
        float wind;
    };
    // Rows sit at the ends and on the way between them. The bridge falls by 1.8 a second: 11 - 1.8
    // * 5 = 2, and 11 - 1.8 * 14.444445 = -15, its lowest. Its last two rows enclose the next
    // turn, with 11.11 still on the rise and 10.8 falling again.
    const Row rows[] = {
        {"Level_WindChangingTrain", 0, -20},     {"Level_WindChangingTrain", 5, 0},
        {"Level_WindChangingTrain", 10, 20},     {"Level_WindChangingTrain", 15, 0},
        {"Level_WindChangingTrain", 20, -20},    {"Level_WindyChanging", 0, -40},
        {"Level_WindyChanging", 30, 80},         {"Level_WindyChanging", 60, -40},
        {"Level_WindChangingCafe", 0, 35},       {"Level_WindChangingCafe", 10, 5},
        {"Level_WindChangingBridge", 0, 11},     {"Level_WindChangingBridge", 5, 2},
        {"Level_WindChangingBridge", 14.444445, -15}, {"Level_WindChangingBridge", 28.95, 11.11f},
        {"Level_WindChangingBridge", 29.0, 10.8f},    {"Level_WindChangingMansion", 0, -25},
        {"Level_WindChangingMansion", 10, 5},
    };
    for (const Row& row : rows) {
        // The script is only made, never started, and its curve is asked directly for each time,
        // so no game clock is involved.
        auto level = std::dynamic_pointer_cast<WindChangingLevel>(LevelFactory::shared().create(row.script));
        ASSERT_TRUE(level) << row.script;
        EXPECT_NEAR(level->periodicWind().at(row.t), row.wind, 1e-3) << row.script << " at " << row.t;
    }
}

TEST_F(WindChangingMissionsTest, TheWindFollowsTheClockUntilAResultStands) {
    auto windy = playMission<Level_WindyChanging>(2);
    ASSERT_TRUE(windy);
    EXPECT_EQ(windy->wind(), -40);  // shown during the briefing already
    playUntil(1.0);
    const float before = windy->wind();
    EXPECT_GT(before, -40);
    // Emptied so that the label update found below must come from the one frame that follows.
    screen.calls.clear();
    frames(1);
    EXPECT_GT(windy->wind(), before);
    EXPECT_NE(std::find(screen.calls.begin(), screen.calls.end(), "updateWindAndDistanceLabels"), screen.calls.end());
    shoot(windy->humanA());
    ASSERT_EQ(windy->myResult, 1);
    const float atShot = windy->wind();
    // A second of frames would move the wind visibly on its way from -40 to 80. An unchanged value
    // shows that the result stopped it.
    frames(60);
    EXPECT_EQ(windy->wind(), atShot);
}

TEST_F(WindChangingMissionsTest, AchievementEdgesOfTheWindAndTheClock) {
    {
        SCOPED_TRACE("train at +14 pays and clears the wind");
        auto train = playMission<Level_WindChangingTrain>(1);
        frames(1);
        train->setWind(14);
        // No frame may run between setWind() and the shot, because a frame sets the wind from the
        // clock again and would wipe out the chosen value.
        shoot(train->humanA());
        frames(1);
        EXPECT_TRUE(record().achievement_windChangingTrain());
        EXPECT_EQ(train->wind(), 0);
    }
    record().setAchievement_windChangingTrain(false);
    {
        SCOPED_TRACE("train at +17 does not");
        auto train = playMission<Level_WindChangingTrain>(1);
        frames(1);
        train->setWind(17);
        shoot(train->humanA());
        frames(1);
        EXPECT_FALSE(record().achievement_windChangingTrain());
        // The result already stands, so the frame after the shot leaves the wind at 17. The 0 in
        // the round before therefore comes from earning the achievement.
        EXPECT_EQ(train->wind(), 17);
    }
    // The limit itself counts: 2.5 pays and 2.4 does not.
    for (auto [wind, pays] : {std::pair{2.5f, true}, std::pair{2.4f, false}}) {
        SCOPED_TRACE(wind);
        record().setAchievement_windChangingBridge(false);
        auto bridge = playMission<Level_WindChangingBridge>(4);
        frames(1);
        bridge->setWind(wind);
        shoot(bridge->humanA());
        frames(1);
        EXPECT_EQ(record().achievement_windChangingBridge(), pays);
    }
    // The time limit is exclusive: 2.9 s pays and 3.0 s does not. Half a frame of tolerance in the
    // loop stops it on the frame nearest the wanted time, so a summed clock slightly under 3.0
    // does not cost an extra frame.
    for (auto [at, pays] : {std::pair{2.9, true}, std::pair{3.0, false}}) {
        SCOPED_TRACE(at);
        record().setAchievement_windChangingConstruction(false);
        auto windy = playMission<Level_WindyChanging>(2);
        while (GameLogic::getGameTime() + kFrame / 2 < at) frames(1);
        shoot(windy->humanA());
        frames(1);
        EXPECT_EQ(record().achievement_windChangingConstruction(), pays);
    }
    for (auto [at, pays] : {std::pair{5.9, true}, std::pair{6.0, false}}) {
        SCOPED_TRACE(at);
        record().setAchievement_windChangingMansion(false);
        auto mansion = playMansion();
        while (GameLogic::getGameTime() + kFrame / 2 < at) frames(1);
        // Both targets fall with no frame between, at the same game time. The mission is won in
        // either round, so the clock alone decides the achievement.
        shoot(mansion->tHumanA());
        shoot(mansion->tHumanB());
        frames(1);
        EXPECT_EQ(mansion->myResult, 1);
        EXPECT_EQ(record().achievement_windChangingMansion(), pays);
    }
}

TEST_F(WindChangingMissionsTest, TheCafePaysForTwoShotsWithAFrameBetween) {
    for (bool frameBetween : {true, false}) {
        SCOPED_TRACE(frameBetween);
        record().setAchievement_windChangingCafe(false);
        auto cafe = playMission<Level_WindChangingCafe>(3);
        frames(1);
        EXPECT_EQ(cafe->humanA()->pos(), cafe->humanAaux()->pos());
        // The double stands on exactly the same spot, so one bullet kills both, and the whole
        // mission takes two shots.
        shoot(cafe->humanA());  // the double falls with him
        EXPECT_FALSE(cafe->humanAaux()->isAlive());
        if (frameBetween) frames(1);
        shoot(cafe->humanB());
        frames(1);
        EXPECT_EQ(cafe->myResult, 1);
        // Result and shot count are the same in both rounds. Only the frame between the shots
        // differs, and it decides the achievement.
        EXPECT_EQ(cafe->nShots(), 2);
        EXPECT_EQ(record().achievement_windChangingCafe(), frameBetween);
    }
}

TEST_F(WindChangingMissionsTest, TheCafesFledTargetsEndTheRunInBothModes) {
    for (int mode : {0, 1}) {
        SCOPED_TRACE(mode);
        auto cafe = playMission<Level_WindChangingCafe>(3);
        setGameMode(mode);
        frames(1);
        // Far from everybody, so the shot kills no one and only sets the targets running.
        shootAt({-1.5f, 0.8f});  // a miss: they run
        playToResult(30);
        EXPECT_EQ(cafe->myResult, 15);
    }
}

TEST_F(WindChangingMissionsTest, TheThiefsEntranceIsNoEscapeButHisExitIs) {
    auto bridge = playMission<Level_WindChangingBridge>(4);
    // Checked after every frame of the first 5 s, because his way in must at no moment be taken
    // for an escape.
    while (GameLogic::getGameTime() < 5) {
        frames(1);
        ASSERT_EQ(bridge->myResult, 0) << GameLogic::getGameTime();
    }
    playToResult(30);
    EXPECT_EQ(bridge->myResult, 15);
    // He has to be beyond the left side, which ties the 15 to his way out.
    EXPECT_TRUE(bridge->isOutOfBoundsLeft(bridge->humanA()));
}

TEST_F(WindChangingMissionsTest, TheTrainsRunawayIsAnEscape) {
    auto train = playMission<Level_WindChangingTrain>(1);
    frames(1);
    shootAt({-1.5f, 0.8f});
    // 30 s is only an upper limit. If he never got away, the result would still be 0 and the next
    // check would fail.
    playToResult(30);
    EXPECT_EQ(train->myResult, 15);
    EXPECT_EQ(train->enemyEscapedComment(), "Don't let him escape!");
}

}  // namespace
}  // namespace qm
