// The enemy sniper waiting and firing in a loop, and the rifleman's bursts:
// shots counted across restarts, the victim (or the player) killed at the count.
#include "game/behaviors/Behavior_Shooting_Sniper.h"

#include <gtest/gtest.h>

#include <cmath>

#include "game/behaviors/Behavior_Death.h"
#include "game/behaviors/Behavior_Shooting_AK47.h"
#include "game/behaviors/Behavior_Standing.h"
#include "game/behaviors/Behavior_Standing_Sniper.h"
#include "game/engine/GameLogic.h"
#include "support/BehaviorScene.h"

namespace qm {
namespace {

// Gives the tests three ways to drive a gunman: his whole script through runFrames, a single
// behaviour through stepAt, or direct calls with the clock set by hand. The sniper counts one shot
// per start of his pose, while the rifleman counts one at the start and more as time passes, so
// the tests choose their times differently for the two.
class GunmenTest : public test::BehaviorSceneTest {
protected:
    void SetUp() override {
        BehaviorSceneTest::SetUp();
        useSheets({"standing_sniper_beret", "shooting_sniper_beret", "hurt", "shooting_ak47", "shooting_et_criminal",
                   "shooting_ak47_south", "shooting_ak47_south_green"});
    }
    // A person standing about, who can be killed.
    std::shared_ptr<Character> victimAt(Point pos = {-1, 0}) {
        auto victim = person(0, pos);
        auto standing = Behavior_Standing::atDirSize(Behavior::East, 0.3f);
        victim->behaviorList() = {standing};
        victim->setCurBehavior(standing);
        victim->setDeathBehavior(std::make_shared<Behavior_Death>());
        return victim;
    }
    // Runs the character's script for n frames (each a step, then a draw).
    void runFrames(Character& character, int n) {
        // The draw is part of the frame: the sniper's pose notes during drawing that its frames
        // have played, and the next step reads that note to end. Without drawing, the script would
        // stay in the firing pose.
        for (int i = 0; i < n; ++i) {
            setGameTime(GameLogic::getGameTime() + kFrame);
            character.behaviourLogicCurTime(kFrame, GameLogic::getGameTime());
            character.draw();
        }
    }
    void runUntil(Character& character, double t) {
        // Rounds up to whole frames, so the clock reaches at least t. The 1e-6 keeps a quotient
        // such as 3.0000001 from costing a fourth frame. A time already past gives no frames.
        runFrames(character, int(std::ceil((t - GameLogic::getGameTime()) / kFrame - 1e-6)));
    }
    // One step of a behaviour at the game time t.
    bool stepAt(Behavior& behavior, Character& character, double t) {
        // Both clocks get the same t, but the step length stays kFrame however far t jumps, so a
        // large jump counts as one step.
        setGameTime(t);
        return behavior.applyToCharacterDtCurTime(character, kFrame, t);
    }
    // Builds a sniper whose script alternates one second of waiting with the firing pose. The
    // optional last argument hands back the firing behaviour, so that a test can read its count.
    std::shared_ptr<Character> sniperWith(const std::shared_ptr<Character>& victim, int32_t nShotsToKill,
                                          std::shared_ptr<Behavior_Shooting_Sniper>* shooting = nullptr) {
        auto sniper = person(2, {0.5f, 0.5f}, 0.3f);
        auto waiting = Behavior_Standing_Sniper::atDirSize(Behavior::South, 0.3f);
        waiting->setDuration(1);
        auto firing =
            Behavior_Shooting_Sniper::atDirSizeVictimNShotsToKill(Behavior::South, 0.3f, victim, nShotsToKill);
        sniper->behaviorList() = {waiting, firing};
        sniper->setCurBehavior(waiting);
        // Started by hand, so that the second of waiting is counted from the current game time.
        waiting->didStart(*sniper);
        if (shooting) *shooting = firing;
        return sniper;
    }
};

// A cycle lasts about 1.458 s, so the firing starts near 1.0, 2.46 and 3.92 s; the times below are
// picked between these moments.
TEST_F(GunmenTest, SniperKillsItsVictimAtTheNthStartOfItsShootingPose) {
    auto victim = victimAt();
    std::shared_ptr<Behavior_Shooting_Sniper> firing;
    auto sniper = sniperWith(victim, 3, &firing);
    // Each cycle: 1 s waiting, then the ten firing frames (0.4583 s) end the pose.
    runUntil(*sniper, 1.1);
    EXPECT_EQ(sniper->curBehavior(), firing);
    EXPECT_EQ(firing->nShots, 1);
    EXPECT_EQ(timesPlayed("tiro_9_menor"), 1);
    runUntil(*sniper, 1.7);
    EXPECT_NE(sniper->curBehavior(), firing);  // back to waiting once the frames have played
    // After the second start and before the third, so the count is 2 and the victim has one shot
    // left.
    runUntil(*sniper, 3.5);
    EXPECT_EQ(firing->nShots, 2);
    EXPECT_TRUE(victim->isAlive());
    // The third start: the victim dies on its first step.
    while (firing->nShots < 3) runFrames(*sniper, 1);
    // The third start has counted and sounded its shot, yet the victim lives: the kill happens in
    // a step, not in didStart.
    EXPECT_EQ(timesPlayed("tiro_9_menor"), 3);
    EXPECT_TRUE(victim->isAlive());
    runFrames(*sniper, 1);
    EXPECT_FALSE(victim->isAlive());
    // The shooter had a victim, so the player is spared.
    EXPECT_FALSE(level->playerWasKilled());
    // Later steps kill again harmlessly.
    runFrames(*sniper, 180);
    EXPECT_FALSE(victim->isAlive());
}

TEST_F(GunmenTest, SniperShotShowsItsFramesAndOneFlashFrameBesideTheMuzzle) {
    auto sniper = person(2, {0.5f, 0.5f}, 0.3f);
    auto firing = Behavior_Shooting_Sniper::atDirSizeVictimNShotsToKill(Behavior::South, 0.3f, nullptr, 5);
    // Scaled by the size 0.3: -0.06 * 0.3 across and 0.1 * 0.3 up.
    EXPECT_NEAR(firing->dTargetPos().x, -0.018f, 1e-6);
    EXPECT_NEAR(firing->dTargetPos().y, 0.03f, 1e-6);
    setGameTime(2);
    firing->didStart(*sniper);
    auto first = drawn(*firing, *sniper);
    ASSERT_EQ(first.size(), 2u);
    EXPECT_EQ(first[0].textureName, "shooting_sniper_beret.png");
    EXPECT_EQ(first[1].textureName, "hurt.png");
    EXPECT_TRUE(isFrame(first[1], "tc_hurt_shooting_light"));
    const Point muzzle = firing->shotPosForCharacter(*sniper);
    // The muzzle is 0.4 of the size to the left and 0.25 of it below the sniper: 0.12 and 0.075.
    EXPECT_NEAR(muzzle.x, 0.5f - 0.12f, 1e-6);
    EXPECT_NEAR(muzzle.y, 0.5f - 0.075f, 1e-6);
    setGameTime(2.05);  // past the flash's one frame of 0.0458 s
    // The first draw after the flash's frame still includes the flash; the draw at 2.07 no longer
    // does.
    EXPECT_EQ(drawn(*firing, *sniper).size(), 2u);
    setGameTime(2.07);
    EXPECT_EQ(drawn(*firing, *sniper).size(), 1u);
    EXPECT_FALSE(firing->applyToCharacterDtCurTime(*sniper, kFrame, 2.07));
    setGameTime(2.47);
    // The draw comes before the step because it sets hasFinished. Ten frames of 0.0458 s end at
    // about 2.458, so 2.47 is past them.
    drawn(*firing, *sniper);
    EXPECT_TRUE(firing->hasFinished);
    EXPECT_TRUE(firing->applyToCharacterDtCurTime(*sniper, kFrame, 2.47));
    // A restart re-arms the flags and counts one more shot.
    firing->didStart(*sniper);
    EXPECT_FALSE(firing->hasFinished);
    EXPECT_FALSE(firing->hasFinishedLight);
    EXPECT_EQ(firing->nShots, 2);
    // Another style is not drawn but still flashes, and ends only by its duration.
    auto other = person(0);
    firing->didStart(*other);
    // The single strip is the flash, as style 0 has no body in this pose.
    ASSERT_EQ(drawn(*firing, *other).size(), 1u);
    setGameTime(10);
    drawn(*firing, *other);
    // With no body frames played and no duration set, the pose goes on even seconds after its
    // start.
    EXPECT_FALSE(firing->applyToCharacterDtCurTime(*other, kFrame, 10));
}

TEST_F(GunmenTest, WaitingSniperPlaysOnceFacingTheViewerInTheBeretOnly) {
    auto waiting = Behavior_Standing_Sniper::atDirSize(Behavior::South, 0.5f);
    // Scaled by the size 0.5: -0.08 * 0.5 across and 0.04 * 0.5 up.
    EXPECT_NEAR(waiting->dTargetPos().x, -0.04f, 1e-6);
    EXPECT_NEAR(waiting->dTargetPos().y, 0.02f, 1e-6);
    auto beret = person(2);
    waiting->didStart(*beret);
    setGameTime(5);
    auto held = drawn(*waiting, *beret);
    ASSERT_EQ(held.size(), 1u);
    EXPECT_EQ(held[0].textureName, "standing_sniper_beret.png");
    // The waiting does not loop: long after the start it still shows the last of its 45 frames,
    // number 44 counting from zero.
    EXPECT_EQ(frameOf(held[0], "tc_standing_sniper_beret", 45), 44);
    EXPECT_FALSE(mirrored(held[0]));
    EXPECT_TRUE(drawn(*waiting, *person(0)).empty());
}

TEST_F(GunmenTest, ShootersWithoutAVictimKillThePlayerOnce) {
    auto sniper = person(2);
    auto firing = Behavior_Shooting_Sniper::atDirSizeVictimNShotsToKill(Behavior::South, 0.3f, nullptr, 1);
    setGameTime(1);
    firing->didStart(*sniper);
    // The count of one is reached by didStart, but the player dies only in the step that follows.
    EXPECT_FALSE(level->playerWasKilled());
    stepAt(*firing, *sniper, 1.02);
    EXPECT_TRUE(level->playerWasKilled());

    // Clears the result of the sniper's kill, so that the checks below see the rifleman's alone.
    level->myResult = 0;
    auto rifleman = person(1);
    auto burst = Behavior_Shooting_AK47::atDirSizeVictimNShotsToKill(Behavior::East, 0.3f, nullptr, 2);
    burst->didStart(*rifleman);
    // The burst started at 1.02, where the last step left the clock. At 1.2 only the opening shot
    // counts; at 1.5, 0.48 s in, the second one has been fired.
    stepAt(*burst, *rifleman, 1.2);
    EXPECT_FALSE(level->playerWasKilled());
    stepAt(*burst, *rifleman, 1.5);
    EXPECT_TRUE(level->playerWasKilled());
    stepAt(*burst, *rifleman, 1.6);
    // A further step after the kill must leave the result as it was.
    EXPECT_EQ(level->myResult, 19);
}

// The sniper and the rifleman share one victim that is never put in the level, so after the reset
// below only the two behaviours keep it alive.
TEST_F(GunmenTest, AVictimHeldByAGunmanOutlivesTheLevelsHoldAndIsReleasedWithIt) {
    auto victim = victimAt();
    std::weak_ptr<Character> watch = victim;
    auto sniper = person(2);
    auto firing = Behavior_Shooting_Sniper::atDirSizeVictimNShotsToKill(Behavior::South, 0.3f, victim, 1);
    auto burst = Behavior_Shooting_AK47::atDirSizeVictimNShotsToKill(Behavior::East, 0.3f, victim, 1);
    victim.reset();  // the scene lets go of it
    ASSERT_FALSE(watch.expired());
    setGameTime(1);
    firing->didStart(*sniper);
    stepAt(*firing, *sniper, 1.02);
    // Dead but not freed: lock() still finds the character, because both behaviours hold it.
    EXPECT_FALSE(watch.lock()->isAlive());
    EXPECT_FALSE(level->playerWasKilled());
    firing.reset();
    // Letting go of the first shooter is not enough; the victim is freed with the last one.
    EXPECT_FALSE(watch.expired());
    burst.reset();
    EXPECT_TRUE(watch.expired());
}

TEST_F(GunmenTest, RiflemanCountsAShotAtTheStartAndOneEachPointFourSeconds) {
    auto victim = victimAt();
    auto rifleman = person(1, {0, 0}, 0.3f);
    auto burst = Behavior_Shooting_AK47::atDirSizeVictimNShotsToKill(Behavior::East, 0.3f, victim, 3);
    EXPECT_EQ(burst->nShots, 0);
    // The burst starts at 1 s, and the clocks in the table are added to that.
    setGameTime(1);
    burst->didStart(*rifleman);
    EXPECT_EQ(burst->nShots, 1);
    EXPECT_EQ(timesPlayed("ak47_varios_tiros"), 1);
    struct Step {
        double clock;
        int32_t shots;
        bool victimAlive;
    };
    // The times bracket the shots due at 0.4 s and 0.8 s. The third shot is counted and kills
    // within the same step, at 0.81.
    for (Step s : {Step{0.2, 1, true}, Step{0.41, 2, true}, Step{0.79, 2, true}, Step{0.81, 3, false}}) {
        EXPECT_FALSE(stepAt(*burst, *rifleman, 1 + s.clock));
        EXPECT_EQ(burst->nShots, s.shots) << s.clock;
        EXPECT_EQ(victim->isAlive(), s.victimAlive) << s.clock;
    }
    // At most one shot a step, and a later burst goes on from the count reached.
    auto late = Behavior_Shooting_AK47::atDirSizeVictimNShotsToKill(Behavior::East, 0.3f, nullptr, 10);
    late->didStart(*rifleman);
    stepAt(*late, *rifleman, 4);
    // The start was at 1.81 and this step comes 2.19 s later, enough time for five more shots, yet
    // the count goes only from 1 to 2.
    EXPECT_EQ(late->nShots, 2);
    late->didStart(*rifleman);
    // A restart adds its opening shot to the old count instead of beginning again at 1.
    EXPECT_EQ(late->nShots, 3);
    // It ends only with a duration.
    late->setDuration(2);
    // The restart was at 4 s, so 5.9 is 1.9 s in and 6.1 is 2.1 s in, on either side of the
    // duration of 2.
    EXPECT_FALSE(stepAt(*late, *rifleman, 5.9));
    EXPECT_TRUE(stepAt(*late, *rifleman, 6.1));
    // A count of one kills at the first step.
    auto other = victimAt();
    auto quick = Behavior_Shooting_AK47::atDirSizeVictimNShotsToKill(Behavior::West, 0.3f, other, 1);
    quick->didStart(*rifleman);
    stepAt(*quick, *rifleman, 6.12);
    EXPECT_FALSE(other->isAlive());
}

TEST_F(GunmenTest, RiflemanOffsetMovesItsHitAreaBodyAndFlash) {
    const float s = 0.3f;
    // With a count of 99 the player, who would be the target without a victim, is never reached in
    // these drawing checks.
    auto plain = Behavior_Shooting_AK47::atDirSizeVictimNShotsToKill(Behavior::East, s, nullptr, 99);
    EXPECT_NEAR(plain->dTargetPos().x, 0.27f * s, 1e-6);
    EXPECT_NEAR(plain->dTargetPos().y, 0.25f * s, 1e-6);
    auto withOffset = [&](int32_t dir) {
        return Behavior_Shooting_AK47::atDirSizeVictimNShotsToKillWithOffset(dir, s, nullptr, 99, {0.1f, 0});
    };
    auto moved = withOffset(Behavior::East);
    // With an offset the reach is 0.28 of the size instead of 0.27: 0.1 + 0.084 = 0.184, against
    // 0.081 without one.
    EXPECT_NEAR(moved->dTargetPos().x, 0.1f + 0.28f * s, 1e-6);
    EXPECT_NEAR(moved->dTargetPos().y, 0.25f * s, 1e-6);
    auto west = withOffset(Behavior::West);
    // The offset keeps its sign when he faces west; only the reach is turned round, so x is 0.1 -
    // 0.084 = 0.016.
    EXPECT_NEAR(west->dTargetPos().x, 0.1f - 0.28f * s, 1e-6);
    auto south = withOffset(Behavior::South);
    // Facing south, the hit area takes no sideways offset at all.
    EXPECT_NEAR(south->dTargetPos().x, 0, 1e-6);
    auto rifleman = person(1, {0, 0}, s);
    plain->didStart(*rifleman);
    moved->didStart(*rifleman);
    auto a = drawn(*plain, *rifleman), b = drawn(*moved, *rifleman);
    ASSERT_EQ(a.size(), 2u);
    ASSERT_EQ(b.size(), 2u);
    EXPECT_EQ(a[0].textureName, "shooting_ak47.png");
    EXPECT_EQ(a[1].textureName, "hurt.png");
    // Body and flash both move by the plain offset of 0.1; the slightly longer reach affects the
    // hit area and not the drawing.
    for (int i = 0; i < 2; ++i) EXPECT_NEAR(centreX(b[size_t(i)]) - centreX(a[size_t(i)]), 0.1f, 1e-5);
}

// Style and facing together choose the sheet. Styles 1 and 30 are drawn sideways and mirrored in
// opposite cases, while 32 and 35 are drawn facing south.
TEST_F(GunmenTest, RiflemanSheetsAndMirroringByStyleAndFacing) {
    struct Case {
        int32_t style;
        int32_t dir;
        const char* texture;  // nullptr: nothing drawn
        bool mirrored;
        const char* frames;
        int count;
    };
    const Case cases[] = {
        {1, Behavior::East, "shooting_ak47.png", false, "tc_shooting_ak47", 40},
        {1, Behavior::West, "shooting_ak47.png", true, "tc_shooting_ak47", 40},
        {30, Behavior::East, "shooting_et_criminal.png", true, "tc_shooting_et_criminal", 20},
        {30, Behavior::West, "shooting_et_criminal.png", false, "tc_shooting_et_criminal", 20},
        {32, Behavior::South, "shooting_ak47_south.png", true, "tc_walking", 9},
        {35, Behavior::South, "shooting_ak47_south_green.png", true, "tc_walking", 9},
        {1, Behavior::South, nullptr, false, "", 0},
        {0, Behavior::East, nullptr, false, "", 0},
        {32, Behavior::East, nullptr, false, "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("style " + std::to_string(c.style) + " dir " + std::to_string(c.dir));
        auto gunman = person(c.style, {0, 0}, 0.3f);
        auto burst = Behavior_Shooting_AK47::atDirSizeVictimNShotsToKill(c.dir, 0.3f, nullptr, 99);
        // Moves the clock on, so that each case starts its burst at a time of its own.
        setGameTime(GameLogic::getGameTime() + 1);
        burst->didStart(*gunman);
        setGameTime(GameLogic::getGameTime() + 5);  // long after the burst's frames: the last one stays
        auto strips = drawn(*burst, *gunman);
        if (!c.texture) {
            // An undrawn rifleman shows no flash either, unlike the sniper, whose flash appears
            // even without a body.
            EXPECT_TRUE(strips.empty());
            continue;
        }
        ASSERT_EQ(strips.size(), 2u);
        EXPECT_EQ(strips[0].textureName, c.texture);
        EXPECT_EQ(mirrored(strips[0]), c.mirrored);
        EXPECT_EQ(frameOf(strips[0], c.frames, c.count), c.count - 1);
        EXPECT_EQ(strips[1].textureName, "hurt.png");
        // The flash is turned together with the body, so it stays on the side of the gun.
        EXPECT_EQ(mirrored(strips[1]), c.mirrored);
        // Either of the two flash frames will do; the check is that the strip shows one of them.
        EXPECT_GE(frameOf(strips[1], "tc_hurt_shooting_light_ak47", 2), 0);
    }
}

}  // namespace
}  // namespace qm
