/*
 * Checks the table that maps a chapter and mission to a level class, the factory that makes the
 * level, and the manager that moves the player between missions. The table tests read it through
 * cell and row, and vary the settings that alter it: the test group, the set chosen on the map and
 * the fast-track record. The flow tests start with goChapter, which sets the chapter that next,
 * retry and menu act on, then read the manager, GameLogic and the counted screen calls. Where a
 * reload is put off, the run loop must run before the result is checked.
 */
#include "game/engine/LevelManager.h"

#include <gtest/gtest.h>

#include <map>

#include "core/NotificationCenter.h"
#include "core/RunLoop.h"
#include "game/config/ABTestManagerSniper.h"
#include "game/engine/GameLogic.h"
#include "game/engine/Level.h"
#include "game/engine/LevelFactory.h"
#include "game/engine/PracticeLevel.h"
#include "game/records/ChapterKinds.h"
#include "game/records/RecordsManager.h"
#include "game/screens/map/WorldViewController.h"
#include "support/EngineTest.h"

namespace qm {
namespace {

class LevelManagerTest : public test::EngineTest {
protected:
    static std::string cell(int mission, int chapter) {
        // A cell without a mission comes back as an empty optional; the dash lets it be compared
        // as text with the names.
        return LevelManager::levelClassNameFromIntAndChapter(mission, chapter).value_or("-");
    }
    static std::vector<std::string> row(int chapter) {
        std::vector<std::string> names;
        // Missions count from 1, and a row holds the first five of a chapter.
        for (int mission = 1; mission <= 5; ++mission) names.push_back(cell(mission, chapter));
        return names;
    }
    void easier(int group) { ABTestManagerSniper::sharedABTestManager().setTestForTestKey("kABTest_easierLevels", group); }
    static LevelManager& manager() { return LevelManager::sharedLevelManager(); }
};

using Row = std::vector<std::string>;

TEST_F(LevelManagerTest, EveryCellOfTheDefaultTable) {
    // Keys are chapter numbers and each list runs from mission 1 to 5, so the second name under 4,
    // Level_Superman, is mission 2 of chapter 4. The test sets no group, map choice or record
    // first, so these are the defaults.
    const std::map<int, Row> table = {
        {1, {"Level_Ponzi", "Level_Meeting", "Level_Walk", "Level_Poker", "Level_Kaldo"}},
        {2, {"Level_Hide", "Level_Stick", "Level_Order", "Level_GangMeeting", "Level_Psicose"}},
        {3, {"Level_Distance", "Level_Windy", "Level_FarAwayAndWindy", "Level_Helicopter", "Level_Tarvin"}},
        {4, {"Level_Bank", "Level_Superman", "Level_CarMoving", "Level_Eagle", "Level_Osmark"}},
        {5, {"Level_Patrol", "Level_School", "Level_SilentShot", "Level_Ambush", "Level_Brevan"}},
        {6, {"Level_Actress", "Level_Train", "Level_Duel", "Level_Trampoline", "Level_BriefingTeste"}},
        {7, {"Level_Jogging", "Level_Enemy_Sniper", "Level_Bomberman", "Level_OpenHouse", "Level_BriefingTeste2Facil"}},
        {8, {"Level_Sabotage", "Level_BackToNews", "Level_Obstruction", "Level_Armed", "Level_BriefingTeste3Facil"}},
        {9, {"Level_WindChangingTrain", "Level_WindyChanging", "Level_WindChangingCafe", "Level_WindChangingBridge",
             "Level_BriefingTeste4Facil"}},
        {10, {"Level_Moonwalk", "Level_Security", "Level_Passenger", "Level_Shootout", "Level_BriefingTeste5"}},
        {11, {"Level_NightVisionMeeting", "Level_NightVisionBank", "Level_StreetRacing", "Level_ET",
              "Level_BriefingTeste6"}},
        {12, {"Level_LightTutorial", "Level_LightHangar", "Level_LightHotel", "Level_LightCorner",
              "Level_BriefingTeste7"}},
        {13, {"Level_LightTV", "Level_LightSuperGang", "Level_LightBridge", "Level_LightMovingHangar",
              "Level_BriefingTeste8"}},
        {14, {"Level_Endless", "Level_Endless", "Level_Endless", "Level_Endless", "Level_Endless"}},
        {15, {"Level_XmasLights", "Level_XmasLapland", "Level_XmasBells", "Level_XmasSleigh", "Level_XmasChimney"}},
        {16, {"Level_EasterFake", "Level_EasterRobbers", "Level_EasterXray", "Level_EasterEggs", "Level_EasterHunters"}},
        {17, {"Level_July4Boat", "Level_July4Band", "Level_July4UncleSam", "Level_July4Statue", "Level_July4Fireworks"}},
        {18, {"Level_WeeklyStreet", "Level_WeeklyAlley", "Level_WeeklyGraffitti", "Level_WeeklyBank",
              "Level_WeeklyMansion"}},
    };
    for (const auto& [chapter, names] : table) EXPECT_EQ(row(chapter), names) << "chapter " << chapter;
}

TEST_F(LevelManagerTest, TheEasierGroupsRotateTheFirstChaptersAndMoveTheWaveMissionsTwoChaptersOn) {
    // Groups 0, 1 and 4 keep the default third mission; the variant belongs to 2 and 3.
    for (int group : {0, 1, 4}) {
        easier(group);
        EXPECT_EQ(cell(3, 1), "Level_Walk") << group;
    }
    for (int group : {2, 3}) {
        SCOPED_TRACE(group);
        easier(group);
        // The fifth mission moves to third place and the old third and fourth slip one later:
        // Walk, Poker, Kaldo becomes Kaldo, Walk, Poker. The second chapter turns the same way.
        EXPECT_EQ(row(1), (Row{"Level_Ponzi", "Level_Meeting", "Level_Kaldo", "Level_Walk", "Level_Poker"}));
        EXPECT_EQ(row(2), (Row{"Level_Hide", "Level_Stick", "Level_Psicose", "Level_Order", "Level_GangMeeting"}));
        // Fifth missions of chapters 6 to 13. Two others take the first places and the default
        // ones follow two chapters late: Level_BriefingTeste, by default in chapter 6, is in
        // chapter 8 here, and the defaults of chapters 12 and 13 drop out of this range.
        const Row fifth = {"Level_Intruder",           "Level_LineUp",         "Level_BriefingTeste",
                           "Level_BriefingTeste2Facil", "Level_BriefingTeste3Facil", "Level_BriefingTeste4Facil",
                           "Level_BriefingTeste5",      "Level_BriefingTeste6"};
        for (int chapter = 6; chapter <= 13; ++chapter)
            EXPECT_EQ(cell(5, chapter), fifth[size_t(chapter - 6)]) << "chapter " << chapter;
        EXPECT_EQ(cell(1, 6), "Level_Actress");  // cells without a variant stay
    }
}

TEST_F(LevelManagerTest, TheWeeklyChapterPlaysTheSetChosenOnTheMap) {
    // The map is never handed to the table lookup, so the choice has to reach it through state
    // that both can see.
    WorldViewController map;
    map.setRewardDif(1);
    EXPECT_EQ(row(18), (Row{"Level_WeeklyGraffitti", "Level_WeeklyAlley", "Level_WeeklyBank", "Level_WeeklyStairs",
                            "Level_WeeklyMansion"}));
    map.setRewardDif(2);
    EXPECT_EQ(row(18), (Row{"Level_WeeklyStreet", "Level_WeeklyAlley", "Level_WeeklyBank", "Level_WeeklyMansion",
                            "Level_WeeklyConstruction"}));
    // A number without a set of its own falls back to the default one: third place is Graffitti
    // there, but Bank in sets 1 and 2.
    map.setRewardDif(7);
    EXPECT_EQ(cell(3, 18), "Level_WeeklyGraffitti");
    // Puts the choice back to 0, so that the set picked here cannot carry over into later lookups.
    map.setRewardDif(0);
}

TEST_F(LevelManagerTest, TheFastTrackPlaysOneMissionByTheRecordAndTheDuelItsArenaForAnyMission) {
    auto& record = RecordsManager::sharedRecordsManager();
    // The record's number picks the level, not the mission, which is why missions 1 and 9 agree.
    // The values 0 and 4 lie just outside the range 1 to 3 and give no level.
    const std::map<int, std::string> fastTrack = {{1, "Level_ET"}, {2, "Level_StreetRacing"},
                                                  {3, "Level_NightVisionBank"}, {4, "-"}, {0, "-"}};
    for (const auto& [which, name] : fastTrack) {
        record.setFastTrackChapter(which);
        EXPECT_EQ(cell(1, 19), name) << which;
        EXPECT_EQ(cell(9, 19), name) << which;
    }
    for (int chapter = 99; chapter <= 103; ++chapter) {
        EXPECT_EQ(cell(1, chapter), "Level_Multiplayer" + std::to_string(chapter));
        EXPECT_EQ(cell(7, chapter), "Level_Multiplayer" + std::to_string(chapter));
    }
    // Chapter 14 does not limit the mission number to five either.
    EXPECT_EQ(cell(42, 14), "Level_Endless");
}

TEST_F(LevelManagerTest, OtherChaptersAndMissionNumbersHaveNoMission) {
    // Most pairs sit just outside what exists: 20 follows the fast track's 19, 98 and 104 border
    // the duels' 99 to 103, and missions 0 and 6 border 1 to 5.
    for (auto [mission, chapter] : std::vector<std::pair<int, int>>{{1, 0}, {1, 20}, {3, 98}, {1, 104}, {1, -1},
                                                                     {0, 1}, {6, 1}, {6, 18}, {-1, 5}}) {
        EXPECT_EQ(cell(mission, chapter), "-") << mission << ", " << chapter;
        // An empty cell yields null, not the practice range, which is for a script that has a name
        // but is not registered.
        EXPECT_EQ(LevelManager::levelFromIntAndChapter(mission, chapter), nullptr);
    }
}

TEST_F(LevelManagerTest, AScriptNotWrittenYetPlaysThePracticeRangeAndAWrittenOneItself) {
    struct Scripted : Level {};
    auto practice = LevelFactory::shared().create("Level_NotWrittenYet");
    ASSERT_NE(practice, nullptr);
    EXPECT_NE(dynamic_cast<PracticeLevel*>(practice.get()), nullptr);
    // The practice level takes the name it was asked for, so code that goes by className sees the
    // requested mission.
    EXPECT_EQ(practice->className(), "Level_NotWrittenYet");
    EXPECT_EQ(practice->killList().size(), 2u);  // two targets and an innocent
    EXPECT_EQ(practice->charactersList().size(), 3u);

    LevelFactory::shared().registerLevel<Scripted>("Level_Ponzi");
    auto written = LevelManager::levelFromIntAndChapter(1, 1);
    EXPECT_NE(dynamic_cast<Scripted*>(written.get()), nullptr);
    // The name is the one registered, not that of the C++ type Scripted.
    EXPECT_EQ(written->className(), "Level_Ponzi");
    // The first level is still held here, so the two addresses cannot coincide through reuse.
    EXPECT_NE(written, LevelManager::levelFromIntAndChapter(1, 1));  // a new script each time
}

// A script standing in for a cell's own plays there under its own name.
TEST_F(LevelManagerTest, AStandInPlaysInTheCellUnderItsOwnName) {
    struct Scripted : Level {};
    LevelFactory::shared().registerLevel<Scripted>("Level_Extra");
    LevelFactory::shared().standIn("Level_Ponzi", "Level_Extra");
    auto level = LevelManager::levelFromIntAndChapter(1, 1);
    EXPECT_NE(dynamic_cast<Scripted*>(level.get()), nullptr);
    EXPECT_EQ(level->className(), "Level_Extra");
    EXPECT_EQ(LevelManager::levelFromIntAndChapter(2, 1)->className(), "Level_Meeting");  // only that cell
}

TEST_F(LevelManagerTest, GoingToAChapterStartsItsFirstMissionInTiltControl) {
    // The list is indexed from 0, so entry 13 is chapter 14.
    auto chapter = RecordsManager::sharedRecordsManager().chapters()[13];
    // These two stand for leftovers of an earlier run; goChapter has to replace them with 0 and
    // 20.
    chapter->setModoRetry(3);
    chapter->setBulletsRemaining(2);
    manager().goChapter(14);
    EXPECT_EQ(manager().curChapter(), chapter);
    EXPECT_EQ(chapter->modoRetry(), 0);
    EXPECT_TRUE(chapter->isUnlocked());
    EXPECT_EQ(chapter->bulletsRemaining(), 20);
    EXPECT_EQ(manager().level(), 1);
    ASSERT_NE(manager().curLevel(), nullptr);
    EXPECT_EQ(manager().curLevel()->className(), "Level_Endless");
    // Both hold the same object, so a change made to the level through one is seen through the
    // other.
    EXPECT_EQ(GameLogic::getLevel(), manager().curLevel());
    EXPECT_EQ(GameLogic::getCurrentState(), 1);
    EXPECT_EQ(GameLogic::getControlMode(), 1);
    EXPECT_EQ(GameLogic::getGameMode(), 1);
    EXPECT_EQ(screen.count("goToGameViewController"), 1);
    EXPECT_EQ(screen.count("goMissionViewAnimated"), 1);
}

// A run started at mission 4 never makes the first mission's script; the
// chapter then goes on from mission 4 as if the map had led there.
TEST_F(LevelManagerTest, GoingToAChapterAtAMissionMakesOnlyThatMission) {
    int firstMade = 0;
    // The maker counts its calls, since a first mission that was made and then replaced would not
    // show in curLevel.
    LevelFactory::shared().registerLevel("Level_Ponzi", [&firstMade] {
        ++firstMade;
        return std::make_shared<Level>();
    });
    manager().goChapter(1, 4);
    EXPECT_EQ(firstMade, 0);
    EXPECT_EQ(manager().level(), 4);
    ASSERT_NE(manager().curLevel(), nullptr);
    EXPECT_EQ(manager().curLevel()->className(), "Level_Poker");
    EXPECT_EQ(GameLogic::getCurrentMission(), 4);
    EXPECT_EQ(GameLogic::getCurrentState(), 1);
    EXPECT_EQ(screen.count("goMissionViewAnimated"), 1);  // its briefing, once
    EXPECT_EQ(screen.count("goLoadingViewAnimated"), 0);  // loaded at once, under the caller's cover
    // No run loop pass is needed here, as a plain retry remakes the level at once; next, below,
    // puts the work off.
    manager().retry();
    EXPECT_EQ(manager().curLevel()->className(), "Level_Poker");
    manager().next();
    RunLoop::main().runPending();
    EXPECT_EQ(manager().curLevel()->className(), "Level_Kaldo");
    EXPECT_EQ(firstMade, 0);
}

TEST_F(LevelManagerTest, ADuelChapterNotInTheRecordIsMadeAndKeptByTheManager) {
    manager().goChapter(101);
    // A weak pointer watches the chapter without keeping it alive, so its expiry after menu shows
    // that no other owner is left.
    std::weak_ptr<Chapter> duel = manager().curChapter();
    ASSERT_FALSE(duel.expired());
    EXPECT_EQ(duel.lock()->number(), 101);
    EXPECT_NE(dynamic_cast<Chapter_Multiplayer*>(duel.lock().get()), nullptr);
    EXPECT_EQ(manager().curLevel()->className(), "Level_Multiplayer101");
    // Levels are numbered through in fives, as chapter * 5 + mission - 5: here 505 + 1 - 5 = 501,
    // and 1 for the first mission of chapter 1.
    EXPECT_EQ(GameLogic::getCurrentLevel(), 101u * 5 + 1 - 5);
    manager().menu();  // leaving lets it go
    EXPECT_TRUE(duel.expired());
    EXPECT_EQ(manager().curChapter(), nullptr);
    EXPECT_EQ(GameLogic::getCurrentState(), 0);
    EXPECT_EQ(screen.count("dismissModalViewControllerAnimated"), 1);
}

TEST_F(LevelManagerTest, NextRetryAndRestartReloadOnTheNextPassOfTheRunLoop) {
    manager().goChapter(1);
    manager().next();
    // The call itself only leaves the mission and shows the loading view; the state returns to 1
    // once the queued work has run.
    EXPECT_EQ(GameLogic::getCurrentState(), 0);
    EXPECT_EQ(screen.count("goLoadingViewAnimated"), 1);
    RunLoop::main().runPending();
    EXPECT_EQ(GameLogic::getCurrentState(), 1);
    EXPECT_EQ(manager().curLevel()->className(), "Level_Meeting");
    manager().retryMission(4);
    RunLoop::main().runPending();
    EXPECT_EQ(manager().curLevel()->className(), "Level_Poker");
    manager().restartChapter();
    RunLoop::main().runPending();
    EXPECT_EQ(manager().level(), 1);
    EXPECT_EQ(manager().curLevel()->className(), "Level_Ponzi");
}

TEST_F(LevelManagerTest, ABoughtWeaponMakesOnlyTheNextRetryReloadTheTextures) {
    manager().goChapter(1);
    // Holding the old level keeps its address taken, so the comparison after the retry cannot be
    // fooled by reuse.
    auto first = manager().curLevel();
    manager().retry();  // at once, same textures, without leaving
    EXPECT_NE(manager().curLevel(), first);
    EXPECT_EQ(screen.count("goLoadingViewAnimated"), 0);
    NotificationCenter::defaultCenter().post("BoughtWeapon");
    EXPECT_TRUE(manager().forceLoadTextures());
    manager().retry();
    EXPECT_EQ(GameLogic::getCurrentState(), 0);  // left, reloading
    EXPECT_EQ(screen.count("goLoadingViewAnimated"), 1);
    RunLoop::main().runPending();
    manager().retry();
    // The count stays at 1 because the reload used up the request, so this retry was the quick
    // kind again.
    EXPECT_EQ(screen.count("goLoadingViewAnimated"), 1);
    NotificationCenter::defaultCenter().post("SomethingElse");
    EXPECT_FALSE(manager().forceLoadTextures());
}

TEST_F(LevelManagerTest, RetryingTheSurvivalMissionClearsTheChaptersLossesFirst) {
    struct Endless : Level {
        bool isInfinityLevel() const override { return true; }
    };
    LevelFactory::shared().registerLevel<Endless>("Level_Endless");
    manager().goChapter(14);
    // Gives the chapter something to clear; if the values were zero already, the checks below
    // would prove nothing.
    manager().curChapter()->incrementLossesForLevel(1);
    manager().curChapter()->setNKillsTarget(7);
    manager().retry();
    EXPECT_EQ(manager().curChapter()->nLosses(), 0);
    EXPECT_EQ(manager().curChapter()->nKillsTarget(), 0);
}

TEST_F(LevelManagerTest, TheContinueLoadsTheMissionAgainAndPlaysAtOnce) {
    manager().goChapter(6);
    manager().retryMission(5);
    RunLoop::main().runPending();
    manager().playOnMission();
    // Read without another run loop pass, so state 2 is reached before playOnMission returns.
    EXPECT_EQ(GameLogic::getCurrentState(), 2);
    EXPECT_EQ(screen.count("removeMissionViewAnimated"), 1);
    EXPECT_EQ(screen.count("removePauseViewAnimated"), 1);
}

TEST_F(LevelManagerTest, NightVisionTogglesOnTheCurrentLevel) {
    manager().goChapter(11);
    // The flag is read from the level itself, so goChapter has to come first to provide one.
    manager().toggleNightVision();
    EXPECT_TRUE(manager().curLevel()->nightVisionON());
    manager().toggleNightVision();
    EXPECT_FALSE(manager().curLevel()->nightVisionON());
}

}  // namespace
}  // namespace qm
