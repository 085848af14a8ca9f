// The rules the seven weekly scenes share: the chapter's bullet supply, the
// target kind of the week, the escape rule with its grace time, the results,
// the crowd and the scope of the windy scenes.
#include "game/missions/events/WeeklyMission.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "core/Settings.h"
#include "game/engine/Aim.h"
#include "game/engine/LevelManager.h"
#include "game/engine/scopes/Aim_Gauss.h"
#include "game/engine/scopes/Aim_WindAndDistance.h"
#include "game/missions/events/Level_WeeklyAlley.h"
#include "game/missions/events/Level_WeeklyBank.h"
#include "game/missions/events/Level_WeeklyConstruction.h"
#include "game/missions/events/Level_WeeklyGraffitti.h"
#include "game/missions/events/Level_WeeklyMansion.h"
#include "game/missions/events/Level_WeeklyStairs.h"
#include "game/missions/events/Level_WeeklyStreet.h"
#include "game/records/Chapter.h"
#include "game/records/RecordsManager.h"
#include "game/records/WeeklyBullets.h"
#include "support/LogCapture.h"
#include "support/StoryMissionTest.h"

namespace qm {
namespace {

// Chapter number that play(), load() and goChapter() take for the weekly chapter. The script
// behind a mission number there depends on the chosen set as well.
constexpr int kWeekly = 18;

// The week's set and target kind are static choices of LevelManager, and Settings is shared too,
// so both outlive a test. They are cleared around each test, and a test that leaves a choice unset
// starts from the defaults.
class WeeklyMissionTest : public test::StoryMissionTest {
protected:
    void SetUp() override {
        StoryMissionTest::SetUp();
        LevelManager::clearWeeklyChoices();
    }
    // Choices and settings go back before the base fixture tears down. Without the reset, the bad
    // weekly.difficulty and weekly.target values written by the last test would stay for whichever
    // test runs next.
    void TearDown() override {
        LevelManager::clearWeeklyChoices();
        Settings::reset();
        StoryMissionTest::TearDown();
    }
    RecordsManager& record() { return RecordsManager::sharedRecordsManager(); }
    // Dereferences the current chapter, so a chapter must have been entered by play(), load() or
    // goChapter() before this is used.
    Chapter& weekly() { return *LevelManager::sharedLevelManager().curChapter(); }
    // Mission `mission` of the week's set `set`.
    template <class Script>
    std::shared_ptr<Script> weeklyMission(int set, int mission) {
        // The set has to be chosen before the mission is made, because it decides which script
        // stands at a number: mission 4 is the bank in set 0 and the stairs in set 1.
        LevelManager::setWeeklyRewardDif(set);
        return play<Script>(kWeekly, mission);
    }
    // A shot far from everybody.
    void miss() { shootAt({0, 1.5f}); }
    // The person stands far out of the scene from now on.
    void sendAway(const std::shared_ptr<Human>& who) {
        // Only x changes, so the person leaves sideways at his own height. updateTargetPos()
        // follows each setPos() in these tests, so that the target point moves along with the
        // person.
        who->setPos({-6, who->pos().y});
        who->updateTargetPos();
    }
};

TEST_F(WeeklyMissionTest, TheChapterGivesTwentyBulletsAndTheNextMissionKeepsWhatIsLeft) {
    auto street = weeklyMission<Level_WeeklyStreet>(0, 1);
    ASSERT_TRUE(street);
    EXPECT_EQ(weekly().bulletsRemaining(), 20);
    // Twelve misses take the 20 down to 8, the number the objective must show, and the killing
    // shot then makes it 7. The streak stays at 0 throughout.
    for (int i = 0; i < 12; ++i) miss();
    EXPECT_EQ(street->streak(), 0);
    EXPECT_EQ(*street->objective(), "Kill the target. You have 8 bullets left!");
    shoot(street->intruder());
    frames(2);
    ASSERT_EQ(street->myResult, 1);
    EXPECT_EQ(weekly().bulletsRemaining(), 7);
    // The shots count no streak on the weekly scenes.
    EXPECT_EQ(street->maxStreak(), 0);
    auto alley = play<Level_WeeklyAlley>(kWeekly, 2);
    // play() enters the chapter again: 20. Moving on within it keeps the 7.
    EXPECT_EQ(weekly().bulletsRemaining(), 20);
    weekly().setBulletsRemaining(7);
    // Moves on as the game does within a chapter: the level number is set, the script is loaded
    // and play begins, with no goChapter() in between. Entering the chapter is what fills the
    // supply, so the 7 set by hand must survive these three calls.
    LevelManager::sharedLevelManager().setLevel(3);
    GameLogic::carregaFaseDoMundoReloadTextures(3, kWeekly, true);
    GameLogic::startGame();
    EXPECT_EQ(weekly().bulletsRemaining(), 7);
    EXPECT_EQ(*GameLogic::getLevel()->objective(), "Kill the target. You have 7 bullets left!");
}

TEST_F(WeeklyMissionTest, TheObjectiveNamesTheBulletsLeftInTheFormOfTheTargetCount) {
    struct Case {
        int mission;
        const char* text;
    };
    // Mission 1 has a single target and mission 2 has several, which selects "target" or
    // "targets". load() is enough here, since the objective can be read before play begins.
    for (const Case& c : {Case{1, "Kill the target. You have 12 bullets left!"},
                          Case{2, "Kill the targets. You have 12 bullets left!"}}) {
        LevelManager::setWeeklyRewardDif(0);
        load(kWeekly, c.mission);
        weekly().setBulletsRemaining(12);
        EXPECT_EQ(*GameLogic::getLevel()->objective(), c.text);
        weekly().setBulletsRemaining(-3);  // a negative count is none
        EXPECT_NE(GameLogic::getLevel()->objective()->find("have 0 bullets"), std::string::npos);
    }
}

TEST_F(WeeklyMissionTest, TheLastBulletWinsWhenItKillsTheLastTargetAndEndsTheMissionOnTheNextFrameWhenItMisses) {
    for (bool hits : {true, false}) {
        SCOPED_TRACE(hits);
        auto street = weeklyMission<Level_WeeklyStreet>(0, 1);
        // 360 frames are 6 s, beyond the street's 4 s of grace. The single bullet is set only
        // afterwards, so that what follows is decided by the last shot.
        frames(6 * 60);  // past the grace time, the target on stage
        weekly().setBulletsRemaining(1);
        if (hits)
            shoot(street->intruder());
        else
            miss();
        EXPECT_EQ(weekly().bulletsRemaining(), 0);
        // Right after a last miss the result is still 0, and 15 arrives with the next frame. A
        // last hit has its 1 at once, so the empty supply cannot turn that win into a loss one
        // frame later.
        EXPECT_EQ(street->myResult, hits ? 1 : 0);
        frames(1);
        EXPECT_EQ(street->myResult, hits ? 1 : 15);
        // The scope refuses to fire with none left.
        EXPECT_FALSE(GameLogic::getAim()->done());
    }
}

TEST_F(WeeklyMissionTest, TargetsOutOfTheBoundsEscapeOnlyAfterTheGraceTimeAndOnlyAlive) {
    {
        SCOPED_TRACE("street, 4 s");
        auto street = weeklyMission<Level_WeeklyStreet>(0, 1);
        // The target counts as out of bounds from the start. Without the grace time the mission
        // would be lost on its first frame, before he had walked on stage.
        EXPECT_TRUE(street->isOutOfBounds(street->intruder()));  // he walks in from outside
        // Tried just short of 4 s, being outside must leave the result at 0. The same move at 4 s
        // must give 15, so the two halves enclose the limit.
        playUntil(4.0 - 0.02);
        sendAway(street->intruder());
        frames(1);
        EXPECT_EQ(street->myResult, 0);
        playUntil(4.0);
        // He goes on walking in the frames played since the first try, so he is put outside again
        // directly before the frame that is checked.
        sendAway(street->intruder());
        frames(1);
        EXPECT_EQ(street->myResult, 15);
        EXPECT_EQ(*street->comment(), "Targets have escaped!");
    }
    {
        SCOPED_TRACE("graffiti, 5 s");
        auto wall = weeklyMission<Level_WeeklyGraffitti>(0, 3);
        // 4.5 s would already be too late on the street. A result of 0 here shows that the grace
        // time belongs to the scene and is longer for this one.
        playUntil(4.5);
        EXPECT_EQ(wall->myResult, 0);  // he is still walking in from the left
        playUntil(5.0);
        sendAway(wall->intruder());
        frames(1);
        EXPECT_EQ(wall->myResult, 15);
    }
    {
        SCOPED_TRACE("a dead target lies where he fell");
        auto mansion = weeklyMission<Level_WeeklyMansion>(0, 5);
        playUntil(5);
        // The mansion has three targets, so killing one does not win. The 0 at the end therefore
        // means that a body out of bounds is no escape, while the two others keep the mission
        // open.
        shoot(mansion->intruder3());
        ASSERT_FALSE(mansion->intruder3()->isAlive());
        sendAway(mansion->intruder3());
        frames(1);
        EXPECT_EQ(mansion->myResult, 0);
    }
}

TEST_F(WeeklyMissionTest, TheAlleysHidingPlaceEndsTheMissionOnlyForALivingTarget) {
    for (bool dead : {false, true}) {
        SCOPED_TRACE(dead);
        auto alley = weeklyMission<Level_WeeklyAlley>(0, 2);
        playUntil(5);
        const auto a = alley->tHumanA();
        if (dead) shoot(a);
        // This spot is inside the bounds, as the assertion below confirms, so the 15 for a living
        // target can come only from the hiding place and not from the general escape rule. When he
        // is dead the other targets are still alive, and the result stays 0.
        a->setPos({-0.55f, a->pos().y});
        a->updateTargetPos();
        ASSERT_FALSE(alley->isOutOfBounds(a));
        frames(1);
        EXPECT_EQ(alley->myResult, dead ? 0 : 15);
    }
}

TEST_F(WeeklyMissionTest, ABystanderKilledWithTheLastTargetLosesTheMission) {
    auto construction = weeklyMission<Level_WeeklyConstruction>(2, 5);
    frames(30);
    // die() is called directly, so no bullet is spent and no shot is judged. It leaves humanD as
    // the last living target.
    for (const auto& target : {construction->humanA(), construction->humanB(), construction->humanC()})
        target->die();
    // The criminal walking below is a bystander: he and the last target under one bullet.
    const auto d = construction->humanD(), criminal = construction->criminal();
    // With both on the same spot, one bullet kills the last target and the bystander together. The
    // winning condition and the losing one are then met by the same shot, and the loss, 8, must
    // stand instead of 1.
    criminal->setPos(d->pos());
    criminal->updateTargetPos();
    shoot(d);
    EXPECT_FALSE(criminal->isAlive());
    EXPECT_EQ(construction->myResult, 8);
}

TEST_F(WeeklyMissionTest, TheWeeksKindDressesTheTargetsAndNamesTheBriefingPicture) {
    struct Case {
        int target;
        int32_t style;
        const char* sheet;
        const char* picture;
    };
    // Kind 3 is outside the known kinds 0 to 2 and must dress the targets exactly as kind 0 does:
    // style 7, the police sheet and the police picture.
    for (const Case& c : {Case{1, 8, "walking_bone", "wc_briefing_bone"},
                          Case{2, 9, "walking_capacete", "wc_briefing_capacete"},
                          Case{0, 7, "walking_police", "wc_briefing_police"},
                          Case{3, 7, "walking_police", "wc_briefing_police"}}) {
        SCOPED_TRACE(c.target);
        // The kind is set before the script is made, since it decides the target's style, the
        // briefing picture and the texture list that are read below.
        LevelManager::setWeeklyRewardTarget(c.target);
        auto street = weeklyMission<Level_WeeklyStreet>(0, 1);
        EXPECT_EQ(street->intruder()->style(), c.style);
        EXPECT_EQ(*street->specialTargetName(), c.picture);
        EXPECT_TRUE(street->shouldShowSpecialTarget());
        const auto textures = street->texturesArray();
        // rfind(..., 0) == 0 tests for a beginning. The dot or underscore after the sheet name
        // makes "walking_bone.png" or "walking_bone_2.png" match, but not a longer word that
        // merely starts the same way.
        EXPECT_TRUE(std::any_of(textures.begin(), textures.end(),
                                [&](const std::string& t) { return t.rfind(std::string(c.sheet) + ".", 0) == 0 ||
                                                                   t.rfind(std::string(c.sheet) + "_", 0) == 0; }))
            << c.sheet;
        EXPECT_EQ(street->crowd().removeList().front()->style(), 0);  // bystanders keep the plain set
    }
    EXPECT_EQ(*WeeklyMission(1, "").intel(),
              "After so many deaths, the police is behind you. Eliminate all of them from the city! Use your bullets "
              "wisely.");
}

TEST_F(WeeklyMissionTest, TheWindyScenesLendTheWindScopeToEveryOrdinaryWeapon) {
    struct Case {
        int32_t weapon;
        bool gauss;
    };
    for (const Case& c : {Case{3, false}, Case{0, false}, Case{6, true}}) {
        SCOPED_TRACE(c.weapon);
        // The weapon is recorded before the mission is played, because the scope is made along
        // with it. Weapon 6 keeps its own gauss scope, and the second check shows that it does not
        // get the wind scope as well.
        record().setAim(c.weapon);
        weeklyMission<Level_WeeklyBank>(0, 4);
        const Aim* aim = GameLogic::getAim().get();
        EXPECT_EQ(dynamic_cast<const Aim_Gauss*>(aim) != nullptr, c.gauss);
        EXPECT_EQ(dynamic_cast<const Aim_WindAndDistance*>(aim) != nullptr, !c.gauss);
    }
    // The loop ended on weapon 6, whose gauss scope would hide the rule, so an ordinary weapon is
    // chosen again for the second windy scene.
    record().setAim(0);
    weeklyMission<Level_WeeklyMansion>(0, 5);
    EXPECT_TRUE(dynamic_cast<const Aim_WindAndDistance*>(GameLogic::getAim().get()));
}

TEST_F(WeeklyMissionTest, TheCrowdsKeepToTheirNumbers) {
    {
        SCOPED_TRACE("street: 60 and one walker on the first frame");
        auto street = weeklyMission<Level_WeeklyStreet>(0, 1);
        frames(1);
        EXPECT_EQ(street->crowd().spawns(), 1);
        // Some of the first 60 may already be gone after one frame, so the expected counts follow
        // the remove list. With none gone, the crowd is 60 + 1 walker = 61 and the character list,
        // which also holds the target, is 62.
        const size_t removed = 60 - street->crowd().removeList().size();
        EXPECT_EQ(street->crowd().nCharacters(), int32_t(61 - removed));
        EXPECT_EQ(street->charactersList().size(), 61 - removed + 1);
    }
    {
        SCOPED_TRACE("graffiti: nothing until 20 of the 60 have left");
        auto wall = weeklyMission<Level_WeeklyGraffitti>(0, 3);
        // Played for at most 1800 frames, 30 s, and stopped early by a result or by the first
        // walker.
        for (int i = 0; i < 30 * 60 && wall->myResult == 0; ++i) {
            // Here "left" counts those who have gone, not those remaining: with 45 still in the
            // remove list it is 15. It is taken before the frame, so a walker must find 20 already
            // gone when his frame begins.
            const int left = 60 - int(wall->crowd().removeList().size());
            const int spawnsBefore = wall->crowd().spawns();
            frames(1);
            if (left < 20) { EXPECT_EQ(wall->crowd().spawns(), 0) << "after " << left << " left"; }
            if (wall->crowd().spawns() > spawnsBefore) {
                EXPECT_GE(left, 20);
                break;
            }
        }
        // Guards against a loop that ran out without a walker, in which case the check on the 20
        // would never have been made.
        EXPECT_GE(wall->crowd().spawns(), 1);
    }
    {
        SCOPED_TRACE("mansion: never more than 8");
        auto mansion = weeklyMission<Level_WeeklyMansion>(0, 5);
        for (int i = 0; i < 11 * 60; ++i) {
            frames(1);
            ASSERT_LE(mansion->crowd().nCharacters(), 8);
            // The three extra entries are the targets, who are in the character list but not in
            // the crowd's count. A walker removed from one and not from the other would break this
            // equality.
            ASSERT_EQ(mansion->charactersList().size(), size_t(mansion->crowd().nCharacters()) + 3);
        }
    }
}

TEST_F(WeeklyMissionTest, AWalkerWhoPanicsAndRunsOutIsReplaced) {
    auto bank = weeklyMission<Level_WeeklyBank>(0, 4);
    // The target is kept on stage so that the mission goes on.
    const auto playKeepingTheTarget = [&](double seconds) {
        // The target is put back before each frame, since walking off would end the mission as an
        // escape. The loop also stops on any result, which is why the result is asserted to be 0
        // after each use.
        while (GameLogic::getGameTime() <= seconds && bank->myResult == 0) {
            bank->intruder()->setPos({0, -1.04f});
            bank->intruder()->updateTargetPos();
            frames(1);
        }
    };
    playKeepingTheTarget(40);  // the first crowd has gone; walkers cross
    ASSERT_TRUE(bank->crowd().removeList().empty());
    const int32_t count = bank->crowd().nCharacters();
    ASSERT_EQ(count, 41);
    const int32_t spawns = bank->crowd().spawns();
    record().setAim(0);
    miss();  // an unsilenced shot scares them all; they run off towards x = +-10
    ASSERT_EQ(bank->myResult, 0);
    weekly().setBulletsRemaining(20);
    // Gives the frightened walkers 12 s to run out and their replacements time to come in.
    playKeepingTheTarget(52);
    ASSERT_EQ(bank->myResult, 0);
    // Each one who ran out went and was replaced: the count stays at the cap's,
    // every one of them is a newcomer, and all of them are on stage.
    EXPECT_EQ(bank->crowd().nCharacters(), 41);
    // The count alone would also be 41 if nobody had moved. The rise in spawns shows that the
    // people were exchanged.
    EXPECT_GE(bank->crowd().spawns(), spawns + 40);
    // 41 in the crowd and the target. Anyone who ran out but stayed in the list would push this
    // above 42.
    EXPECT_EQ(bank->charactersList().size(), 42u);
}

TEST_F(WeeklyMissionTest, BoughtBulletsAreAddedKeptUntilFiredAndGivenAgainAtTheNextEntry) {
    weeklyMission<Level_WeeklyStreet>(0, 1);
    // Starting from none makes the additions plain: 0 + 5 = 5, then 5 + 5 = 10, and all 10 are
    // bought ones.
    weekly().setBulletsRemaining(0);
    WeeklyBullets::addBought(5);
    EXPECT_EQ(weekly().bulletsRemaining(), 5);
    WeeklyBullets::addBought(5);  // added, never lowering what is there
    EXPECT_EQ(weekly().bulletsRemaining(), 10);
    EXPECT_EQ(record().weekly_boughtBullets(), 10);
    // With the base supply gone, each shot comes off the bought bullets too, so both numbers fall
    // together from 10 to 7.
    for (int i = 0; i < 3; ++i) miss();
    EXPECT_EQ(weekly().bulletsRemaining(), 7);
    EXPECT_EQ(record().weekly_boughtBullets(), 7);
    EXPECT_EQ(storedRecord()["weekly_boughtBullets"].asInt(), 7);  // saved as fired
    // Leaving for the menu and entering again refills the chapter: 20 base bullets + the 7 bought
    // ones still unfired = 27.
    LevelManager::sharedLevelManager().menu();
    LevelManager::sharedLevelManager().goChapter(kWeekly);
    EXPECT_EQ(weekly().bulletsRemaining(), 27);
    // The base 20 go first.
    GameLogic::startGame();
    // The bought count holds at 7 while 27 goes down to 7, and only the 21st shot lowers it, to 6.
    for (int i = 0; i < 20; ++i) miss();
    EXPECT_EQ(record().weekly_boughtBullets(), 7);
    miss();
    EXPECT_EQ(record().weekly_boughtBullets(), 6);
    weekly().setBulletsRemaining(-4);
    EXPECT_EQ(WeeklyBullets::remaining(weekly()), 0);
}

TEST_F(WeeklyMissionTest, ABadWeeklySettingIsLoggedAndPlaysTheRowOfZero) {
    struct Case {
        Value difficulty;
        const char* first;
    };
    // 1 and 2 are valid, 7 is out of range and "hard" is no number. Sets 0 and 2 both begin with
    // the street, so for 7 the class name cannot tell the rows apart, and the log has to show that
    // the value was refused.
    for (const Case& c : {Case{Value(1), "Level_WeeklyGraffitti"}, Case{Value(2), "Level_WeeklyStreet"},
                          Case{Value(7), "Level_WeeklyStreet"}, Case{Value("hard"), "Level_WeeklyStreet"}}) {
        // A new capture for each case, so that a message logged for one value is not counted for
        // the next.
        test::LogCapture log;
        Settings::shared().set("weekly.difficulty", c.difficulty);
        EXPECT_EQ(*LevelManager::levelClassNameFromIntAndChapter(1, kWeekly), c.first);
        // isInteger() is asked first, so asInt() is never called on the text value.
        EXPECT_EQ(log.contains("weekly.difficulty"), !c.difficulty.isInteger() || c.difficulty.asInt() > 2);
    }
    test::LogCapture log;
    Settings::shared().set("weekly.target", Value(-1));
    EXPECT_EQ(LevelManager::weeklyRewardTarget(), 0);
    EXPECT_TRUE(log.contains("weekly.target=-1"));
    // The map's choice outweighs the setting.
    LevelManager::setWeeklyRewardDif(1);
    // weekly.difficulty still holds "hard", which would play row 0 with the bank at mission 4.
    // Getting the stairs of set 1 shows that the setting was not used.
    EXPECT_EQ(*LevelManager::levelClassNameFromIntAndChapter(4, kWeekly), "Level_WeeklyStairs");
}

}  // namespace
}  // namespace qm
