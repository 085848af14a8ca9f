/*
 * Checks scripted motion under virtual time: gravity derived from an attitude, the rate of
 * samples, interpolation between attitude keys, and the accelerometer on a device without a
 * gyroscope. Tests set an interval, start updates and advance the clock, then read either the
 * samples passed to the callback or the latest device motion.
 */
#include "platform/headless/ScriptedMotion.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "support/TestSupport.h"

namespace qm {
namespace {

class ScriptedMotionTest : public test::VirtualTimeTest {
protected:
    ScriptedMotion motion;
};

TEST_F(ScriptedMotionTest, GravityFollowsTheAttitudeAsOnThePhone) {
    struct Case {
        Attitude attitude;
        Vector3 gravity;
    };
    const double h = M_PI / 2;
    for (Case c : {Case{{0, 0, 0}, {0, 0, -1}},        // flat on the table, screen up
                   Case{{0, h, 0}, {0, -1, 0}},        // upright, top edge up
                   Case{{h, 0, 0}, {1, 0, 0}},         // rolled onto its right edge
                   Case{{0, 0, 1.3}, {0, 0, -1}}}) {   // turning flat changes nothing
        Vector3 g = Motion::gravityFor(c.attitude);
        // The cosine of a floating-point quarter turn is about 6e-17 rather than 0, so the
        // components are compared with a tolerance.
        EXPECT_NEAR(g.x, c.gravity.x, 1e-12);
        EXPECT_NEAR(g.y, c.gravity.y, 1e-12);
        EXPECT_NEAR(g.z, c.gravity.z, 1e-12);
    }
}

TEST_F(ScriptedMotionTest, SamplesAtTheIntervalAsked) {
    EXPECT_FALSE(motion.deviceMotion());
    std::vector<Acceleration> samples;
    motion.setAccelerometerUpdateInterval(1.0 / 60);
    motion.startAccelerometerUpdates([&](const Acceleration& a) { samples.push_back(a); });
    motion.setDeviceMotionUpdateInterval(1.0 / 30);
    motion.startDeviceMotionUpdates();
    ASSERT_TRUE(motion.deviceMotion());
    // Starting the updates provides a first motion at once, before any time has passed.
    EXPECT_EQ(motion.deviceMotion()->timestamp, 0);

    advance(1.0 + 1e-9);  // sixty steps of 1/60 add up to a hair over 1
    EXPECT_EQ(samples.size(), 60u);
    EXPECT_NEAR(motion.deviceMotion()->timestamp, 1.0, 1e-6);
    EXPECT_NEAR(samples.back().z, -1, 1e-12);

    motion.stopAccelerometerUpdates();
    motion.stopDeviceMotionUpdates();
    advance(1.0 + 1e-9);  // sixty steps of 1/60 add up to a hair over 1
    // Stopping ends the callbacks, while the last motion stays readable with its old timestamp.
    EXPECT_EQ(samples.size(), 60u);
    EXPECT_NEAR(motion.deviceMotion()->timestamp, 1.0, 1e-6);
}

TEST_F(ScriptedMotionTest, ReplaysKeysLinearlyAndHoldsTheLast) {
    motion.addKey(1.0, {0.0, 0.0, 0.0});
    motion.addKey(2.0, {0.4, -0.2, 0.0});
    motion.setDeviceMotionUpdateInterval(0.5);
    motion.startDeviceMotionUpdates();
    std::vector<double> rolls;
    // The roll is read before each step, at 0, 0.5, 1, 1.5, 2 and 2.5 seconds. Before the first
    // key its value applies, at 1.5 the roll is halfway to 0.4, and from 2 on the last key holds.
    for (int i = 0; i < 6; ++i) {
        rolls.push_back(motion.deviceMotion()->attitude.roll);
        advance(0.5);
    }
    std::vector<double> expected{0, 0, 0, 0.2, 0.4, 0.4};
    for (size_t i = 0; i < rolls.size(); ++i) EXPECT_NEAR(rolls[i], expected[i], 1e-12) << i;
    EXPECT_NEAR(motion.deviceMotion()->gravity.y, -std::sin(-0.2), 1e-12);
}

TEST_F(ScriptedMotionTest, WithoutAGyroscopeThereIsNoDeviceMotionButTheAccelerometerRuns) {
    motion.setGyroAvailable(false);
    motion.setAttitude({0, M_PI / 2, 0});
    motion.startDeviceMotionUpdates();
    EXPECT_FALSE(motion.isDeviceMotionActive());
    EXPECT_FALSE(motion.deviceMotion());
    Acceleration last;
    motion.setUserAcceleration({0.1, 0, 0});
    motion.startAccelerometerUpdates([&](const Acceleration& a) { last = a; });
    advance(0.1);
    // The sample is the sum of both parts: 0.1 along x from the user's acceleration and -1 along y
    // from gravity on an upright device.
    EXPECT_NEAR(last.x, 0.1, 1e-12);
    EXPECT_NEAR(last.y, -1, 1e-12);
}

}  // namespace
}  // namespace qm
