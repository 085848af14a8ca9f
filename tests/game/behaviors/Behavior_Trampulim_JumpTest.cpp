/*
 * Checks the trampoline stunts, and the fall after a death in mid-air, by setting the game clock
 * to chosen moments and comparing the strips drawn, the jumper's position and its hit area. The
 * tests of single stunts share one jumper: drawing a stunt moves that jumper and writes its
 * position into the shared death behavior's origin, so a fall begins where the body was last
 * drawn. Drawing also has to come before stepping, because a step reports the end of a stunt only
 * after a draw past its bounce. The last test leaves both to the scene's own frames.
 */
#include "game/behaviors/Behavior_Trampulim_Jump.h"

#include <gtest/gtest.h>

#include "game/behaviors/Behavior_Death_Trampulim.h"
#include "game/behaviors/Behavior_Trampulim_AcrobaciaA.h"
#include "game/behaviors/Behavior_Trampulim_AcrobaciaB.h"
#include "game/engine/GameLogic.h"
#include "game/engine/FrameRegistry.h"
#include "game/engine/Human.h"
#include "game/engine/MirroredSprites.h"
#include "support/BehaviorScene.h"

namespace qm {
namespace {

// Both coordinates are non-zero, so a body or mat placed relative to the world's origin instead of
// this point fails the position checks.
const Point kTrampoline{1, -0.5f};

class TrampolineTest : public test::BehaviorSceneTest {
protected:
    void SetUp() override {
        BehaviorSceneTest::SetUp();
        useSheets({"trampulim", "trampulim_jump", "trampulim_acrobacia_A", "trampulim_acrobacia_B", "trampulim_dying",
                   "hurt"});
        jumper = person(0, kTrampoline, 0.3f);
        death = std::make_shared<Behavior_Death_Trampulim>();
        // Origin and destination both begin at the trampoline. Drawing a stunt later moves the
        // origin up to the body, which turns the death into a slide back down.
        death->initWithDirSizeSpeedOriginDestinationFadeOutDelayDuration(Behavior::South, 0.3f, 0.1f, kTrampoline,
                                                                         kTrampoline, 1, 10);
        jumper->setDeathBehavior(death);
    }
    // Starts the stunt now and draws it at clock t; the strips it drew.
    std::vector<GraphicsCall> at(Behavior& stunt, double t) {
        // Time counts from the behavior's own start, so it must have been started, or given a
        // start time, before this call. For a start at 3 and t 0.2 the clock is set to 3.2.
        setGameTime(stunt.startTime() + t);
        return drawn(stunt, *jumper);
    }
    template <class Stunt>
    std::shared_ptr<Stunt> started(int32_t dir = Behavior::South) {
        auto stunt = Stunt::atDirSizeSpeedOrigin(dir, 0.3f, 1, kTrampoline);
        // Moving the clock on first gives stunts started one after another different start times.
        setGameTime(GameLogic::getGameTime() + 1);
        stunt->didStart(*jumper);
        return stunt;
    }
    // The strip shows a frame of the animation mirrored, anchored at `at`, the jumper's size wide.
    void expectDrawnAt(const GraphicsCall& strip, const std::string& frames, Point at, const std::string& what) {
        const int frame = frameOf(strip, frames, 30);
        // A negative index means that the strip shows none of the 30 frames, and it would index
        // outside the sequence below. The assertion leaves only this helper; the calling test
        // carries on.
        ASSERT_GE(frame, 0) << what;
        float quad[8];
        // The expected corners come from the same frame data as the drawing, with mirroring on, so
        // trimmed frames of different shapes compare correctly: four corners, x before y.
        verticesFromTexCoordAndXSize(quad, *FrameRegistry::shared().sequence(frames, 30)[size_t(frame)], true, at.x,
                                     at.y, 0.3f);
        ASSERT_EQ(strip.xy.size(), 8u);
        for (int i = 0; i < 8; ++i) EXPECT_NEAR(strip.xy[size_t(i)], quad[i], 1e-5) << what << " vertex " << i;
    }
    void expectNear(Point actual, Point expected, const std::string& what) {
        EXPECT_NEAR(actual.x, expected.x, 1e-5) << what;
        EXPECT_NEAR(actual.y, expected.y, 1e-5) << what;
    }

    std::shared_ptr<Character> jumper;
    // Held here as well as by the jumper, so that tests can read the origin a stunt writes and
    // draw the fall directly.
    std::shared_ptr<Behavior_Death_Trampulim> death;
};

TEST_F(TrampolineTest, BodyFollowsTheBouncePathAndCarriesTheFallStart) {
    struct Case {
        double t;
        float rise;  // above the trampoline, for a jump of height 0.2
    };
    auto jump = started<Behavior_Trampulim_Jump>();
    // The path is symmetric about its peak at 0.88: 0.64 and 1.12 both lie 0.24 s away and expect
    // half the rise, 0.1. At 1.5 the bounce is over and the body rests at the trampoline's height.
    for (Case c : {Case{0.2, 0}, Case{0.64, 0.1f}, Case{0.88, 0.2f}, Case{1.12, 0.1f}, Case{1.36, 0}, Case{1.5, 0}}) {
        const auto strips = at(*jump, c.t);
        const std::string what = "t " + std::to_string(c.t);
        ASSERT_EQ(strips.size(), 2u) << what;
        EXPECT_EQ(strips[0].textureName, "trampulim.png");
        EXPECT_EQ(strips[1].textureName, "trampulim_jump.png");
        expectNear(jumper->pos(), {kTrampoline.x, kTrampoline.y + c.rise}, what);
        // The mat stays 0.025 below the given point while only the body's strip moves.
        expectDrawnAt(strips[0], "tc_trampulim", {kTrampoline.x, kTrampoline.y - 0.025f}, what);
        expectDrawnAt(strips[1], "tc_trampulim", jumper->pos(), what);
        expectNear(death->origin, jumper->pos(), what);
    }
}

TEST_F(TrampolineTest, HitAreaFollowsEachStuntsKeyFramesScaledBySize) {
    struct Case {
        std::shared_ptr<Behavior> stunt;
        double t;
        Point offset;  // for size 1
    };
    auto jump = started<Behavior_Trampulim_Jump>();
    auto somersault = started<Behavior_Trampulim_AcrobaciaA>();
    auto trick = started<Behavior_Trampulim_AcrobaciaB>();
    const Case cases[] = {
        {jump, 0, {-0.025f, 0}},          {jump, 0.49, {-0.0275f, 0.16f}}, {jump, 2, {-0.025f, 0}},
        {somersault, 0.55, {0.04f, 0.35f}}, {somersault, 0.65, {-0.005f, 0.175f}}, {trick, 0.25, {-0.025f, -0.1f}},
    };
    for (const Case& c : cases) {
        // Each case restarts its stunt, so one stunt can serve several times t. Drawing it then
        // places both the body and the hit area.
        c.stunt->setStartTime(GameLogic::getGameTime() + 1);
        at(*c.stunt, c.t);
        const Point body = jumper->pos();
        const Point target = jumper->mainTarget()->getPos();
        // Subtracting the body's position removes the bounce and leaves the pose's offset. For the
        // jump at 0.49 that is 0.3 * (-0.0275, 0.16) = (-0.00825, 0.048).
        expectNear({target.x - body.x, target.y - body.y}, {0.3f * c.offset.x, 0.3f * c.offset.y},
                   "t " + std::to_string(c.t));
    }
}

TEST_F(TrampolineTest, SomersaultReportsNorthWhileUpsideDownAndIsDrawnEitherWay) {
    auto somersault = started<Behavior_Trampulim_AcrobaciaA>();
    struct Case {
        double t;
        int32_t dir;
    };
    // The pairs 0.61/0.63 and 0.97/0.99 bracket the two moments at which the reported direction
    // flips to 2 and back to 6.
    for (Case c : {Case{0.3, 6}, Case{0.61, 6}, Case{0.63, 2}, Case{0.8, 2}, Case{0.97, 2}, Case{0.99, 6}, Case{1.2, 6}}) {
        const auto strips = at(*somersault, c.t);
        EXPECT_EQ(somersault->dir(), c.dir) << c.t;
        ASSERT_EQ(strips.size(), 2u) << c.t;
        EXPECT_EQ(strips[1].textureName, "trampulim_acrobacia_A.png");
    }
    // Shot at the top of the somersault, the body slides down onto the trampoline in 0.72 s.
    somersault->setStartTime(GameLogic::getGameTime() + 1);
    at(*somersault, 0.88);
    expectNear(jumper->pos(), {kTrampoline.x, kTrampoline.y + 0.25f}, "top");
    jumper->setCurBehavior(somersault);
    jumper->die();
    struct Fall {
        double t;
        Point body;
    };
    // The fall is linear: at 0.36, half of 0.72, x is (1 + 0.975) / 2 = 0.9875 and y is (-0.25 -
    // 0.475) / 2 = -0.3625. After 0.72 the body stays where it landed.
    for (Fall f : {Fall{0, {1, -0.25f}}, Fall{0.36, {0.9875f, -0.3625f}}, Fall{0.72, {0.975f, -0.475f}},
                   Fall{2, {0.975f, -0.475f}}}) {
        const auto strips = at(*death, f.t);
        ASSERT_GE(strips.size(), 2u) << f.t;
        EXPECT_EQ(strips[0].textureName, "trampulim.png");
        EXPECT_EQ(strips[1].textureName, "trampulim_dying.png");
        expectDrawnAt(strips[0], "tc_trampulim", {kTrampoline.x, kTrampoline.y - 0.025f}, "trampoline");
        expectDrawnAt(strips[1], "tc_trampulim_dying", f.body, "body at " + std::to_string(f.t));
        EXPECT_EQ(strips[1].color.a, 1);
    }
}

TEST_F(TrampolineTest, StuntEndsTheStepAfterItsBounceAndNotAtOnceWhenItComesRoundAgain) {
    auto jump = started<Behavior_Trampulim_Jump>();
    // 1.37 and 1.38 bracket the bounce's length of 1.375 s. The draw notes that the bounce is over
    // and the following step reports it.
    at(*jump, 1.37);
    EXPECT_FALSE(jump->applyToCharacterDtCurTime(*jumper, kFrame, GameLogic::getGameTime()));
    at(*jump, 1.38);
    EXPECT_TRUE(jump->applyToCharacterDtCurTime(*jumper, kFrame, GameLogic::getGameTime()));
    // Starting again must clear the end noted by the previous round, or the looping script would
    // skip this stunt on its next turn.
    jump->didStart(*jumper);
    drawn(*jump, *jumper);
    EXPECT_FALSE(jump->applyToCharacterDtCurTime(*jumper, kFrame, GameLogic::getGameTime()));
}

TEST_F(TrampolineTest, JumpOrTrickFacingAnotherWayIsNeverDrawnSoNeverEnds) {
    for (std::shared_ptr<Behavior> stunt : std::initializer_list<std::shared_ptr<Behavior>>{
             started<Behavior_Trampulim_Jump>(Behavior::East), started<Behavior_Trampulim_AcrobaciaB>(Behavior::North)}) {
        // 3 s is well past the bounce, so only the missing drawing keeps the stunt from ending.
        EXPECT_TRUE(at(*stunt, 3).empty());
        EXPECT_FALSE(stunt->applyToCharacterDtCurTime(*jumper, kFrame, GameLogic::getGameTime()));
    }
}

TEST_F(TrampolineTest, TrampolinistLoopsItsThreeStuntsInTheScene) {
    auto person = Human::trampolineAtToSpeedDirSize(kTrampoline, {}, 1, Behavior::South, 0.3f);
    level->addCharacter(person);
    const auto script = person->behaviorList();
    ASSERT_EQ(script.size(), 3u);
    std::vector<std::shared_ptr<Behavior>> seen{person->curBehavior()};
    // These 300 frames have to span three bounces, about 4.125 s, for the fourth entry to appear.
    // Only changes are recorded, so the first stunt is listed again when it comes back.
    for (int i = 0; i < 60 * 5; ++i) {
        frames(1);
        if (person->curBehavior() != seen.back()) seen.push_back(person->curBehavior());
    }
    // B, Jump, A, then B again, each about one bounce long.
    ASSERT_GE(seen.size(), 4u);
    EXPECT_EQ(seen[0], script[0]);
    EXPECT_EQ(seen[1], script[1]);
    EXPECT_EQ(seen[2], script[2]);
    EXPECT_EQ(seen[3], script[0]);
    // Stunts change on frame boundaries, hence a tolerance of two frames around the 1.375 s
    // bounce.
    EXPECT_NEAR(script[2]->startTime() - script[1]->startTime(), 1.375, 2 * kFrame);
}

}  // namespace
}  // namespace qm
