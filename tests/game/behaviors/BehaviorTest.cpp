/*
 * Checks the ground rules that behaviours share: when they end, where they put the hit area, which
 * direction's drawing and offset they take, and how key frames and sprite sheets are read over
 * time. Behaviours are set up by hand and asked for one answer at a time, mostly with the time
 * passed in as an argument. Where the shared game clock matters, a test sets it before the
 * behaviour reads it.
 */
#include "game/behaviors/Behavior.h"

#include <gtest/gtest.h>

#include "game/behaviors/Behavior_Sailing.h"
#include "game/behaviors/Behavior_Walking.h"
#include "game/behaviors/SpriteAnimation.h"
#include "game/engine/GameLogic.h"
#include "support/BehaviorScene.h"

namespace qm {
namespace {

using test::BehaviorSceneTest;

// Records which direction's drawing the dispatch chose.
struct DirectionProbe : Behavior {
    // Stays empty when the dispatch calls none of the overrides, which is how a direction outside
    // the known ones shows up.
    std::string drawnAs;
    void drawEast(Character&) override { drawnAs = "east"; }
    void drawNorthEast(Character&) override { drawnAs = "north-east"; }
    void drawNorth(Character&) override { drawnAs = "north"; }
    void drawNorthWest(Character&) override { drawnAs = "north-west"; }
    void drawWest(Character&) override { drawnAs = "west"; }
    void drawSouthWest(Character&) override { drawnAs = "south-west"; }
    void drawSouth(Character&) override { drawnAs = "south"; }
    void drawSouthEast(Character&) override { drawnAs = "south-east"; }
    // The eight unit offsets all differ, so the value of dTargetPos tells both which direction was
    // taken and by what size it was multiplied.
    Point dPosEast() const override { return {1, 0}; }
    Point dPosNorthEast() const override { return {1, 1}; }
    Point dPosNorth() const override { return {0, 1}; }
    Point dPosNorthWest() const override { return {-1, 1}; }
    Point dPosWest() const override { return {-1, 0}; }
    Point dPosSouthWest() const override { return {-1, -1}; }
    Point dPosSouth() const override { return {0, -1}; }
    Point dPosSouthEast() const override { return {1, -1}; }
};

class BehaviorBaseTest : public BehaviorSceneTest {};

// The defaults of a behaviour that nobody has configured: a duration of -1 keeps it running even
// at a time of 1e6, and drawing it must not fail although it has nothing to show.
TEST_F(BehaviorBaseTest, PlainBehaviourIsEndlessFacingNowhereAndDrawsNothing) {
    Behavior plain;
    plain.init();
    EXPECT_EQ(plain.duration(), -1);
    EXPECT_EQ(plain.startTime(), 0);
    EXPECT_EQ(plain.drawPhase(), 0);
    EXPECT_EQ(plain.dTargetPos(), (Point{0, 0}));
    EXPECT_EQ(plain.dir(), Behavior::None);
    EXPECT_FALSE(plain.name());
    EXPECT_EQ(plain.type(), -1);
    auto character = person(0);
    EXPECT_FALSE(plain.applyToCharacterDtCurTime(*character, 0.05, 1e6));
    EXPECT_TRUE(drawn(plain, *character).empty());
}

TEST_F(BehaviorBaseTest, DurationEndsStrictlyAfterItHasPassedAndNotAtAll) {
    auto character = person(0);
    struct Case {
        double duration, curTime;
        bool finished;
    };
    // With a start at 10 and a duration of 2, time 12.0 is exactly the end and still counts as
    // running, while 12.01 is past it. Zero and negative durations mean no end at all, so even 1e9
    // does not finish them.
    for (Case c : {Case{2, 12.0, false}, Case{2, 12.01, true}, Case{2, 11, false}, Case{-1, 1e9, false},
                   Case{0, 1e9, false}, Case{-5, 1e9, false}}) {
        Behavior b;
        b.setDuration(c.duration);
        b.setStartTime(10);
        EXPECT_EQ(b.applyToCharacterDtCurTime(*character, 0.05, c.curTime), c.finished)
            << "duration " << c.duration << " at " << c.curTime;
        // hasElapsed must agree with the answer of the step for the same time.
        EXPECT_EQ(b.hasElapsed(c.curTime), c.finished);
    }
}

TEST_F(BehaviorBaseTest, StartStampsTheGameTimeAndPlacesTheHitArea) {
    setGameTime(3.5);
    auto character = person(0, {1, 2});
    // The second argument moves the hit area and leaves the character alone: {1, 2} plus {0.25,
    // -0.5} puts the target at {1.25, 1.5} while pos() stays {1, 2}.
    Behavior b(Behavior::East, {0.25f, -0.5f});
    b.didStart(*character);
    EXPECT_DOUBLE_EQ(b.startTime(), GameLogic::getGameTime());
    EXPECT_NEAR(b.startTime(), 3.5, 1e-6);
    EXPECT_EQ(character->mainTarget()->getPos(), (Point{1.25f, 1.5f}));
    EXPECT_EQ(character->pos(), (Point{1, 2}));
}

TEST_F(BehaviorBaseTest, EachDirectionDrawsItsOwnPoseAndTakesItsOwnOffset) {
    auto character = person(0);
    const char* names[] = {"east", "north-east", "north", "north-west", "west", "south-west", "south", "south-east"};
    // Runs past both ends of the eight directions: -1, 8 and 9 must draw nothing and give a zero
    // offset. The known flag also keeps names from being indexed outside its eight entries.
    for (int dir = -1; dir <= 9; ++dir) {
        DirectionProbe probe;
        probe.initWithDirSize(dir, 2);
        probe.draw(*character);
        const bool known = dir >= 0 && dir < 8;
        EXPECT_EQ(probe.drawnAs, known ? names[dir] : "") << dir;
        if (!known) {
            EXPECT_EQ(probe.dTargetPos(), (Point{0, 0})) << dir;
        }
    }
    DirectionProbe northWest;
    northWest.initWithDirSize(Behavior::NorthWest, 2);
    // The unit offset {-1, 1} times the size 2.
    EXPECT_EQ(northWest.dTargetPos(), (Point{-2, 2}));
    EXPECT_EQ(Behavior::opposite(Behavior::East), Behavior::West);
    EXPECT_EQ(Behavior::opposite(Behavior::SouthEast), Behavior::NorthWest);
}

TEST_F(BehaviorBaseTest, OffsetScalesWithSizeForTheCurrentDirection) {
    Behavior_Walking walking;
    walking.initWithDirSize(Behavior::East, 0.3f);
    // Per unit of size the eastward offset is (-0.038, 0.24), so a size of 0.3 gives (-0.0114,
    // 0.072).
    EXPECT_FLOAT_EQ(walking.dTargetPos().x, -0.0114f);
    EXPECT_FLOAT_EQ(walking.dTargetPos().y, 0.072f);
    // The offset is worked out from the direction held at the time of the call, so changing it
    // after the initialisation is enough to bring the offset to zero.
    walking.setDir(Behavior::None);
    EXPECT_EQ(walking.dPosForSize(0.3f), (Point{0, 0}));
}

TEST_F(BehaviorBaseTest, FramesMirrorAwayFromTheDirectionTheSheetFaces) {
    Behavior_Walking walking;
    walking.setDir(Behavior::East);
    EXPECT_FALSE(walking.invX());
    walking.setDir(Behavior::West);
    EXPECT_TRUE(walking.invX());
    Behavior_Sailing boat;  // the boat picture faces west
    boat.setDir(Behavior::West);
    EXPECT_FALSE(boat.invX());
    boat.setDir(Behavior::East);
    EXPECT_TRUE(boat.invX());
}

TEST_F(BehaviorBaseTest, KeyFramesClampAtBothEndsAndInterpolateBetween) {
    const KeyFrame path[] = {{{0, 0}, 0}, {{1, 2}, 1}};
    struct Case {
        double t;
        Point expected;
    };
    // Half way in time is half way along the path, and times before the first or after the last
    // key frame give that end's point instead of running on.
    for (Case c : {Case{0.5, {0.5f, 1}}, Case{1, {1, 2}}, Case{5, {1, 2}}, Case{-1, {0, 0}}, Case{0, {0, 0}}}) {
        EXPECT_EQ(Behavior::InterpolateKeyFrameKeyFramesCount(c.t, path, 2), c.expected) << c.t;
    }
    // Key frames of equal time are passed over; no key frames give the origin.
    const KeyFrame jump[] = {{{0, 0}, 0}, {{5, 5}, 1}, {{1, 1}, 1}, {{3, 3}, 2}};
    // At 1.5 the point lies half way between {1, 1} at 1 and {3, 3} at 2, which is {2, 2}.
    // Starting from the earlier key frame of the same time, {5, 5}, would give {4, 4}.
    EXPECT_EQ(Behavior::InterpolateKeyFrameKeyFramesCount(1.5, jump, 4), (Point{2, 2}));
    EXPECT_EQ(Behavior::InterpolateKeyFrameKeyFramesCount(1.5, {}, 0), (Point{0, 0}));
    EXPECT_EQ(Behavior::InterpolateKeyFrameKeyFramesCount(1.5, path, 7), (Point{1, 2}));  // count past the list
}

TEST_F(BehaviorBaseTest, AnimationClockRunsFromTheStartLessThePhase) {
    setGameTime(2);
    Behavior b;
    b.setStartTime(0.5);
    b.setDrawPhase(0.25);
    // 2 now, less the start at 0.5, less the phase of 0.25, leaves 1.25.
    EXPECT_NEAR(b.drawTimer(), 1.25, 1e-6);
}

TEST_F(BehaviorBaseTest, WalkingCycleShowsItsFramesOnTheirBoundaries) {
    const SpriteAnimation walking{"tc_walking", "tpf_walking", 9};
    EXPECT_NEAR(walking.period(), 0.7333333, 1e-6);
    struct Case {
        double clock;
        int frame;  // from 0
    };
    const double cycle = walking.period();
    // The frames do not last equally long: nine even shares of 0.7333 s would be 0.0815 s each,
    // yet frame 1 already shows at 0.05. The sum 0.7333 + 0.7333334 falls just short of two full
    // cycles and so still shows the last frame, while a hair past one cycle is back at frame 0.
    for (Case c : {Case{0, 0}, Case{0.05, 1}, Case{0.0458, 0}, Case{0.14, 2}, Case{0.7, 8}, Case{cycle + 1e-6, 0},
                   Case{0.7333 + 0.7333334, 8}, Case{cycle + 0.05, 1}}) {
        EXPECT_EQ(walking.loopingFrameAt(c.clock), c.frame) << c.clock;
    }
}

TEST_F(BehaviorBaseTest, OneShotAnimationHoldsItsLastFrameAndSaysItEnded) {
    useSheets({"hurt"});
    const SpriteAnimation wall{"tc_hurt_blood_wall", "tpf_hurt_blood_wall", 2};
    EXPECT_FALSE(wall.drawOnce(0, 0, false, 0.1, 1));
    EXPECT_EQ(test::BehaviorSceneTest::frameOf(graphics->strips().back(), "tc_hurt_blood_wall", 2), 1);
    EXPECT_TRUE(wall.drawOnce(0, 0, false, 5, 1));
    EXPECT_EQ(test::BehaviorSceneTest::frameOf(graphics->strips().back(), "tc_hurt_blood_wall", 2), 1);
    // Going back to clock 0 after the end shows frame 0 again, so the answer depends on the clock
    // passed in and not on earlier draws.
    EXPECT_FALSE(wall.drawOnce(0, 0, false, 0, 1));
    EXPECT_EQ(test::BehaviorSceneTest::frameOf(graphics->strips().back(), "tc_hurt_blood_wall", 2), 0);
}

}  // namespace
}  // namespace qm
