// The July 4th chapter's five missions, played on the recording backend.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "core/Random.h"
#include "game/engine/Boat.h"
#include "game/engine/Human.h"
#include "game/missions/events/Level_July4Band.h"
#include "game/missions/events/Level_July4Boat.h"
#include "game/missions/events/Level_July4Fireworks.h"
#include "game/missions/events/Level_July4Statue.h"
#include "game/missions/events/Level_July4UncleSam.h"
#include "game/records/RecordsManager.h"
#include "support/StoryMissionTest.h"

namespace qm {
namespace {

constexpr int kJuly4 = 17;

// Adds sound and music counts to the frame-by-frame play, since several of these missions are
// judged by what is heard. All counts run over everything recorded since the last clearing.
class July4MissionsTest : public test::StoryMissionTest {
protected:
    template <class Script>
    std::shared_ptr<Script> playMission(int mission) {
        auto level = play<Script>(kJuly4, mission);
        setStars(1);
        return level;
    }
    // The limit is a point in game time. Running into it leaves myResult at 0 without any failure,
    // so each caller checks the result it expects.
    void playToResult(double seconds) {
        auto level = GameLogic::getLevel();
        while (level->myResult == 0 && GameLogic::getGameTime() < seconds) frames(1);
    }
    // Tests the condition first and then plays a frame, so the scene stands exactly at the first
    // frame for which it holds.
    template <class Pred>
    void playWhileNot(Pred done, double seconds) {
        while (!done() && GameLogic::getGameTime() < seconds) frames(1);
    }
    bool achieved(const std::shared_ptr<Level>& level) {
        level->checkAchievement();
        return level->hasAccomplishedAchievement();
    }
    static RecordsManager& record() { return RecordsManager::sharedRecordsManager(); }
    // Matches any part of a texture's name. After several frames the number is a sum over all of
    // them, so exact counts need a single frame.
    size_t stripsOf(const std::string& name) const {
        size_t n = 0;
        for (const auto& s : graphics->strips()) n += graphics->textureName(s.texture).find(name) != std::string::npos;
        return n;
    }
    // The slash and the dot pin down the whole file name, whatever its folder or extension:
    // "parade" finds "/parade.x" but not "/parade_2.x".
    size_t soundsNamed(const std::string& name) const {
        size_t n = 0;
        for (const auto& e : audio->effects()) n += e.path.find("/" + name + ".") != std::string::npos;
        return n;
    }
    // Counts how often a track was started, not how many different ones there were, so a restart
    // after a pause raises it from 1 to 2.
    size_t tracksNamed(const std::string& name) const {
        size_t n = 0;
        for (const auto& t : audio->tracks()) n += t.path.find("/" + name + ".") != std::string::npos;
        return n;
    }
    // Moves a character by hand. Later frames may move him on, so tests that play on after it
    // place him again before checking.
    static void moveTo(const std::shared_ptr<Character>& c, Point p) {
        c->setPos(p);
        c->updateTargetPos();
    }
    // Fires far away from everybody, for tests in which the shot matters but must hit nobody.
    void missAll() { shootAt({9, 9}); }
};

// ---- Road to the island -------------------------------------------------------------

TEST_F(July4MissionsTest, BoatPastTheInvulnerableLineCannotBeKilledAndTheMissionIsLost) {
    auto boat = playMission<Level_July4Boat>(1);
    ASSERT_TRUE(boat);
    // Only one target has to die for the win, while the sailor aboard is a separate character
    // whose death loses.
    EXPECT_EQ(boat->killList().size(), 1u);
    // The frame it crosses the line makes it untouchable and loses the mission.
    playWhileNot([&] { return boat->boat()->pos().x < Level_July4Boat::kInvulnerableX; }, 8);
    EXPECT_EQ(boat->myResult, 15);
    EXPECT_TRUE(boat->boat()->invunerable());
    // The shot comes after the mission is lost. It must neither sink the boat nor change the
    // result, nor set off the explosion's sound.
    shoot(boat->boat());
    EXPECT_TRUE(boat->boat()->isAlive());
    EXPECT_EQ(boat->myResult, 15);
    EXPECT_NEAR(boat->timeOfResult(), 6.04, 0.05);
    EXPECT_EQ(soundsNamed("explosion_boat"), 0u);
}

TEST_F(July4MissionsTest, BoatTheSailorShotIsNoAccident) {
    auto boat = playMission<Level_July4Boat>(1);
    playUntil(3);
    shoot(boat->intruder());
    EXPECT_EQ(boat->myResult, 8);
    EXPECT_EQ(*boat->comment(), "Make it seem an accident");
    // He disappears on the next frame, not at the shot itself.
    frames(1);
    EXPECT_TRUE(boat->intruder()->invisible());
}

TEST_F(July4MissionsTest, BoatAWinUnderTwoSecondsEarnsTheAchievement) {
    struct Case {
        double at;
        bool achieved;
    };
    // The shot falls on the first frame at or past the given time. The 1.9 case leaves room for
    // that frame below the two-second limit, while 2.0 is already too late.
    for (const Case& c : {Case{1.9, true}, Case{2.0, false}}) {
        SCOPED_TRACE(c.at);
        auto boat = playMission<Level_July4Boat>(1);
        playWhileNot([&] { return GameLogic::getGameTime() >= c.at; }, 3);
        shoot(boat->boat());
        EXPECT_EQ(boat->myResult, 1);
        EXPECT_EQ(*boat->comment(), "Nice explosion...");
        EXPECT_EQ(achieved(boat), c.achieved);
        record().setAchievement_july4Boat(false);
    }
}

TEST_F(July4MissionsTest, BoatTheLightPulsesAndTheExplosionSoundsOnceOnlyAfterTheWin) {
    auto boat = playMission<Level_July4Boat>(1);
    playUntil(3);
    // From here three frames are drawn before the win, enough to show the background while the
    // light is still absent.
    graphics->clearCalls();
    frames(3);
    EXPECT_GT(stripsOf("ny_bg"), 0u);
    EXPECT_EQ(stripsOf("ny_light"), 0u);
    shoot(boat->boat());
    // Many frames after the win and still a single explosion sound: it is started once, not again
    // by each frame.
    frames(30);
    EXPECT_GT(stripsOf("ny_light"), 0u);
    EXPECT_EQ(soundsNamed("explosion_boat"), 1u);
    EXPECT_TRUE(boat->startedExplosion());
    EXPECT_TRUE(boat->intruder()->invisible());
    // Pulsing between 0.7 and 1.0, resting at 1.0 mid-period; faded out 0.2 s after 1.4 s.
    EXPECT_DOUBLE_EQ(Level_July4Boat::lightAlphaAt(0.09, 0.5), 1.0);
    // The first number is the place in the pulse, the second the time since the win. At 1.5 the
    // fade is half done, 1 - 0.1 / 0.2 = 0.5. The pulse at its start would give 0.7, so the fade
    // does not depend on it.
    EXPECT_NEAR(Level_July4Boat::lightAlphaAt(0.0, 0.5), 0.7, 1e-6);
    EXPECT_NEAR(Level_July4Boat::lightAlphaAt(0.0, 1.5), 0.5, 1e-9);
    EXPECT_DOUBLE_EQ(Level_July4Boat::lightAlphaAt(0.0, 1.7), 0.0);
    // Two whole periods of 0.18 make 0.36, and 0.45 - 0.36 leaves 0.09, the middle of the pulse.
    EXPECT_NEAR(Level_July4Boat::pulsePhaseAt(0.45, 0.18f), 0.09f, 1e-6f);
}

TEST_F(July4MissionsTest, BoatTheCameraShakesAfterTheWin) {
    auto boat = playMission<Level_July4Boat>(1);
    playUntil(3);
    EXPECT_FALSE(boat->shouldShakeCamera());
    shoot(boat->boat());
    ASSERT_EQ(boat->myResult, 1);
    struct Case {
        double d;
        bool shakes;
        float y;
    };
    double at = 0;
    for (const Case& c : {Case{0.03, true, 1.0f}, Case{0.07, true, -1.0f}, Case{1.02, true, 0.45f},
                          Case{1.2, false, 0}, Case{1.5, false, 0}}) {
        SCOPED_TRACE(c.d);
        // The times in the table count from the win, so each frame is stretched to cover just the
        // step from the previous case, such as 0.04 from 0.03 to 0.07. The cases must therefore
        // stay in rising order.
        frames(1, c.d - at);
        at = c.d;
        ASSERT_NEAR(GameLogic::getGameTime() - boat->timeOfResult(), c.d, 1e-6);
        EXPECT_EQ(boat->shouldShakeCamera(), c.shakes);
        // The amplitude has a meaning only while the camera shakes, so it is not read afterwards.
        if (!c.shakes) continue;
        EXPECT_FLOAT_EQ(boat->cameraShakeAmplitude().x, 0);
        EXPECT_NEAR(boat->cameraShakeAmplitude().y, c.y, 1e-5);
    }
}

// ---- Band Parade --------------------------------------------------------------------

TEST_F(July4MissionsTest, BandThePanicTrackTakesOverAfterTheFirstShotHitOrMiss) {
    for (bool hit : {false, true}) {
        SCOPED_TRACE(hit);
        // The recording backend outlives the mission. Without this clearing the second turn would
        // count the tracks of the first as well.
        audio->stopBackground();
        audio->clearRecord();
        auto band = playMission<Level_July4Band>(2);
        ASSERT_TRUE(band);
        EXPECT_EQ(band->charactersList().size(), 39u);
        EXPECT_EQ(band->killList().size(), 2u);
        playUntil(2);
        EXPECT_EQ(tracksNamed("parade"), 1u);
        EXPECT_EQ(tracksNamed("crowd_panic"), 0u);
        EXPECT_TRUE(band->playedCheer());
        if (hit) shoot(band->spectators()[0]);
        else missAll();
        // The shot itself does not change the music; the next frame does. Panic replaces the
        // parade as the current track, though both have been started.
        EXPECT_FALSE(band->playedPanic());
        frames(1);
        EXPECT_TRUE(band->playedPanic());
        EXPECT_EQ(tracksNamed("crowd_panic"), 1u);
        EXPECT_NE(audio->currentTrack().find("crowd_panic"), std::string::npos);
        // A pause stops both; the next frame plays the parade and the panic again.
        band->stopSound();
        EXPECT_TRUE(audio->currentTrack().empty());
        frames(1);
        // The record was not cleared at the pause, so each track now stands at two starts.
        EXPECT_EQ(tracksNamed("parade"), 2u);
        EXPECT_EQ(tracksNamed("crowd_panic"), 2u);
        EXPECT_NE(audio->currentTrack().find("crowd_panic"), std::string::npos);
        if (hit) { EXPECT_EQ(band->myResult, 8); }
    }
}

TEST_F(July4MissionsTest, BandATrumpetOutOfTheSceneEscapesOnlyAfterFourSeconds) {
    auto band = playMission<Level_July4Band>(2);
    playUntil(3.9);
    moveTo(band->cornetaA(), {-5, -1.1f});
    EXPECT_FALSE(band->enemyEscaped());
    playUntil(4.0);
    // Placed outside once more, after the frames up to 4.0. The same position that meant nothing
    // at 3.9 is now an escape, and the next frame turns it into the result.
    moveTo(band->cornetaA(), {-5, -1.1f});
    EXPECT_TRUE(band->enemyEscaped());
    frames(1);
    EXPECT_EQ(band->myResult, 15);
}

TEST_F(July4MissionsTest, BandTheStandingCrowdMovesWithTheSeedTheWavingOnesDoNot) {
    // The crowd's heights are drawn while the script is being built, so the seed is set right
    // before each one. The first and third share a seed and must agree; the second has its own.
    Random::seedShared(11);
    Level_July4Band a;
    Random::seedShared(12);
    Level_July4Band b;
    Random::seedShared(11);
    Level_July4Band c;
    size_t moved = 0;
    for (size_t i = 0; i < 30; ++i) {
        const float ya = a.spectators()[i]->pos().y, yb = b.spectators()[i]->pos().y;
        EXPECT_FLOAT_EQ(ya, c.spectators()[i]->pos().y);
        if (Level_July4Band::isWaving(i)) {
            EXPECT_FLOAT_EQ(ya, -0.77f);
            EXPECT_FLOAT_EQ(yb, -0.77f);
        } else {
            // Those who stand still lie in the half-open range from -0.79 up to, but not
            // including, -0.76. The ones who wave share the fixed height -0.77.
            EXPECT_GE(ya, -0.79f);
            EXPECT_LT(ya, -0.76f);
            moved += ya != yb;
        }
    }
    // Waving spectators are never counted, and two seeds may by chance give the same height, so
    // the test asks for more than 20 of the 30 and not for all.
    EXPECT_GT(moved, 20u);
    // Made outside a mission, a script sends no first-play event.
    EXPECT_TRUE(events.empty());
}

TEST_F(July4MissionsTest, BandOneOfEachInstrumentEarnsItWonOrLost) {
    {
        auto band = playMission<Level_July4Band>(2);
        playUntil(2);
        shoot(band->cornetaA());
        shoot(band->cornetaB());
        // The two trumpets decide the mission, but the achievement also wants cymbals and a drum.
        // Shots fired after the win still count towards it.
        EXPECT_EQ(band->myResult, 1);
        EXPECT_FALSE(achieved(band));
        shoot(band->musicians()[0]);  // cymbals
        EXPECT_FALSE(achieved(band));
        shoot(band->musicians()[2]);  // drum
        EXPECT_TRUE(achieved(band));
    }
    record().setAchievement_july4Band(false);
    {
        auto band = playMission<Level_July4Band>(2);
        playUntil(2);
        shoot(band->musicians()[1]);  // cymbals: lost
        // Shooting the cymbals first loses the mission at once, yet the collection goes on. One
        // trumpet is enough here, so one of each instrument counts and not the whole band.
        EXPECT_EQ(band->myResult, 8);
        shoot(band->musicians()[4]);  // drum
        shoot(band->cornetaA());
        EXPECT_TRUE(achieved(band));
    }
}

// ---- I want you ---------------------------------------------------------------------

TEST_F(July4MissionsTest, UncleSamLeftAloneIsShotByTheCriminal) {
    auto sam = playMission<Level_July4UncleSam>(3);
    ASSERT_TRUE(sam);
    EXPECT_EQ(sam->targetLabel(), "PROTECT");
    EXPECT_TRUE(sam->shouldShowSpecialTarget());
    EXPECT_EQ(*sam->specialTargetName(), "briefing_uncleSam");
    EXPECT_EQ(sam->charactersList().front(), sam->intruder());
    EXPECT_EQ(sam->charactersList().back(), sam->uncleSam());
    playToResult(15);
    EXPECT_EQ(sam->myResult, 11);
    EXPECT_EQ(*sam->comment(), "Uncle Sam was killed!");
    // Accepts a shot by the criminal anywhere from 9 to 12 seconds.
    EXPECT_NEAR(sam->timeOfResult(), 10.5, 1.5);
}

TEST_F(July4MissionsTest, UncleSamOnlyTheSecondShotEarnsTheAchievement) {
    struct Case {
        int misses;
        bool achieved;
    };
    // With one miss the second shot is the winning one. Hitting at once or only with the third
    // shot wins as well, but without the achievement.
    for (const Case& c : {Case{0, false}, Case{1, true}, Case{2, false}}) {
        SCOPED_TRACE(c.misses);
        auto sam = playMission<Level_July4UncleSam>(3);
        playUntil(1);
        for (int i = 0; i < c.misses; ++i) {
            missAll();
            frames(1);
            // The script is asked after each miss too, because judging while the criminal still
            // lives must neither grant the achievement nor spoil it.
            sam->checkAchievement();
        }
        shoot(sam->intruder());
        EXPECT_EQ(sam->myResult, 1);
        EXPECT_EQ(*sam->comment(), "You're the hero in this town!");
        EXPECT_EQ(achieved(sam), c.achieved);
        record().setAchievement_july4UncleSam(false);
    }
}

TEST_F(July4MissionsTest, UncleSamShotTheStreetFleesAndARunnerKeepsRunning) {
    auto sam = playMission<Level_July4UncleSam>(3);
    playUntil(1);
    shoot(sam->passersBy()[0]);
    EXPECT_EQ(sam->myResult, 8);
    EXPECT_EQ(*sam->comment(), "You killed Uncle Sam!");
    frames(1);
    shoot(sam->uncleSam());
    ASSERT_FALSE(sam->uncleSam()->isAlive());
    frames(1);
    EXPECT_FALSE(sam->passersBy()[0]->isAlive());  // the dead stay dead
    // Holds on to each runner's behaviour object, so that the later comparison can tell the same
    // run continued from a new one begun.
    std::vector<std::shared_ptr<Behavior>> runs;
    for (size_t i = 1; i < 5; ++i) {
        const auto& runner = sam->passersBy()[i];
        const auto& reaction = *runner->reactionBehaviorList();
        // The behaviour in use must be one from the runner's own reaction list, which shows that
        // he is fleeing and not just walking on.
        EXPECT_NE(std::find(reaction.begin(), reaction.end(), runner->curBehavior()), reaction.end()) << i;
        runs.push_back(runner->curBehavior());
    }
    frames(10);
    // Ten frames later the very same objects must still be in use: a reaction chosen afresh on
    // each frame would show up here. The count starts at 1 because passer-by 0 is dead.
    for (size_t i = 1; i < 5; ++i) EXPECT_EQ(sam->passersBy()[i]->curBehavior(), runs[i - 1]) << i;
}

TEST_F(July4MissionsTest, UncleSamWallBloodWhereTheStreetHasAWall) {
    struct Case {
        float x;
        bool wall;
    };
    // The x is widened from single precision, so -1.41f, -0.3f and 0.1f fall just inside.
    for (const Case& c : {Case{-1.42f, false}, Case{-1.41f, true}, Case{-1.4f, true}, Case{-0.3f, true},
                          Case{-0.29f, false}, Case{0.09f, false}, Case{0.1f, true}, Case{0.5f, true},
                          Case{1.19f, false}, Case{1.54f, false}, Case{1.6f, true}, Case{2.0f, false}}) {
        SCOPED_TRACE(c.x);
        // Only x varies; the height is 5 in each case. The street has three stretches of wall with
        // gaps between them, and the cases stand on both sides of most edges.
        EXPECT_EQ(Level_July4UncleSam::checkShouldSpillBloodWallAtPosition({c.x, 5}), c.wall);
    }
}

// ---- Top of the world ---------------------------------------------------------------

TEST_F(July4MissionsTest, StatueOutOfTheCrownOnlyPastOneAndAfterTwoSeconds) {
    auto statue = playMission<Level_July4Statue>(4);
    ASSERT_TRUE(statue);
    EXPECT_EQ(statue->texturesArray().size(), 14u);
    EXPECT_FALSE(Level_July4Statue::isOutOfBounds(statue->intruder()));
    playUntil(1.9);
    moveTo(statue->intruder(), {-1.01f, 0.4f});
    EXPECT_FALSE(statue->enemyEscaped());
    playUntil(2.0);
    // The edge itself is still inside: neither -1.0 nor 1.0 counts as out, while -1.01 does, and
    // only from two seconds on.
    moveTo(statue->intruder(), {-1.0f, 0.4f});
    EXPECT_FALSE(statue->enemyEscaped());
    moveTo(statue->intruder(), {1.0f, 0.4f});
    EXPECT_FALSE(statue->enemyEscaped());
    moveTo(statue->intruder(), {-1.01f, 0.4f});
    EXPECT_TRUE(statue->enemyEscaped());
}

TEST_F(July4MissionsTest, StatueADeadTerroristPastTheEdgeHasNotEscaped) {
    auto statue = playMission<Level_July4Statue>(4);
    playUntil(2.5);
    moveTo(statue->intruder(), {-1.05f, 0.4f});
    shoot(statue->intruder());
    ASSERT_FALSE(statue->intruder()->isAlive());
    // The second terrorist is put well inside the crown, so that only the dead one is past the
    // edge. With one of them still alive the mission is neither won nor lost on the next frame.
    moveTo(statue->intruder2(), {0.3f, 0.41f});
    EXPECT_FALSE(statue->enemyEscaped());
    frames(1);
    EXPECT_EQ(statue->myResult, 0);
}

TEST_F(July4MissionsTest, StatueLeftAloneFrightenedTheyFlee) {
    auto statue = playMission<Level_July4Statue>(4);
    playUntil(3);
    missAll();
    // The miss alone sets them running, and the mission has to be lost by 8 seconds.
    playToResult(8);
    EXPECT_EQ(statue->myResult, 15);
}

TEST_F(July4MissionsTest, StatueOnlyTheRightGuyFirstEarnsTheAchievement) {
    enum Order { RightFirst, LeftFirst, BothAtOnce };
    struct Case {
        Order order;
        bool achieved;
    };
    for (const Case& c : {Case{RightFirst, true}, Case{LeftFirst, false}, Case{BothAtOnce, false}}) {
        SCOPED_TRACE(c.order);
        auto statue = playMission<Level_July4Statue>(4);
        playUntil(1);
        if (c.order == BothAtOnce) {
            moveTo(statue->intruder(), statue->intruder2()->pos());
            // Standing on the same spot, the two may still have different points at which a shot
            // kills. Aiming halfway between these points hits both, and the assertions below make
            // sure of it.
            const Point a = statue->killCirclePosForCharacter(statue->intruder()),
                        b = statue->killCirclePosForCharacter(statue->intruder2());
            shootAt({(a.x + b.x) / 2, (a.y + b.y) / 2});
            ASSERT_FALSE(statue->intruder()->isAlive());
            ASSERT_FALSE(statue->intruder2()->isAlive());
        } else {
            shoot(c.order == RightFirst ? statue->intruder2() : statue->intruder());
            // Judged and played on between the two shots, so that the script sees who fell first.
            // Without this the order would be lost, as it is when both die at once.
            statue->checkAchievement();
            frames(1);
            shoot(c.order == RightFirst ? statue->intruder() : statue->intruder2());
        }
        EXPECT_EQ(statue->myResult, 1);
        EXPECT_EQ(*statue->comment(), "Fantastic!");
        EXPECT_EQ(achieved(statue), c.achieved);
        record().setAchievement_july4Statue(false);
    }
}

// ---- Fireworks ----------------------------------------------------------------------

TEST_F(July4MissionsTest, FireworksEachFirstBurstInItsWindowAndTheSeedMovesThem) {
    // The times, sizes and places of the bursts come from the shared generator while the script is
    // built. Seeding right before each construction makes the first and third alike.
    Random::seedShared(5);
    Level_July4Fireworks a;
    Random::seedShared(6);
    Level_July4Fireworks b;
    Random::seedShared(5);
    Level_July4Fireworks c;
    EXPECT_EQ(a.timeOfFirework(), c.timeOfFirework());
    EXPECT_NE(a.timeOfFirework(), b.timeOfFirework());
    for (const auto* f : {&a, &b}) {
        for (int i = 0; i < Level_July4Fireworks::kFireworks; ++i) {
            SCOPED_TRACE(i);
            const double t = f->timeOfFirework()[size_t(i)];
            // Burst i starts within 0.2 seconds of 0.4 * i: number 3, for instance, between 1.0
            // and 1.4. The first may even have a start below zero.
            EXPECT_GE(t, 0.4 * i - 0.2 - 1e-6);
            EXPECT_LT(t, 0.4 * i + 0.2 + 1e-6);
            EXPECT_GE(f->sizeOfFireworks()[size_t(i)], 0.5f);
            EXPECT_LE(f->sizeOfFireworks()[size_t(i)], 1.0f);
            EXPECT_GE(f->posOfFirework()[size_t(i)].y, 0.6f);
            EXPECT_LE(f->posOfFirework()[size_t(i)].y, 1.0f);
        }
    }
    EXPECT_EQ(a.spectators().size(), 20u);
    EXPECT_EQ(a.charactersList().back(), a.criminal());
}

TEST_F(July4MissionsTest, FireworksABurstShowsAfterItsStartAndComesBackAtOneSecond) {
    struct Case {
        double start, t;
        bool shows;
        double startAfter;
    };
    for (const Case& c : {Case{1.0, 1.0, false, 1.0}, Case{1.0, 1.0001, true, 1.0}, Case{1.0, 1.9999, true, 1.0},
                          Case{1.0, 2.0, false, 5.0}, Case{1.0, 0.5, false, 1.0}}) {
        SCOPED_TRACE(c.t);
        // burstIsShowing() may change the start it is given, so each case works on its own copy. A
        // burst shows only strictly after its start and for less than one second. Once it is a
        // full second old, its start moves four seconds on, here from 1.0 to 5.0.
        double start = c.start;
        EXPECT_EQ(Level_July4Fireworks::burstIsShowing(start, c.t), c.shows);
        EXPECT_DOUBLE_EQ(start, c.startAfter);
    }
    EXPECT_EQ(Level_July4Fireworks::burstFrameAt(0.0), 0);
    EXPECT_EQ(Level_July4Fireworks::burstFrameAt(0.99), 21);
    EXPECT_FLOAT_EQ(Level_July4Fireworks::lightAlphaFor(0), 0.3f);
    // The light rises from 0.3 to full at 0.1 and is back at 0.3 by 0.2.
    EXPECT_FLOAT_EQ(Level_July4Fireworks::lightAlphaFor(0.1f), 1.0f);
    EXPECT_NEAR(Level_July4Fireworks::lightAlphaFor(0.2f), 0.3f, 1e-6f);
}

TEST_F(July4MissionsTest, FireworksTheBurstsDrawnAlternateTheirSheets) {
    auto show = playMission<Level_July4Fireworks>(5);
    ASSERT_TRUE(show);
    for (double until : {0.5, 1.3, 2.7, 4.6, 9.1}) {
        playUntil(until);
        // Copied before the frame is played, because drawing may move the start of a finished
        // burst. The loop below repeats the same decision from these old starts with the time of
        // the frame just drawn.
        const auto starts = show->timeOfFirework();
        graphics->clearCalls();
        frames(1);
        const double t = GameLogic::getGameTime();
        size_t even = 0, odd = 0;
        for (int i = 0; i < Level_July4Fireworks::kFireworks; ++i) {
            double s = starts[size_t(i)];
            // Even bursts use the first sheet and odd ones the second, so each sheet's strips must
            // match its own count.
            if (Level_July4Fireworks::burstIsShowing(s, t)) (i % 2 ? odd : even) += 1;
        }
        SCOPED_TRACE(t);
        EXPECT_EQ(stripsOf("fireworks1"), even);
        EXPECT_EQ(stripsOf("fireworks2"), odd);
        EXPECT_EQ(stripsOf("july4Fireworks_light"), 1u);
        EXPECT_EQ(stripsOf("july4Fireworks_car"), 1u);
    }
}

TEST_F(July4MissionsTest, FireworksThePickpocketBehindTheCarEarnsIt) {
    struct Case {
        float x;
        bool achieved;
    };
    // The hiding place covers only a stretch around -1.2, and the cases on either side of it win
    // without the achievement. He is shot right after being placed, before a frame can move him.
    for (const Case& c : {Case{-1.2f, true}, Case{-1.0f, false}, Case{-1.4f, false}}) {
        SCOPED_TRACE(c.x);
        auto show = playMission<Level_July4Fireworks>(5);
        playUntil(1);
        moveTo(show->criminal(), {c.x, -1.09f});
        shoot(show->criminal());
        EXPECT_EQ(show->myResult, 1);
        EXPECT_EQ(*show->comment(), "Happy 4th of July!");
        EXPECT_EQ(achieved(show), c.achieved);
        record().setAchievement_july4Fireworks(false);
    }
}

TEST_F(July4MissionsTest, FireworksThePickpocketOutBeforeFourSecondsHasNotEscaped) {
    auto show = playMission<Level_July4Fireworks>(5);
    playUntil(3.9);
    moveTo(show->criminal(), {-5, -1.09f});
    EXPECT_FALSE(show->enemyEscaped());
    playUntil(4.0);
    moveTo(show->criminal(), {-5, -1.09f});
    EXPECT_TRUE(show->enemyEscaped());
    // enemyEscaped() only answers the question; it takes a frame for the mission to be lost.
    frames(1);
    EXPECT_EQ(show->myResult, 15);
    EXPECT_EQ(tracksNamed("fireworks"), 1u);
}

TEST_F(July4MissionsTest, FireworksASpectatorShotLoses) {
    auto show = playMission<Level_July4Fireworks>(5);
    playUntil(1);
    shoot(show->spectators()[3]);
    EXPECT_EQ(show->myResult, 8);
}

TEST_F(July4MissionsTest, TheFirstPlayEventsGoOutWhenPlayBegins) {
    // Listed in mission order, since each entry serves mission m as words[m - 1] for both the
    // event and the class name.
    const char* words[] = {"July4Boat", "July4Band", "July4UncleSam", "July4Statue", "July4Fireworks"};
    for (int m = 1; m <= 5; ++m) {
        events.clear();
        load(kJuly4, m);
        EXPECT_EQ(std::count(events.begin(), events.end(), std::string("Jogou 1a vez fase ") + words[m - 1]), 1)
            << m;
        EXPECT_EQ(GameLogic::getLevel()->className(), std::string("Level_") + words[m - 1]);
    }
}

}  // namespace
}  // namespace qm
