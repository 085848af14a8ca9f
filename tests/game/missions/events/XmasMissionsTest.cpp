// The Christmas chapter's five missions, played on the recording backend.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "game/behaviors/Behavior_Running_Desperate.h"
#include "game/config/ABTestManagerSniper.h"
#include "game/engine/Aim.h"
#include "game/engine/Human.h"
#include "game/engine/Light.h"
#include "game/missions/events/Level_XmasBells.h"
#include "game/missions/events/Level_XmasChimney.h"
#include "game/missions/events/Level_XmasLapland.h"
#include "game/missions/events/Level_XmasLights.h"
#include "game/missions/events/Level_XmasSleigh.h"
#include "game/records/RecordsManager.h"
#include "support/StoryMissionTest.h"

namespace qm {
namespace {

// Chapter number handed to play and load; within it missions 1 to 5 are the lights, Lapland, the
// bells, the sleigh and the chimney.
constexpr int kChristmas = 15;

class XmasMissionsTest : public test::StoryMissionTest {
protected:
    // The test group sits in a shared manager that outlives the fixture, so a test that picked an
    // easier group would pass it on to the next one. It goes back to 0 here even when an ASSERT
    // has cut the test body short.
    void TearDown() override {
        easierGroup(0);
        StoryMissionTest::TearDown();
    }
    template <class Script>
    std::shared_ptr<Script> playMission(int mission) {
        auto level = play<Script>(kChristmas, mission);
        setStars(1);
        return level;
    }
    static void easierGroup(int group) {
        ABTestManagerSniper::sharedABTestManager().setTestForTestKey("kABTest_easierLevels", group);
    }
    // Plays on until a result stands or `seconds` of game time have passed.
    void playToResult(double seconds) {
        // The limit is compared with the game clock itself, not counted from this call:
        // playToResult(12) after a stop at 8.5 s plays about 3.5 s more at most. At the limit it
        // returns with myResult still 0, so the caller has to check the result.
        auto level = GameLogic::getLevel();
        while (level->myResult == 0 && GameLogic::getGameTime() < seconds) frames(1);
    }
    // The condition is tested before each frame, so one that already holds plays nothing. Running
    // out of time gives no signal; a caller that depends on the condition has to assert it again.
    template <class Pred>
    void playWhileNot(Pred done, double seconds) {
        while (!done() && GameLogic::getGameTime() < seconds) frames(1);
    }
    size_t soundsNamed(const std::string& name) const {
        size_t n = 0;
        // The slash and the dot pin the whole file name and leave the extension open: "bell" is
        // found in a path ending in /bell.wav but not in /doorbell.wav or /bells.wav. The bool
        // adds 0 or 1 for each recorded effect, so repeats are counted.
        for (const auto& e : audio->effects()) n += e.path.find("/" + name + ".") != std::string::npos;
        return n;
    }
    void missAll() { shootAt({9, 9}); }
    static RecordsManager& record() { return RecordsManager::sharedRecordsManager(); }
    // checkAchievement runs first so that the flag reflects the level as it stands now. A false
    // answer is not final: the gift thief test asks before and after the shot and gets false, then
    // true.
    bool achieved(const std::shared_ptr<Level>& level) {
        level->checkAchievement();
        return level->hasAccomplishedAchievement();
    }
};

// ---- Twinkle lights --------------------------------------------------------------

TEST_F(XmasMissionsTest, LightsOneCriminalDeadBeforeThePostLeavesTheLightsOnAndTheSurvivorWalksOff) {
    record().setAim(3);  // silenced: the other one walks on
    auto lights = playMission<Level_XmasLights>(1);
    ASSERT_TRUE(lights);
    playUntil(3);
    // The survivor must not react to the shot but keep to his walk; the test needs him to leave by
    // himself, without the pair having met at the post.
    lights->humanB()->setBlockReaction(true);
    shoot(lights->humanA());
    EXPECT_EQ(lights->myResult, 0);
    playToResult(40);
    EXPECT_TRUE(lights->lightsAreOn());
    EXPECT_FALSE(lights->justStopped());
    EXPECT_EQ(lights->myResult, 13);
    EXPECT_EQ(soundsNamed("lights_off"), 0u);
}

TEST_F(XmasMissionsTest, LightsBothAtThePostThenOneShotStillGoDark) {
    auto lights = playMission<Level_XmasLights>(1);
    playWhileNot([&] { return lights->justStopped(); }, 12);
    ASSERT_TRUE(lights->justStopped());
    EXPECT_NEAR(lights->timeJustStopped(), 8.5, 0.2);
    shoot(lights->humanA());
    playToResult(12);
    EXPECT_FALSE(lights->lightsAreOn());
    EXPECT_EQ(lights->myResult, 14);
    EXPECT_EQ(*lights->comment(), "The city is in the dark!");
    // The delay runs from the stop, not from the shot: 8.5 + 0.7 puts the blackout near 9.2 s,
    // inside the 12 s limit. One criminal left at the post is enough to finish it.
    EXPECT_NEAR(lights->timeOfResult(), lights->timeJustStopped() + 0.7, 0.03);
    EXPECT_EQ(soundsNamed("lights_off"), 1u);
}

TEST_F(XmasMissionsTest, LightsBothShotAtThePostWinsBehindNoTree) {
    auto lights = playMission<Level_XmasLights>(1);
    playWhileNot([&] { return lights->justStopped(); }, 12);
    shoot(lights->humanA());
    shoot(lights->humanB());
    EXPECT_EQ(lights->myResult, 1);
    frames(60);
    EXPECT_TRUE(lights->lightsAreOn());
    // At the post (x 1.09 and 1.16) neither stands behind a tree.
    EXPECT_FALSE(achieved(lights));
}

TEST_F(XmasMissionsTest, LightsAPasserByShotBeforeTheBlackoutKeepsItsResult) {
    record().setAim(3);
    auto lights = playMission<Level_XmasLights>(1);
    playWhileNot([&] { return lights->justStopped(); }, 12);
    // Both criminals stay at the post despite the shot, so the blackout goes ahead. Its own result
    // is 14, and the test shows that it does not replace the 8 already standing.
    lights->humanA()->setBlockReaction(true);
    lights->humanB()->setBlockReaction(true);
    shoot(lights->humanE());
    EXPECT_EQ(lights->myResult, 8);
    frames(60);
    EXPECT_FALSE(lights->lightsAreOn());
    EXPECT_EQ(soundsNamed("lights_off"), 1u);
    EXPECT_EQ(lights->myResult, 8);
}

TEST_F(XmasMissionsTest, LightsEasierGroupsPlayTheTwoCriminalsAlone) {
    for (int group : {0, 1, 2, 3, 4}) {
        SCOPED_TRACE(group);
        easierGroup(group);
        auto lights = playMission<Level_XmasLights>(1);
        // Groups 2 and 3 are the easier ones. They leave two people out of the character and draw
        // lists, yet humanD still exists as an object, and they cut the speed of the criminal's
        // reaction run to 0.75 * 0.9 = 0.675.
        const bool easier = group == 2 || group == 3;
        EXPECT_EQ(lights->charactersList().size(), easier ? 2u : 4u);
        EXPECT_EQ(lights->drawList().size(), easier ? 2u : 4u);
        EXPECT_EQ(lights->killList().size(), 2u);
        ASSERT_TRUE(lights->humanD());
        ASSERT_TRUE(lights->humanA()->reactionBehaviorList());
        auto run = std::dynamic_pointer_cast<Behavior_Running_Desperate>(
            lights->humanA()->reactionBehaviorList()->front());
        ASSERT_TRUE(run);
        EXPECT_NEAR(run->speed(), easier ? 0.75 * 0.9 : 0.75, 1e-5);
    }
}

TEST_F(XmasMissionsTest, LightsAndLaplandHidingPlaces) {
    struct Case {
        float x;
        bool tree, snowman;
    };
    // Each x is checked against both functions, so the table also shows that these tree and
    // snowman spots do not overlap. 0.74 and 0.75 pin the right edge of a tree, which leaves the
    // post at 1.09 and 1.16 in the open.
    for (const Case& c : {Case{-1.21f, false, false}, Case{-1.0f, true, false}, Case{-0.69f, false, false},
                          Case{-0.3f, false, true}, Case{-0.46f, false, false}, Case{0.2f, false, true},
                          Case{0.31f, true, false}, Case{0.74f, true, false}, Case{0.75f, false, false}}) {
        SCOPED_TRACE(c.x);
        EXPECT_EQ(Level_XmasLights::isBehindTree(c.x), c.tree);
        EXPECT_EQ(Level_XmasLapland::isBehindSnowman(c.x), c.snowman);
    }
}

TEST_F(XmasMissionsTest, LightsInTheDarkDrawTheDarkStreetAndBlackTrees) {
    auto lights = playMission<Level_XmasLights>(1);
    auto drawn = [&](const char* name) {
        std::vector<GraphicsCall> strips;
        for (const auto& s : graphics->strips())
            if (graphics->textureName(s.texture).find(name) != std::string::npos) strips.push_back(s);
        return strips;
    };
    playUntil(0.5);  // the middle of the stars' period
    graphics->clearCalls();
    lights->drawBackGround();
    lights->drawMasks();
    ASSERT_EQ(drawn("xmasLights_stars").size(), 1u);
    EXPECT_NEAR(drawn("xmasLights_stars")[0].color.a, 1.0f, 0.05f);
    EXPECT_EQ(drawn("xmasLights_lightYellow").size(), 1u);
    EXPECT_TRUE(drawn("xmasLights_bgDark").empty());
    // Drawing the stars and lights must leave full alpha and the premultiplied blend behind, or
    // whatever is drawn next would inherit their settings.
    EXPECT_EQ(graphics->color().a, 1.0f);
    EXPECT_EQ(graphics->blend(), BlendMode::Premultiplied);

    playToResult(12);
    ASSERT_FALSE(lights->lightsAreOn());
    graphics->clearCalls();
    lights->drawBackGround();
    lights->drawMasks();
    EXPECT_EQ(drawn("xmasLights_bgDark").size(), 1u);
    EXPECT_TRUE(drawn("xmasLights_stars").empty());
    EXPECT_TRUE(drawn("xmasLights_lightTree").empty());
    ASSERT_EQ(drawn("xmasLights_trees").size(), 1u);
    // A tint of 0 blackens the texture, and the red channel stands for it here; the next check
    // makes sure the tint is back at 1 for later drawing.
    EXPECT_EQ(drawn("xmasLights_trees")[0].color.r, 0.0f);
    EXPECT_EQ(graphics->color().r, 1.0f);
}

// ---- Lapland -----------------------------------------------------------------------

TEST_F(XmasMissionsTest, LaplandAtTheDoorOnlyAfterThreeSecondsAndTheSoundOnce) {
    auto lapland = playMission<Level_XmasLapland>(2);
    ASSERT_TRUE(lapland);
    playUntil(2.9);
    lapland->humanA()->setPos({-1.0f, -0.45f});  // at the door already
    // He keeps walking, so he is put back at the door after each frame. Adding kFrame to the clock
    // stops the loop before the frame that would pass 3.0 s; the two frames after it cross the
    // mark and bring the loss.
    while (GameLogic::getGameTime() + kFrame <= 3.0) {
        frames(1);
        lapland->humanA()->setPos({-1.0f, -0.45f});
        ASSERT_EQ(lapland->myResult, 0);
    }
    frames(2);
    EXPECT_EQ(lapland->myResult, 13);
    EXPECT_EQ(*lapland->comment(), "You let him invade the house!");
    frames(30);
    EXPECT_EQ(soundsNamed("grinch"), 1u);
}

TEST_F(XmasMissionsTest, LaplandLeftAloneHeReachesTheDoorAtThirteenSeconds) {
    auto lapland = playMission<Level_XmasLapland>(2);
    playToResult(30);
    EXPECT_EQ(lapland->myResult, 13);
    EXPECT_NEAR(lapland->timeOfResult(), 13.1, 0.4);
    EXPECT_EQ(soundsNamed("grinch"), 1u);
}

TEST_F(XmasMissionsTest, LaplandKilledBehindASnowmanEarnsTheAchievement) {
    auto lapland = playMission<Level_XmasLapland>(2);
    playUntil(7.5);  // standing at x 0.243
    ASSERT_TRUE(Level_XmasLapland::isBehindSnowman(lapland->humanA()->pos().x)) << lapland->humanA()->pos().x;
    shoot(lapland->humanA());
    EXPECT_EQ(lapland->myResult, 1);
    EXPECT_TRUE(achieved(lapland));
    EXPECT_TRUE(record().achievement_xmasLapland());
}

TEST_F(XmasMissionsTest, LaplandKilledInTheOpenWinsWithoutIt) {
    auto lapland = playMission<Level_XmasLapland>(2);
    playUntil(1.5);
    shoot(lapland->humanA());
    EXPECT_EQ(lapland->myResult, 1);
    EXPECT_FALSE(achieved(lapland));
}

// ---- Jingle bells ----------------------------------------------------------------

class XmasBellsTest : public XmasMissionsTest {
protected:
    std::shared_ptr<Level_XmasBells> bells;
    void SetUp() override {
        XmasMissionsTest::SetUp();
        bells = playMission<Level_XmasBells>(3);
        // A fatal failure in SetUp makes gtest skip the test body, so the tests can use bells
        // without checking it.
        ASSERT_TRUE(bells);
    }
    void ring(int i) {
        // The frame after the shot lets the level answer the hit. The answer can be a new guard
        // object, so bells->guard() has to be read again after a ring.
        shoot(bells->bells()[i]);
        frames(1);
    }
};

TEST_F(XmasBellsTest, ABellInFrontOfTheGuardIsSpent) {
    playUntil(1);
    const auto guard = bells->guard();
    ring(0);  // left of him, where he looks
    EXPECT_EQ(bells->guard(), guard);
    EXPECT_FALSE(bells->bells()[0]->isAlive());
    EXPECT_GT(bells->justShotSinos()[0], 0.9f);
    EXPECT_EQ(bells->myResult, 0);  // a bell is no person
    EXPECT_EQ(soundsNamed("bell"), 1u);
}

TEST_F(XmasBellsTest, ABellBehindHimWhileHeWalksTurnsHimWhereHeIs) {
    playUntil(1);
    const auto first = bells->guard();
    ring(1);
    const auto second = bells->guard();
    ASSERT_NE(second, first);
    // The turn swaps in a new object for the old guard. Left in either list, the old one would
    // remain in the scene as a second person.
    EXPECT_EQ(std::count(bells->charactersList().begin(), bells->charactersList().end(), first), 0);
    EXPECT_EQ(std::count(bells->drawList().begin(), bells->drawList().end(), first), 0);
    EXPECT_EQ(second->curBehavior()->dir(), Behavior::East);
    playUntil(3);
    const float x = second->pos().x;
    ASSERT_GT(x, -0.6f);
    ring(0);
    const auto third = bells->guard();
    ASSERT_NE(third, second);
    EXPECT_NEAR(third->pos().x, x, 0.01f);
    EXPECT_EQ(third->curBehavior()->dir(), Behavior::West);
}

TEST_F(XmasBellsTest, ABellAfterTheGuardsDeathLeavesHimWhereHeFell) {
    playUntil(1);
    const auto guard = bells->guard();
    shoot(guard);
    EXPECT_EQ(bells->myResult, 8);
    EXPECT_EQ(*bells->comment(), "Don't kill anyone!");
    ring(1);
    // A bell behind a living guard would replace him; a dead one has to remain the same object,
    // listed once, or his body would be gone or doubled.
    EXPECT_EQ(bells->guard(), guard);
    EXPECT_FALSE(guard->isAlive());
    EXPECT_EQ(std::count(bells->charactersList().begin(), bells->charactersList().end(), guard), 1);
}

TEST_F(XmasBellsTest, TheThiefShotBeforeATheftLoses) {
    playUntil(2);
    shoot(bells->criminal());
    EXPECT_EQ(bells->myResult, 8);
    EXPECT_FALSE(achieved(bells));
}

TEST_F(XmasBellsTest, TheThiefShotWithTheGiftsEarnsTheAchievementAndKeepsTheLoss) {
    playToResult(10);
    ASSERT_EQ(bells->myResult, 14);
    EXPECT_NEAR(bells->timeOfResult(), 7.7, 0.1);
    EXPECT_EQ(*bells->comment(), "Gifts stolen!");
    EXPECT_FALSE(achieved(bells));
    frames(6);
    shoot(bells->criminal());
    EXPECT_FALSE(bells->criminal()->isAlive());
    // The late kill does not lift the loss, yet it pays: the same check that said no at the moment
    // of the theft says yes once the thief is down.
    EXPECT_EQ(bells->myResult, 14);
    EXPECT_TRUE(achieved(bells));
}

TEST_F(XmasBellsTest, ThreeBellsInTurnWatchEachPassAndWin) {
    // The thief passes the gifts at about 7.7, 18.7 and 31 s.
    const struct {
        double at;
        int bell;
    } rings[] = {{4, 1}, {15, 0}, {27, 2}};
    // Each ring comes about 4 s before a pass: 4 before 7.7, 15 before 18.7, 27 before 31. The
    // assert ahead of it stops the test at the first theft instead of letting it show up later as
    // a missing win.
    for (const auto& r : rings) {
        playUntil(r.at);
        ASSERT_EQ(bells->myResult, 0) << r.at;
        ring(r.bell);
    }
    playToResult(45);
    EXPECT_EQ(bells->myResult, 1);
    EXPECT_GT(bells->timeOfResult(), 31);
}

TEST_F(XmasBellsTest, EasierGroupsThiefPassesOnceEarly) {
    easierGroup(2);
    bells = playMission<Level_XmasBells>(3);
    EXPECT_EQ(*bells->tipForGameResult(14), "Shoot the bell to alert the guard.");
    playToResult(10);
    EXPECT_EQ(bells->myResult, 14);
    EXPECT_NEAR(bells->timeOfResult(), 4.8, 0.1);
    easierGroup(0);
    // The same level object now gives the other tip, so the group is read when the tip is asked
    // for, not kept from loading.
    EXPECT_EQ(*bells->tipForGameResult(14), "Shoot the bells in the right order to alert him.");
}

// ---- Santa's sleigh --------------------------------------------------------------

TEST_F(XmasMissionsTest, SleighTheImpostorKilledWalkingWins) {
    auto sleigh = playMission<Level_XmasSleigh>(4);
    ASSERT_TRUE(sleigh);
    playUntil(4);
    shoot(sleigh->humanA());
    EXPECT_EQ(sleigh->myResult, 1);
    EXPECT_FALSE(achieved(sleigh));
    EXPECT_EQ(sleigh->DT(), 3.0);
}

TEST_F(XmasMissionsTest, SleighTakesOffWithHimAndHeCanStillBeShot) {
    auto sleigh = playMission<Level_XmasSleigh>(4);
    EXPECT_FALSE(GameLogic::getAim()->isSilenced());  // the plain rifle cannot be silenced
    playToResult(10);
    ASSERT_TRUE(sleigh->sleighIsFlying());
    EXPECT_EQ(sleigh->myResult, 13);
    EXPECT_EQ(*sleigh->comment(), "Who will deliver the gifts?");
    EXPECT_NEAR(sleigh->timeDeparted(), 7.7, 0.05);
    EXPECT_TRUE(GameLogic::getAim()->isSilenced());
    EXPECT_EQ(sleigh->DT(), 5.0);
    EXPECT_EQ(soundsNamed("grinch"), 1u);
    const double t0 = sleigh->timeDeparted();
    // The sleigh waits out the take-off, then flies at (0.8, 0.2) a second.
    for (double dt : {0.0, 0.3, 0.68}) {
        EXPECT_FLOAT_EQ(sleigh->sleighPositionAt(t0 + dt).x, 1.0f);
        EXPECT_FLOAT_EQ(sleigh->sleighPositionAt(t0 + dt).y, -0.51f);
    }
    // One second of flight adds (0.8, 0.2) to the resting place (1.0, -0.51), which gives (1.8,
    // -0.31). The times up to 0.68 above still give the resting place because flight is counted
    // from the end of the take-off.
    EXPECT_NEAR(sleigh->sleighPositionAt(t0 + Level_XmasSleigh::kTakeOffSeconds + 1).x, 1.8f, 1e-4);
    EXPECT_NEAR(sleigh->sleighPositionAt(t0 + Level_XmasSleigh::kTakeOffSeconds + 1).y, -0.31f, 1e-4);
    playUntil(t0 + 1.2);
    ASSERT_TRUE(sleigh->humanA()->isAlive());
    shoot(sleigh->humanA());
    EXPECT_FALSE(sleigh->humanA()->isAlive());
    EXPECT_EQ(sleigh->myResult, 13);
    EXPECT_TRUE(achieved(sleigh));
}

TEST_F(XmasMissionsTest, SleighOutOfThePictureIsNoEscapeInTheFirstFiveSeconds) {
    auto sleigh = playMission<Level_XmasSleigh>(4);
    playUntil(1);
    // He comes in from outside the picture, so being out of bounds at 1 s must not count as an
    // escape; otherwise the mission would be lost before he is seen.
    EXPECT_TRUE(sleigh->isOutOfBounds(sleigh->humanA()));
    EXPECT_FALSE(sleigh->enemyEscaped());
    playUntil(5.5);
    missAll();  // frightened, he runs off east past the sleigh
    playToResult(15);
    EXPECT_EQ(sleigh->myResult, 15);
    EXPECT_FALSE(sleigh->sleighIsFlying());
    EXPECT_EQ(sleigh->nShots(), 1);
}

TEST_F(XmasMissionsTest, SleighSheetsFramesWrapOnTheirGrid) {
    using S = Level_XmasSleigh;
    // Cells are 250 wide and 251 apart on a 1024 sheet, four to a row, so a gap of one separates
    // them. Frame 5 lands in column 1, row 1 (5 % 4 and 5 / 4), and frame 16 starts again at 0.
    const float step = 251.0f / 1024, cell = 250.0f / 1024;
    const FrameRecord five = S::sheetFrame(5);
    EXPECT_FLOAT_EQ(five[0], step);
    EXPECT_FLOAT_EQ(five[1], step);
    EXPECT_FLOAT_EQ(five[7], step + cell);
    EXPECT_FLOAT_EQ(five[8], cell / 2);
    EXPECT_EQ(S::sheetFrame(16), S::sheetFrame(0));
    EXPECT_EQ(S::sheetFrame(15)[0], 3 * step);
    struct Case {
        double t;
        int flying, standing;
    };
    // The flying sequence runs once and holds frame 14. The standing one loops after frame 16: it
    // shows 16 at 1.5 s, is back at 0 at 1.56 s and has come round to 3 at 5 s.
    for (const Case& c : {Case{0, 0, 0}, Case{0.05, 1, 0}, Case{0.1, 2, 1}, Case{0.68, 14, 7}, Case{0.7, 14, 7},
                          Case{1.5, 14, 16}, Case{1.56, 14, 0}, Case{5, 14, 3}}) {
        SCOPED_TRACE(c.t);
        EXPECT_EQ(S::flyingFrameAt(c.t), c.flying);
        EXPECT_EQ(S::standingFrameAt(c.t), c.standing);
    }
}

// ---- Merry Christmas -------------------------------------------------------------

TEST_F(XmasMissionsTest, ChimneySantaIsSafeUntilPastTheTreeLine) {
    auto chimney = playMission<Level_XmasChimney>(5);
    ASSERT_TRUE(chimney);
    playUntil(2.5);
    // The asserts on x keep the two shots on either side of 0.1; the time alone would not show
    // where he is. The first shot leaves both Santa and the result untouched, so the second can
    // still decide the mission.
    ASSERT_LE(chimney->santa()->pos().x, 0.1f);
    shoot(chimney->santa());
    EXPECT_TRUE(chimney->santa()->isAlive());
    EXPECT_EQ(chimney->myResult, 0);
    playUntil(4);
    ASSERT_GT(chimney->santa()->pos().x, 0.1f);
    shoot(chimney->santa());
    EXPECT_FALSE(chimney->santa()->isAlive());
    EXPECT_EQ(chimney->myResult, 8);
}

TEST_F(XmasMissionsTest, ChimneyTheHiddenGunmanCanBeKilledAndEarnsIt) {
    auto chimney = playMission<Level_XmasChimney>(5);
    playUntil(2);
    EXPECT_TRUE(chimney->criminal()->invisible());
    shoot(chimney->criminal());
    EXPECT_FALSE(chimney->criminal()->isAlive());
    EXPECT_EQ(chimney->myResult, 1);
    EXPECT_EQ(*chimney->comment(), "You made it!! Merry Christmas!!");
    EXPECT_TRUE(achieved(chimney));
}

TEST_F(XmasMissionsTest, ChimneyTheGunmanShowsPastTheWallAndSantaRejoicesOnce) {
    auto chimney = playMission<Level_XmasChimney>(5);
    playUntil(4.9);
    EXPECT_TRUE(chimney->criminal()->invisible());
    playUntil(5.1);
    EXPECT_FALSE(chimney->criminal()->invisible());
    playUntil(7.2);  // past x -0.68: too late for the achievement
    shoot(chimney->criminal());
    EXPECT_EQ(chimney->myResult, 1);
    EXPECT_FALSE(achieved(chimney));
    playUntil(10);
    EXPECT_EQ(soundsNamed("santa"), 1u);
    EXPECT_TRUE(chimney->soundStarted());
}

TEST_F(XmasMissionsTest, ChimneyTheGunmansShotLosesWithoutSantasSound) {
    auto chimney = playMission<Level_XmasChimney>(5);
    playToResult(15);
    EXPECT_EQ(chimney->myResult, 11);
    EXPECT_EQ(*chimney->comment(), "I can't believe it!");
    EXPECT_NEAR(chimney->timeOfResult(), 9.6, 0.3);
    frames(120);
    EXPECT_EQ(soundsNamed("santa"), 0u);
}

// ---- the scopes ------------------------------------------------------------------

TEST_F(XmasMissionsTest, BellsAndChimneyLendTheSilencedScopeAndSilenceEveryOne) {
    struct Case {
        int32_t weapon, scope;
    };
    // Weapons 4, 5, 6, 9 and 10 keep the scope of their own number and the others get scope 3; the
    // silencer is expected on all of them.
    const Case cases[] = {{0, 3}, {1, 3}, {2, 3}, {3, 3}, {7, 3}, {8, 3}, {11, 3}, {12, 3}, {13, 3},
                          {14, 3}, {15, 3}, {4, 4}, {5, 5}, {6, 6}, {9, 9}, {10, 10}};
    for (int mission : {3, 5}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << "mission " << mission << " weapon " << c.weapon);
            record().setAim(c.weapon);
            load(kChristmas, mission);
            auto aim = GameLogic::getAim();
            ASSERT_TRUE(aim);
            EXPECT_EQ(aim->aimType(), c.scope);
            EXPECT_TRUE(aim->isSilenced());
        }
    }
}

TEST_F(XmasMissionsTest, FirstPlayEventsAtTheStartOnly) {
    const char* words[] = {"XmasLights", "XmasLapland", "XmasBells", "XmasSleigh", "XmasChimney"};
    for (int m = 1; m <= 5; ++m) {
        // Cleared on each round so that the count of exactly 1 belongs to this mission's load
        // alone; a second announcement fails the test just as a missing one does.
        events.clear();
        load(kChristmas, m);
        EXPECT_EQ(std::count(events.begin(), events.end(), std::string("Jogou 1a vez fase ") + words[m - 1]), 1)
            << m;
        EXPECT_EQ(GameLogic::getLevel()->className(), std::string("Level_") + words[m - 1]);
    }
}

}  // namespace
}  // namespace qm
