/*
 * Runs the robber, bomber and assassin behaviours and the robber's and assassin's deaths on test
 * characters, and checks where they move, how large their hit area is, what they draw and when
 * shots sound. The fixture supplies the sprite sheets and a short tone in place of the revolver
 * sound. Some tests call didStart and then applyToCharacterDtCurTime by hand, while others put a
 * character in the level and advance whole frames. Elapsed time is counted from a behaviour's
 * start, and drawings are taken at the current game time, so the clock is set before a strip is
 * read.
 */
#include "game/behaviors/Behavior_Running_Robber.h"

#include <gtest/gtest.h>

#include "game/behaviors/Behavior_Assassin_Shooting.h"
#include "game/behaviors/Behavior_Death_Fallback_Assassin.h"
#include "game/behaviors/Behavior_Death_Fallback_RobberRunning.h"
#include "game/behaviors/Behavior_Running_Bomberman.h"
#include "game/behaviors/Behavior_Walking_Assassin.h"
#include "game/engine/GameLogic.h"
#include "game/engine/Human.h"
#include "game/support/SoundManager.h"
#include "support/BehaviorScene.h"
#include "support/SoundFixtures.h"
#include "support/TestSupport.h"

namespace qm {
namespace {

class FugitiveTest : public test::BehaviorSceneTest {
protected:
    void SetUp() override {
        BehaviorSceneTest::SetUp();
        useSheets({"running_robber", "bomberman_running", "assassin_walking", "assassin_shoot",
                   "dying_fallback_robber_running", "dying_assassin", "hurt", "dying_fallback"});
        // The tests count shots by comparing played paths with this one, so the tone has to lie in
        // the folder handed to SoundManager.
        test::writeToneWav(sounds / "revolver.wav", 0.1);
        SoundManager::setSoundFolders({sounds.path()});
    }
    float radius(const Character& c) const { return c.mainTarget()->getHorizDim(); }
    // Counts the effects recorded since the last clearRecord; the comparison yields 0 or 1, which
    // is added to the total.
    size_t revolverShots() const {
        size_t n = 0;
        for (const auto& effect : audio->effects()) n += effect.path == (sounds / "revolver.wav").string();
        return n;
    }

    // A member rather than a local of SetUp, so the folder with the tone lasts as long as the test
    // that plays it.
    test::TempDir sounds;
};

TEST_F(FugitiveTest, RobberRunsHisSegmentWithHisHitAreaAndEndsAtItsLength) {
    auto robber = person(0, {1, 0});
    // One unit at speed 0.5 takes 2 s; a step of 0.1 s covers 0.05, so twenty steps bring him to
    // the end.
    auto run = Behavior_Running_Robber::atDirSizeSpeedOriginDestination(Behavior::East, 0.3f, 0.5f, {1, 0}, {2, 0});
    EXPECT_TRUE(run->isRunning());
    run->didStart(*robber);
    const Point target0 = robber->mainTarget()->getPos();
    // The hit area sits ahead of him by 0.145 of his size: 1 + 0.145 * 0.3 = 1.0435.
    EXPECT_NEAR(target0.x, 1 + 0.145f * 0.3f, 1e-6);
    // Counts the steps that return false; the one that reports the end is left out. The cap of 100
    // keeps a run that never ends from hanging the test.
    int steps = 0;
    while (!run->applyToCharacterDtCurTime(*robber, 0.1, 0) && steps < 100) ++steps;
    // About two seconds of 0.1 s steps, then the step that finds him there, not put on the end.
    EXPECT_GE(steps, 20);
    // Adding 0.05 in floats can fall just short of 1, which costs one more step.
    EXPECT_LE(steps, 21);
    const float ran = robber->pos().x - 1;
    // He may overshoot by up to one step, 0.05, because he is not pulled back to the destination.
    EXPECT_GE(ran, 1 - 1e-5f);
    EXPECT_LE(ran, 1.05f + 1e-5f);
    EXPECT_NEAR(robber->mainTarget()->getPos().x - target0.x, ran, 1e-5);
    // Made without an origin, the segment is measured from (0, 0), wherever he stands.
    auto fromNowhere = Behavior_Running_Robber::atDirSizeSpeedDestination(Behavior::West, 0.3f, 1, {-1, 0});
    auto other = person(0, {0.5f, 0});
    // Starting does not move him to the origin: he stays at 0.5, and the first step of 0.1 s at
    // speed 1 takes him west to 0.4.
    fromNowhere->didStart(*other);
    EXPECT_EQ(other->pos(), (Point{0.5f, 0}));
    EXPECT_FALSE(fromNowhere->applyToCharacterDtCurTime(*other, 0.1, 0));
    EXPECT_NEAR(other->pos().x, 0.4f, 1e-6);
}

TEST_F(FugitiveTest, TargetsRunWithAHitAreaHalfAsLargeAgainBystandersDoNot) {
    auto thief = person(0);
    auto bystander = person(0);
    // Being listed as a criminal is what makes the thief a target; the bystander is only a
    // character of the level.
    level->addCriminal(thief);
    level->addCharacter(bystander);
    auto run = Behavior_Walking_Assassin::atDirSizeSpeedDestination(Behavior::West, 0.3f, 1, {-1, 0});
    run->didStart(*thief);
    // A second start must not enlarge the area again: 0.05 * 1.5 stays 0.075 instead of growing to
    // 0.1125.
    run->didStart(*thief);
    EXPECT_FLOAT_EQ(radius(*thief), 0.075f);
    run->didFinish(*thief);
    EXPECT_NEAR(radius(*thief), 0.05f, 1e-7);
    auto other = Behavior_Running_Robber::atDirSizeSpeedDestination(Behavior::West, 0.3f, 1, {-1, 0});
    other->didStart(*bystander);
    // Had the finish shrunk an area that the start never enlarged, the bystander would end near
    // 0.033.
    other->didFinish(*bystander);
    EXPECT_FLOAT_EQ(radius(*bystander), 0.05f);
    // The assassin keeps his larger hit area while he shoots: that never finishes.
    auto shooting = Behavior_Assassin_Shooting::atDirSizeSpeedOriginDestination(Behavior::West, 0.3f, 1, {}, {});
    shooting->didStart(*thief);
    EXPECT_FLOAT_EQ(radius(*thief), 0.075f);
    EXPECT_FALSE(shooting->applyToCharacterDtCurTime(*thief, 0.1, 1000));
}

TEST_F(FugitiveTest, BomberStartsAtAFifthOfHisSpeedThenRunsAtAll) {
    const double slow = Behavior_Running_Bomberman::slowStartTime();
    EXPECT_NEAR(slow, 10 * 0.0458333, 1e-5);
    auto bomber = person(15, {0, 0});
    auto run = Behavior_Running_Bomberman::atDirSizeSpeedOriginDestination(Behavior::East, 0.3f, 1, {0, 0}, {5, 0});
    // A start at 1 s rather than 0 shows that the slow phase is measured from the behaviour's own
    // start.
    setGameTime(1);
    run->didStart(*bomber);
    setGameTime(run->startTime() + slow - 0.01);
    run->applyToCharacterDtCurTime(*bomber, 0.1, GameLogic::getGameTime());
    // Still in the slow phase: 0.1 s at speed 1, taken at a fifth, moves him 0.02. The next step
    // is past it and adds the full 0.1, giving 0.12.
    EXPECT_NEAR(bomber->pos().x, 0.02f, 1e-6);
    setGameTime(run->startTime() + slow + 0.01);
    run->applyToCharacterDtCurTime(*bomber, 0.1, GameLogic::getGameTime());
    EXPECT_NEAR(bomber->pos().x, 0.12f, 1e-6);
}

// The same behaviour object is turned east, west and south, so its drawing has to follow the
// direction it has at that moment.
TEST_F(FugitiveTest, EachFugitiveIsMirroredWhenFacingTheWayItsSheetDoesNot) {
    struct Case {
        std::shared_ptr<Behavior> behavior;
        const char* texture;
        bool mirroredEast;
    };
    const Case cases[] = {
        {Behavior_Running_Robber::atDirSizeSpeedDestination(Behavior::East, 0.3f, 1, {}), "running_robber", true},
        {Behavior_Running_Bomberman::atDirSizeSpeedDestination(Behavior::East, 0.3f, 1, {}), "bomberman_running",
         false},
        {Behavior_Walking_Assassin::atDirSizeSpeedDestination(Behavior::East, 0.3f, 1, {}), "assassin_walking", false},
        {Behavior_Assassin_Shooting::atDirSizeSpeedDestination(Behavior::East, 0.3f, 1, {}), "assassin_shoot", false},
    };
    auto character = person(0, {0.2f, 0.1f}, 0.4f);
    for (const Case& c : cases) {
        for (int32_t dir : {Behavior::East, Behavior::West}) {
            c.behavior->setDir(dir);
            const auto strips = drawn(*c.behavior, *character);
            ASSERT_EQ(strips.size(), 1u) << c.texture;
            EXPECT_EQ(strips[0].textureName, std::string(c.texture) + ".png");
            // Facing west expects the opposite of mirroredEast: the robber is mirrored going east
            // and plain going west, the others the other way round.
            EXPECT_EQ(mirrored(strips[0]), (dir == Behavior::East) == c.mirroredEast) << c.texture << " " << dir;
            EXPECT_NEAR(width(strips[0]), 0.4f, 1e-5);
        }
        // These four have side views only, so facing south leaves nothing to draw.
        c.behavior->setDir(Behavior::South);
        EXPECT_TRUE(drawn(*c.behavior, *character).empty()) << c.texture;
    }
}

TEST_F(FugitiveTest, AssassinWalksToHisPlaceFiresTwiceAndTheSecondShotKillsHisVictim) {
    auto victim = person(0, {-1, 0});
    victim->setDeathBehavior(std::make_shared<Behavior_Death>());
    level->addCharacter(victim);
    // A walk of 0.1 at speed 1 lasts about a tenth of a second, well inside the 5 s limit of the
    // loop that waits for the shooting.
    const Point path[] = {{0, 0}, {-0.1f, 0}};
    auto assassin = Human::assassinWalkingPathPathVertsSpeedDirSizeVictim(path, 1, Behavior::West, 0.3f, victim);
    level->addCharacter(assassin);
    // The shooting is the last entry of the script, after the walk.
    auto shooting = std::dynamic_pointer_cast<Behavior_Assassin_Shooting>(assassin->behaviorList().back());
    ASSERT_TRUE(shooting);
    EXPECT_TRUE(std::dynamic_pointer_cast<Behavior_Death_Fallback_Assassin>(assassin->deathBehavior()));
    while (assassin->curBehavior() != shooting && GameLogic::getGameTime() < 5) frames(1);
    ASSERT_EQ(assassin->curBehavior(), shooting);
    // Emptied here so that the counts below hold only the sounds of the shooting.
    audio->clearRecord();
    const double start = shooting->startTime();
    struct Case {
        double until;
        int32_t shots;
        bool victimAlive;
    };
    // The times lie just before and after the two shots, near 0.8 s and 1.5 s; the one at 4 s
    // shows that no third shot follows.
    for (Case c : {Case{0.79, 0, true}, Case{0.82, 1, true}, Case{1.49, 1, true}, Case{1.52, 2, false},
                   Case{4, 2, false}}) {
        while (GameLogic::getGameTime() < start + c.until - 1e-9) frames(1);
        EXPECT_EQ(shooting->shots_fired(), c.shots) << c.until;
        EXPECT_EQ(revolverShots(), size_t(c.shots)) << c.until;
        EXPECT_EQ(victim->isAlive(), c.victimAlive) << c.until;
    }
    EXPECT_EQ(assassin->curBehavior(), shooting);
    // The firing plays once and holds its frame at 1.9 s.
    const auto strips = drawn(*shooting, *assassin);
    ASSERT_EQ(strips.size(), 1u);
    // At 0.0458333 s a frame, 1.9 s is 41.45 frames, so frame 41 is held, counting from zero, and
    // not the last one, 42.
    EXPECT_EQ(frameOf(strips[0], "tc_assassin_shoot", 43), 41);
}

TEST_F(FugitiveTest, AssassinWithoutAVictimOnlyFires) {
    auto assassin = person(0);
    auto shooting = Behavior_Assassin_Shooting::atDirSizeSpeedOriginDestination(Behavior::West, 0.3f, 1, {}, {});
    EXPECT_EQ(shooting->duration(), 1.9);
    EXPECT_EQ(shooting->victim(), nullptr);
    shooting->didStart(*assassin);
    audio->clearRecord();
    // Four separate steps: none fired by 0.5, the first shot by 0.81, the second by 1.51, and
    // nothing more at 3.0.
    for (double t : {0.5, 0.81, 1.51, 3.0}) shooting->applyToCharacterDtCurTime(*assassin, 0.1, shooting->startTime() + t);
    EXPECT_EQ(shooting->shots_fired(), 2);
    EXPECT_EQ(revolverShots(), 2u);
    shooting->didStart(*assassin);  // started again, he fires again
    EXPECT_EQ(shooting->shots_fired(), 0);
}

TEST_F(FugitiveTest, RobberShotRunningEastFallsMirroredWideWithHisBloodBehindHim) {
    auto robber = Human::robberRunningAtToSpeedDirSize({0, 0}, {2, 0}, 0.5f, Behavior::East, 0.4f);
    level->addCharacter(robber);
    frames(10);
    setGameTime(GameLogic::getGameTime() + 1);
    // Read before die(), while running is still his current behaviour.
    const Point hitOffset = robber->curBehavior()->dTargetPos();
    robber->die();
    auto death = std::dynamic_pointer_cast<Behavior_Death_Fallback_RobberRunning>(robber->deathBehavior());
    ASSERT_TRUE(death);
    EXPECT_EQ(death->dir(), Behavior::East);
    EXPECT_FALSE(death->invX());
    const Point p = robber->pos();
    const Point pool = death->bloodGroundPos(*robber);
    // With a size of 0.4 the pool lies 0.45 of it to the side and 0.35 of it below; turning him
    // west flips the side but not the height.
    EXPECT_NEAR(pool.x, p.x + 0.18f, 1e-5);
    EXPECT_NEAR(pool.y, p.y - 0.14f, 1e-5);
    death->setDir(Behavior::West);
    EXPECT_NEAR(death->bloodGroundPos(*robber).x, p.x - 0.18f, 1e-5);
    // Turned back east, since the mirroring checked below depends on it.
    death->setDir(Behavior::East);

    auto strips = drawn(*death, *robber);  // the moment of the shot: the fall and the splash
    ASSERT_EQ(strips.size(), 2u);
    EXPECT_EQ(strips[0].textureName, "dying_fallback_robber_running.png");
    EXPECT_TRUE(mirrored(strips[0]));
    // The fall is drawn one and a half times his size, 0.4 * 1.5 = 0.6, and the splash at half of
    // it, 0.2.
    EXPECT_NEAR(width(strips[0]), 0.6f, 1e-5);
    EXPECT_EQ(strips[1].textureName, "hurt.png");
    EXPECT_FALSE(mirrored(strips[1]));
    EXPECT_NEAR(width(strips[1]), 0.2f, 1e-5);
    EXPECT_NEAR(hitOffset.x, 0.145f * 0.4f, 1e-6);
    setGameTime(death->startTime() + 0.2);  // the splash is over
    strips = drawn(*death, *robber);
    ASSERT_EQ(strips.size(), 1u);
    EXPECT_EQ(strips[0].textureName, "dying_fallback_robber_running.png");
}

TEST_F(FugitiveTest, AssassinShotFacingWestFallsAtHisOwnSize) {
    auto assassin = person(0, {0, 0}, 0.4f);
    auto walk = Behavior_Walking_Assassin::atDirSizeSpeedDestination(Behavior::West, 0.4f, 1, {-1, 0});
    assassin->behaviorList() = {walk};
    assassin->setCurBehavior(walk);
    auto death = std::make_shared<Behavior_Death_Fallback_Assassin>();
    assassin->setDeathBehavior(death);
    assassin->die();
    const auto strips = drawn(*death, *assassin);
    // The blood splash may be drawn as well, so only the first strip, the fall, is checked.
    ASSERT_GE(strips.size(), 1u);
    EXPECT_EQ(strips[0].textureName, "dying_assassin.png");
    EXPECT_FALSE(mirrored(strips[0]));  // facing west, away from the sheet's east
    EXPECT_NEAR(width(strips[0]), 0.4f, 1e-5);
}

}  // namespace
}  // namespace qm
