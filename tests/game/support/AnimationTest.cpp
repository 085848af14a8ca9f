/*
 * Steps single tweens and packs of them by hand and compares their values with worked-out numbers.
 * A tween gathers the time given to run(), maps it through its curve and finishes only when that
 * time exceeds the duration. A pack plays its tweens in order and either starts over or stops on
 * the last value.
 */
#include "game/support/Animation.h"

#include <gtest/gtest.h>

#include "game/support/AnimationsPack.h"

namespace qm {
namespace {

TEST(AnimationTest, FinishedOnlyOnceTimeIsPastTheDuration) {
    Animation a(0, 10, 1, Animation::Linear);
    for (float expected : {2.5f, 5.0f, 7.5f, 10.0f}) {
        a.run(0.25f);
        EXPECT_FLOAT_EQ(a.getValue(), expected);
    }
    // The time is 1.0 here, equal to the duration, so the value is already final while the tween
    // still counts as running. The next step takes it to 1.25.
    EXPECT_FALSE(a.isFinished());  // exactly at the duration
    a.run(0.25f);
    EXPECT_TRUE(a.isFinished());
    EXPECT_EQ(a.getValue(), 10.0f);
    a.run(0.25f);  // a finished tween stands still
    EXPECT_EQ(a.getCurrentTime(), 1.25f);
    a.reset();
    EXPECT_EQ(a.getValue(), 0.0f);
    EXPECT_FALSE(a.isFinished());
}

TEST(AnimationTest, TheFourCurves) {
    struct Case {
        int curve;
        float quarter, half, threeQuarters;
    };
    // From 0 to 16 over 4 s, sampled at 1, 2 and 3 s.
    for (Case c : {Case{Animation::Linear, 4, 8, 12}, Case{Animation::EaseIn, 1, 4, 9},
                   Case{Animation::EaseOut, 7, 12, 15}, Case{Animation::EaseInOut, 2, 8, 14}, Case{7, 0, 0, 0}}) {
        SCOPED_TRACE(c.curve);
        // The expected numbers for the quadratic curves follow from the share of time: a quarter
        // gives 16 * 0.0625 = 1 easing in and 16 * (1 - 0.5625) = 7 easing out. Curve 7 is none of
        // the four and stays at 0 until the tween has finished.
        Animation a(0, 16, 4, c.curve);
        a.run(1);
        EXPECT_FLOAT_EQ(a.getValue(), c.quarter);
        a.run(1);
        EXPECT_FLOAT_EQ(a.getValue(), c.half);
        a.run(1);
        EXPECT_FLOAT_EQ(a.getValue(), c.threeQuarters);
        a.run(1.5f);
        EXPECT_EQ(a.getValue(), 16.0f);  // any curve ends on the final value
    }
}

TEST(AnimationTest, DiscardedFramesNeitherAdvanceNorStart) {
    Animation a(1, 2, 1, Animation::Linear);
    int started = 0;
    a.setDelegateToCallMethodWhenAnimationStart([&] { ++started; });
    a.setNumberOfInitialFramesToDiscard(3);
    for (int i = 0; i < 3; ++i) a.run(0.5f);
    EXPECT_EQ(started, 0);
    EXPECT_EQ(a.getCurrentTime(), 0.0f);
    // The fourth call is the first to count: it fires the start call, and 0.5 + 0.25 s then give 1
    // + 0.75.
    a.run(0.5f);
    a.run(0.25f);
    EXPECT_EQ(started, 1);
    EXPECT_FLOAT_EQ(a.getValue(), 1.75f);
    a.reset();
    a.run(0.5f);
    EXPECT_EQ(started, 1);  // the start call is not given back by a reset
}

TEST(AnimationTest, NoDurationGivesNoNumberThatIsNotANumber) {
    Animation a(3, 5, 0, Animation::EaseInOut);
    // Dividing the time by the duration would be 0 / 0 here, so the start value has to come back
    // without that division.
    a.run(0);
    EXPECT_EQ(a.getValue(), 3.0f);
    a.run(0.01f);
    EXPECT_TRUE(a.isFinished());
    EXPECT_EQ(a.getValue(), 5.0f);
}

TEST(AnimationsPackTest, PlaysInTurnAndALoopSpendsOneStepOnItsReset) {
    AnimationsPack pack(true);
    pack.addAnimation(std::make_shared<Animation>(0, 1, 1, Animation::Linear));
    pack.addAnimation(std::make_shared<Animation>(1, 0, 1, Animation::Linear));
    std::vector<float> values;
    for (int i = 0; i < 7; ++i) {
        // The second step reaches 1.2 s and finishes the first tween, but the 0.2 s left over is
        // dropped: the second tween starts from zero and shows 1 - 0.6 = 0.4.
        pack.run(0.6f);
        values.push_back(pack.getValue());
    }
    // 0.6, finished (1), then the second: 0.4, finished (0); the loop resets; 0.6 again.
    std::vector<float> expected{0.6f, 1.0f, 0.4f, 0.0f, 0.0f, 0.6f, 1.0f};
    ASSERT_EQ(values.size(), expected.size());
    for (size_t i = 0; i < values.size(); ++i) EXPECT_NEAR(values[i], expected[i], 1e-6) << i;
    EXPECT_EQ(values[4], 0.0f);
    EXPECT_EQ(pack.currentAnimationIndex(), 0u);
}

TEST(AnimationsPackTest, OnceItStopsAndResetLeavesItEmpty) {
    AnimationsPack pack(false);
    // A pack with nothing in it counts as finished, so a caller waiting for the end does not wait
    // forever.
    EXPECT_TRUE(pack.isFinished());
    pack.addAnimation(std::make_shared<Animation>(0, 1, 0.5f, Animation::Linear));
    pack.setNumberOfInitialFramesToDiscard(1);
    pack.run(0.4f);
    EXPECT_EQ(pack.getValue(), 0.0f);
    pack.run(0.4f);
    pack.run(0.4f);
    EXPECT_TRUE(pack.isFinished());
    pack.run(0.4f);
    EXPECT_EQ(pack.getValue(), 1.0f);
    // Unlike a tween's reset, which rewinds it, a pack's reset throws its tweens away. They have
    // to be added again before the next run.
    pack.reset();
    EXPECT_TRUE(pack.isEmpty());
    EXPECT_TRUE(pack.isFinished());
    EXPECT_EQ(pack.getValue(), 0.0f);  // asked anyway: logged, no crash
}

}  // namespace
}  // namespace qm
