// The Easter chapter's five missions, played on the recording backend.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "game/engine/Aim.h"
#include "game/engine/Egg.h"
#include "game/engine/Human.h"
#include "game/missions/events/Level_EasterEggs.h"
#include "game/missions/events/Level_EasterFake.h"
#include "game/missions/events/Level_EasterHunters.h"
#include "game/missions/events/Level_EasterRobbers.h"
#include "game/missions/events/Level_EasterXray.h"
#include "game/records/RecordsManager.h"
#include "support/StoryMissionTest.h"

namespace qm {
namespace {

constexpr int kEaster = 16;

// Runs real mission scripts frame by frame and reads back the result, comment and recorded
// drawing. The time limits its helpers take are absolute game time, not a span counted from the
// call.
class EasterMissionsTest : public test::StoryMissionTest {
protected:
    // Starts a mission under its own script class, so that a test can reach members such as
    // thief() or eggs(). Calling it again within one test starts afresh, which the table-driven
    // tests rely on.
    template <class Script>
    std::shared_ptr<Script> playMission(int mission) {
        auto level = play<Script>(kEaster, mission);
        setStars(1);
        return level;
    }
    // A result of 0 means undecided. In these tests 1 is a win, 8 a wrong target shot by the
    // player, 11 the protected one killed by an enemy, and 13 or 15 a target that got away.
    // Reaching the time limit is not reported, so the caller must check myResult afterwards.
    void playToResult(double seconds) {
        auto level = GameLogic::getLevel();
        while (level->myResult == 0 && GameLogic::getGameTime() < seconds) frames(1);
    }
    // The condition is tested before each frame, so one that already holds plays nothing. It also
    // ends quietly at the time limit; where that would mislead, assert the condition again
    // afterwards.
    template <class Pred>
    void playWhileNot(Pred done, double seconds) {
        while (!done() && GameLogic::getGameTime() < seconds) frames(1);
    }
    // Asks the script to judge now instead of waiting for it to do so itself, then reads the
    // verdict. A test may call it several times in one run: a false answer early on must not stop
    // a later true one.
    bool achieved(const std::shared_ptr<Level>& level) {
        level->checkAchievement();
        return level->hasAccomplishedAchievement();
    }
    static RecordsManager& record() { return RecordsManager::sharedRecordsManager(); }
    // Compares by identity, so it finds this very character and not another that looks the same.
    // The cast is needed because the draw list holds scene objects.
    bool drawn(const std::shared_ptr<Character>& c) const {
        const auto& list = GameLogic::getLevel()->drawList();
        return std::find(list.begin(), list.end(), std::static_pointer_cast<SceneObject>(c)) != list.end();
    }
    // Counts recorded strips whose texture name contains the given text anywhere. The record keeps
    // growing, so call clearCalls() just before the drawing that is to be counted.
    size_t stripsOf(const char* name) const {
        size_t n = 0;
        for (const auto& s : graphics->strips()) n += graphics->textureName(s.texture).find(name) != std::string::npos;
        return n;
    }
};

// ---- Easter Poser ------------------------------------------------------------------

TEST_F(EasterMissionsTest, FakeScaredRunsOffAndIsLost) {
    auto fake = playMission<Level_EasterFake>(1);
    ASSERT_TRUE(fake);
    playUntil(3.5);
    // The point (9, 9) is far from everybody: the shot hits nobody, and its being fired is what
    // frightens him.
    shootAt({9, 9});
    playToResult(20);
    EXPECT_EQ(fake->myResult, 13);
    EXPECT_EQ(*fake->comment(), "You let him escape!");
    EXPECT_LT(fake->timeOfResult(), 7.5);  // at 1.0 a second, not strolling
}

TEST_F(EasterMissionsTest, FakeShotBeforeTheWallsEarnsTheAchievement) {
    struct Case {
        float x;
        bool achieved;
    };
    // He walks towards larger x and is shot on the first frame at or past the given x. The limit
    // for the achievement lies between the two cases, and both are wins.
    for (const Case& c : {Case{-0.95f, true}, Case{-0.85f, false}}) {
        SCOPED_TRACE(c.x);
        auto fake = playMission<Level_EasterFake>(1);
        playWhileNot([&] { return fake->humanA()->pos().x >= c.x; }, 5);
        shoot(fake->humanA());
        EXPECT_EQ(fake->myResult, 1);
        EXPECT_EQ(achieved(fake), c.achieved);
        // The records are shared between the runs, so the achievement won in one case is taken
        // back before the next is judged.
        record().setAchievement_easterFake(false);
    }
}

// ---- Catch the Thieves -------------------------------------------------------------

TEST_F(EasterMissionsTest, RobbersOutOnTheLeftNeverEscapedOnTheRightOnlyAfterSevenSeconds) {
    auto robbers = playMission<Level_EasterRobbers>(2);
    ASSERT_TRUE(robbers);
    EXPECT_EQ(robbers->charactersList().size(), 17u);
    // The thieves come in from the left, so being out on that side early on is normal and must not
    // count as an escape.
    playUntil(1);
    EXPECT_TRUE(robbers->isOutOfBoundsLeft(robbers->criminalA()));
    EXPECT_FALSE(robbers->enemyEscaped());
    // Puts the first thief far past the right edge. It is called again after time has moved on, so
    // that the check at 7.0 does not depend on where the frames in between have taken him.
    auto outOnTheRight = [&] {
        robbers->criminalA()->setPos({5, Level_EasterRobbers::kBridgeY});
        robbers->criminalA()->updateTargetPos();
    };
    playUntil(6.9);
    outOnTheRight();
    EXPECT_TRUE(robbers->isOutOfBoundsRight(robbers->criminalA()));
    EXPECT_FALSE(robbers->enemyEscaped());
    playUntil(7.0);
    outOnTheRight();
    EXPECT_TRUE(robbers->enemyEscaped());
    playToResult(9);
    EXPECT_EQ(robbers->myResult, 15);
    EXPECT_GT(robbers->timeOfResult(), 7.0);
}

TEST_F(EasterMissionsTest, RobbersTheSecondThiefFirstEarnsTheAchievement) {
    auto robbers = playMission<Level_EasterRobbers>(2);
    playUntil(4.5);
    shoot(robbers->criminalB());
    // The frame between the two shots lets the script see the second thief dead while the first
    // still lives. That is the state killedSecondGuyFirst() reports.
    frames(1);
    EXPECT_TRUE(robbers->killedSecondGuyFirst());
    shoot(robbers->criminalA());
    EXPECT_EQ(robbers->myResult, 1);
    EXPECT_TRUE(achieved(robbers));
}

TEST_F(EasterMissionsTest, RobbersBothInOneShotDoNotEarnIt) {
    auto robbers = playMission<Level_EasterRobbers>(2);
    playUntil(4.5);
    // With both on one spot a single shot kills the pair. Neither died first, so it is a win
    // without the achievement.
    robbers->criminalA()->setPos(robbers->criminalB()->pos());
    robbers->criminalA()->updateTargetPos();
    shoot(robbers->criminalB());
    EXPECT_FALSE(robbers->criminalA()->isAlive());
    EXPECT_EQ(robbers->myResult, 1);
    EXPECT_FALSE(achieved(robbers));
    EXPECT_FALSE(robbers->killedSecondGuyFirst());
}

TEST_F(EasterMissionsTest, RobbersTheFirstThiefShotThenAStrollerLoses) {
    auto robbers = playMission<Level_EasterRobbers>(2);
    playUntil(4.5);
    shoot(robbers->criminalA());
    // One thief down does not shield the player: a passer-by shot before the second thief still
    // loses.
    shoot(robbers->bystanders()[0]);
    EXPECT_EQ(robbers->myResult, 8);
}

// ---- X-ray -----------------------------------------------------------------------

TEST_F(EasterMissionsTest, XrayTheThiefIsImmuneInsideTheScannerAndKillableOneStepOut) {
    auto xray = playMission<Level_EasterXray>(3);
    ASSERT_TRUE(xray);
    playUntil(0.5);
    EXPECT_TRUE(xray->isOutOfBounds(xray->thief()));
    // The thief was out of bounds at the start, and the mission is still undecided at 3.9, so
    // waiting outside the scene is not taken for leaving it.
    playUntil(3.9);
    EXPECT_EQ(xray->myResult, 0);
    playWhileNot([&] { return Level_EasterXray::insideScanner(xray->thief()->pos().x); }, 12);
    // One more frame, so that the style matches the position: the loop stops as soon as he is
    // inside, and the style is compared with where each traveller stands now.
    frames(1);
    EXPECT_EQ(xray->thief()->style(), Level_EasterXray::kStyleEgg);
    // The others change with the scanner as well, each by his own position: x-ray look inside,
    // suitcase outside. The thief alone shows the egg there.
    for (const auto& t : xray->travellers())
        if (t != xray->thief()) {
            EXPECT_EQ(t->style(), Level_EasterXray::insideScanner(t->pos().x) ? Level_EasterXray::kStyleXray
                                                                              : Level_EasterXray::kStyleSuitcase);
        }
    // Inside the scanner the shot does no harm and counts as a miss, so the mission stays open and
    // nobody may start to flee.
    shoot(xray->thief());
    EXPECT_TRUE(xray->thief()->isAlive());
    EXPECT_EQ(xray->myResult, 0);
    // A miss while all live makes nobody react.
    for (const auto& t : xray->travellers()) EXPECT_FALSE(t->didReact());
    // He walks on to the east, and at 0.45 he is out of the scanner. The same shot that failed a
    // moment ago now kills and wins.
    playWhileNot([&] { return xray->thief()->pos().x >= 0.45f; }, 15);
    frames(1);
    EXPECT_EQ(xray->thief()->style(), Level_EasterXray::kStyleSuitcase);
    shoot(xray->thief());
    EXPECT_FALSE(xray->thief()->isAlive());
    EXPECT_EQ(xray->myResult, 1);
    // The flight is seen one frame after the death, so the reactions are read only after that
    // frame.
    frames(1);
    // After the first death everybody runs back west.
    for (const auto& t : xray->travellers())
        if (t->isAlive()) { EXPECT_TRUE(t->didReact()); }
}

TEST_F(EasterMissionsTest, XrayLeftAloneTheThiefLeavesAtFifteenSeconds) {
    auto xray = playMission<Level_EasterXray>(3);
    playToResult(30);
    EXPECT_EQ(xray->myResult, 13);
    EXPECT_EQ(*xray->comment(), "Wait next Easter...");
    // Accepts an end between 15.0 and 15.8 seconds, never before the fifteenth.
    EXPECT_NEAR(xray->timeOfResult(), 15.4, 0.4);
}

TEST_F(EasterMissionsTest, XrayTwoInnocentsEarnItAnInnocentAndTheThiefDoNot) {
    {
        auto xray = playMission<Level_EasterXray>(3);
        playUntil(2);
        shoot(xray->travellers()[0]);
        EXPECT_EQ(xray->myResult, 8);
        EXPECT_FALSE(achieved(xray));
        // Play goes on for a while after the loss, and the second innocent can still be shot. The
        // achievement needs two of them, and the result 8 does not stand in its way.
        frames(30);
        shoot(xray->travellers()[1]);
        EXPECT_FALSE(xray->travellers()[1]->isAlive());
        EXPECT_TRUE(achieved(xray));
    }
    record().setAchievement_easterXray(false);
    {
        auto xray = playMission<Level_EasterXray>(3);
        playUntil(2);
        shoot(xray->travellers()[0]);
        // The thief as the second victim neither turns the loss into a win nor counts as an
        // innocent.
        shoot(xray->thief());
        EXPECT_FALSE(xray->thief()->isAlive());
        EXPECT_EQ(xray->myResult, 8);
        EXPECT_FALSE(achieved(xray));
    }
}

// ---- Easter Eggs -------------------------------------------------------------------

TEST_F(EasterMissionsTest, EggsAPlainAndARadioactiveEggInOneShotIsAWrongEgg) {
    auto eggs = playMission<Level_EasterEggs>(4);
    ASSERT_TRUE(eggs);
    playUntil(1);
    // The order of the eggs is fixed: index 0 is a plain egg and index 1 the first radioactive
    // one. The other egg tests depend on these places too.
    const auto plain = eggs->eggs()[0], hot = eggs->eggs()[1];
    plain->setPos(hot->pos());
    plain->updateTargetPos();
    shoot(hot);
    EXPECT_FALSE(plain->isAlive());
    EXPECT_FALSE(hot->isAlive());
    EXPECT_EQ(eggs->myResult, 8);
    EXPECT_EQ(*eggs->comment(), "Wrong egg!");
}

TEST_F(EasterMissionsTest, EggsARadioactiveEggFallenOutOfThePictureAfterThreeSeconds) {
    auto eggs = playMission<Level_EasterEggs>(4);
    const auto hot = eggs->eggs()[1];
    playUntil(2.8);
    // Each turn pushes the egg below the picture and plays a frame that ends no later than 3.0,
    // and the mission must stay open. The height is set anew each time, so the egg's own movement
    // cannot carry it back into view unnoticed.
    while (GameLogic::getGameTime() + kFrame <= 3.0) {
        hot->setPos({hot->pos().x, -1.6f});
        frames(1);
        ASSERT_EQ(eggs->myResult, 0);
    }
    hot->setPos({hot->pos().x, -1.6f});
    // The first of these frames is already past 3.0; the second leaves room for rounding in the
    // summed frame times.
    frames(2);
    EXPECT_EQ(eggs->myResult, 13);
    EXPECT_EQ(*eggs->comment(), "You missed an egg!");
}

TEST_F(EasterMissionsTest, EggsLeftAloneTheFirstRadioactiveEggFallsOut) {
    auto eggs = playMission<Level_EasterEggs>(4);
    playToResult(30);
    EXPECT_EQ(eggs->myResult, 13);
    EXPECT_GT(eggs->timeOfResult(), 4.675);
}

TEST_F(EasterMissionsTest, EggsShotFallingEarnTheAchievementAlsoOnALostRun) {
    struct Case {
        bool falling, wrongEggFirst;
    };
    for (const Case& c : {Case{false, false}, Case{true, false}, Case{true, true}}) {
        SCOPED_TRACE(testing::Message() << "falling " << c.falling << " wrong egg first " << c.wrongEggFirst);
        // Cleared before each case, not after, so a flag left over from elsewhere cannot pass for
        // one earned here.
        record().setAchievement_easterEggs(false);
        auto eggs = playMission<Level_EasterEggs>(4);
        const auto hot = eggs->eggs()[1];
        if (c.wrongEggFirst) {
            // Within the 1.5 s before the result screen.
            playUntil(4.5);
            shoot(eggs->eggs()[2]);
            ASSERT_EQ(eggs->myResult, 8);
        }
        playUntil(c.falling ? 4.8 : 3.0);
        // Makes sure of the setting before the shot: at 3.0 the egg still rides its belt, at 4.8
        // it is falling. If the timing of the belts changes, the test stops here and not at a
        // puzzling achievement check.
        ASSERT_EQ(hot->curBehavior()->dir() == Behavior::South, c.falling);
        shoot(hot);
        EXPECT_FALSE(hot->isAlive());
        EXPECT_EQ(achieved(eggs), c.falling);
    }
}

TEST_F(EasterMissionsTest, EggsTwoInOneFrameFlashOnceAtTheLaterAndBothVanish) {
    auto eggs = playMission<Level_EasterEggs>(4);
    playUntil(1);
    const auto a = eggs->eggs()[0], b = eggs->eggs()[1];
    // No frame runs between the shots, so both eggs die at the same game time and the flash has to
    // settle on one place, that of the second.
    shoot(a);
    shoot(b);
    graphics->clearCalls();
    eggs->drawBackGround();
    EXPECT_FALSE(drawn(a));
    EXPECT_FALSE(drawn(b));
    EXPECT_EQ(eggs->posShotEgg().x, b->pos().x);
    // The flash starts from nothing; a few frames on, one flash is drawn, a wrong egg's too.
    frames(6);
    graphics->clearCalls();
    eggs->drawBackGround();
    EXPECT_EQ(stripsOf("glow"), 1u);
    // Long enough for the flash to run out; after that nothing of it may be drawn.
    frames(30);
    graphics->clearCalls();
    eggs->drawBackGround();
    EXPECT_EQ(stripsOf("glow"), 0u);
}

TEST_F(EasterMissionsTest, EggsTheBeltsAndTheTallerFrame) {
    auto eggs = playMission<Level_EasterEggs>(4);
    playUntil(0.1);
    graphics->clearCalls();
    eggs->drawMasks();
    EXPECT_EQ(stripsOf("fabrica_esteira"), 3u);
    graphics->clearCalls();
    eggs->drawWindowFrame();
    const auto strips = graphics->strips();
    ASSERT_EQ(strips.size(), 2u);
    // Takes the y of all four corners, so the order in which the strip lists them does not matter.
    auto height = [](const GraphicsCall& s) {
        const auto [lo, hi] = std::minmax({s.xy[1], s.xy[3], s.xy[5], s.xy[7]});
        return hi - lo;
    };
    // The first strip is a tenth taller than the second, 1.595 / 1.45 = 1.1. Comparing the ratio
    // keeps the screen's scale out of the check.
    EXPECT_NEAR(height(strips[0]) / height(strips[1]), 1.595 / 1.45, 1e-3);
}

// ---- Bunny Hunters -----------------------------------------------------------------

TEST_F(EasterMissionsTest, HuntersBothShotBeforeTheyRunEarnIt) {
    auto hunters = playMission<Level_EasterHunters>(5);
    ASSERT_TRUE(hunters);
    playUntil(1);
    shoot(hunters->hunterA());
    shoot(hunters->hunterB());
    EXPECT_EQ(hunters->myResult, 1);
    EXPECT_EQ(*hunters->comment(), "Safe and sound... Happy Easter!!");
    EXPECT_TRUE(achieved(hunters));
}

TEST_F(EasterMissionsTest, HuntersOnceOutOfHidingTheAchievementIsSpoilt) {
    auto hunters = playMission<Level_EasterHunters>(5);
    playWhileNot([&] { return hunters->hunterAstartedRunning(); }, 12);
    ASSERT_TRUE(hunters->hunterAstartedRunning());
    // Only the first hunter has left his tree, yet that alone spoils the achievement. Both are
    // then shot and the mission is still won.
    EXPECT_FALSE(hunters->hunterBstartedRunning());
    shoot(hunters->hunterA());
    shoot(hunters->hunterB());
    EXPECT_EQ(hunters->myResult, 1);
    EXPECT_FALSE(achieved(hunters));
}

TEST_F(EasterMissionsTest, HuntersTheHiddenHunterShotCountsAndTheBunnyFalls) {
    auto hunters = playMission<Level_EasterHunters>(5);
    hunters->bunny()->setInvunerable(true);  // so that they go on running out and back
    // Hidden as he runs back behind the tree after his first run out.
    playWhileNot([&] { return hunters->hunterBstartedRunning() && hunters->hunterB()->invisible(); }, 40);
    ASSERT_TRUE(hunters->hunterB()->invisible());
    // Being invisible does not protect him: the hit kills, and it counts towards the win once the
    // other hunter falls too.
    shoot(hunters->hunterB());
    EXPECT_FALSE(hunters->hunterB()->isAlive());
    shoot(hunters->hunterA());
    EXPECT_EQ(hunters->myResult, 1);
}

TEST_F(EasterMissionsTest, HuntersTheBunnyShotByTheHunterOrThePlayer) {
    {
        auto hunters = playMission<Level_EasterHunters>(5);
        playToResult(20);
        EXPECT_EQ(hunters->myResult, 11);
        EXPECT_EQ(*hunters->comment(), "Easter Bunny was killed!");
        // The hunter fires at the bunny between 8.6 and 9.6 seconds if nobody stops him. The
        // result tells the two deaths apart: 11 by the hunter, 8 by the player.
        EXPECT_NEAR(hunters->timeOfResult(), 9.1, 0.5);
    }
    {
        auto hunters = playMission<Level_EasterHunters>(5);
        playUntil(2);
        shoot(hunters->bunny());
        EXPECT_EQ(hunters->myResult, 8);
        EXPECT_EQ(*hunters->comment(), "You killed Easter Bunny!");
    }
}

// ---- the scopes and first plays ------------------------------------------------------

TEST_F(EasterMissionsTest, XrayAndHuntersLendTheSilencedScope) {
    struct Case {
        int32_t weapon, scope;
    };
    // Weapon on the left, scope expected on the right. Five weapons, 4, 5, 6, 9 and 10, keep their
    // own scope; the others in the table are lent scope 3.
    const Case cases[] = {{0, 3}, {1, 3}, {2, 3}, {3, 3}, {7, 3}, {8, 3}, {11, 3}, {12, 3}, {13, 3},
                          {14, 3}, {15, 3}, {4, 4}, {5, 5}, {6, 6}, {9, 9}, {10, 10}};
    for (int mission : {3, 5}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << "mission " << mission << " weapon " << c.weapon);
            // The weapon has to be recorded before load(), since the aim being checked is the one
            // that loading the mission sets up.
            record().setAim(c.weapon);
            load(kEaster, mission);
            auto aim = GameLogic::getAim();
            ASSERT_TRUE(aim);
            EXPECT_EQ(aim->aimType(), c.scope);
            // The hunters' park silences every scope; the lent one is silent anyway.
            if (mission == 5 || c.scope == 3) { EXPECT_TRUE(aim->isSilenced()); }
        }
    }
}

TEST_F(EasterMissionsTest, RobbersKeepTheScopeAsItIs) {
    for (int32_t weapon : {0, 1, 3, 4}) {
        record().setAim(weapon);
        load(kEaster, 2);
        EXPECT_EQ(GameLogic::getAim()->aimType(), weapon);
    }
    // Even the plainest check differs from the two missions above: weapon 0 keeps scope 0 here and
    // stays loud.
    record().setAim(0);
    load(kEaster, 2);
    EXPECT_FALSE(GameLogic::getAim()->isSilenced());
}

TEST_F(EasterMissionsTest, FirstPlayEventsAtTheStartOnly) {
    // In mission order, so mission m uses words[m - 1], both for the event and for the script's
    // class name.
    const char* words[] = {"EasterFake", "EasterRobbers", "EasterXray", "EasterEggs", "EasterHunters"};
    for (int m = 1; m <= 5; ++m) {
        // Emptied before each load, so the count covers this mission alone and must be exactly
        // one.
        events.clear();
        load(kEaster, m);
        EXPECT_EQ(std::count(events.begin(), events.end(), std::string("Jogou 1a vez fase ") + words[m - 1]), 1)
            << m;
        EXPECT_EQ(GameLogic::getLevel()->className(), std::string("Level_") + words[m - 1]);
    }
}

}  // namespace
}  // namespace qm
