#include "platform/desktop/DesktopMotion.h"

#include <gtest/gtest.h>

#include <cmath>

#include "core/Settings.h"
#include "support/TestSupport.h"

namespace qm {
namespace {

using Key = DesktopMotion::Key;

class DesktopMotionTest : public test::VirtualTimeTest {
protected:
    static DesktopMotion::Tuning tuning(double sensitivity) {
        DesktopMotion::Tuning t;
        t.mouseSensitivity = sensitivity;
        return t;
    }
};

TEST_F(DesktopMotionTest, MouseMotionTiltsOnlyInTiltModeBySensitivity) {
    for (double sensitivity : {0.001, 0.003, 0.01}) {
        SCOPED_TRACE(sensitivity);
        DesktopMotion motion(tuning(sensitivity));
        motion.mouseMoved(40, 0);  // no tilt mode: a plain pointer move
        EXPECT_EQ(motion.targetAttitude().pitch, 0);

        motion.tiltButton(true);
        motion.mouseMoved(30, -10);  // right and up
        motion.mouseMoved(10, 0);
        // Right turns the view right (pitch), up looks up (roll).
        EXPECT_NEAR(motion.targetAttitude().pitch, 40 * sensitivity, 1e-12);
        EXPECT_NEAR(motion.targetAttitude().roll, 10 * sensitivity, 1e-12);
        motion.tiltButton(false);
        motion.mouseMoved(100, 100);
        // A phone stays where it was tilted to.
        EXPECT_NEAR(motion.targetAttitude().pitch, 40 * sensitivity, 1e-12);
    }
}

TEST_F(DesktopMotionTest, TheSensitivityAndKeyTiltAreSettings) {
    Settings::shared().set("motion.mouseSensitivity", 0.02);
    Settings::shared().set("motion.keyTilt", 0.5);
    DesktopMotion::Tuning t = DesktopMotion::tuningFromSettings();
    Settings::reset();
    EXPECT_EQ(t.mouseSensitivity, 0.02);
    EXPECT_EQ(t.keyTilt, 0.5);
    EXPECT_EQ(DesktopMotion::tuningFromSettings().mouseSensitivity, 0.003);  // resources/settings.json
}

TEST_F(DesktopMotionTest, TiltModeTogglesAndIsReportedToThePump) {
    DesktopMotion motion(tuning(0.01));
    std::vector<bool> changes;
    motion.setTiltModeListener([&](bool on) { changes.push_back(on); });
    motion.keyDown(Key::ToggleTiltMode);
    motion.mouseMoved(0, 20);
    motion.tiltButton(true);  // already on: no change
    motion.tiltButton(false);
    motion.keyDown(Key::ToggleTiltMode);
    EXPECT_EQ(changes, (std::vector<bool>{true, false}));
    EXPECT_NEAR(motion.targetAttitude().roll, -0.2, 1e-12);
    motion.keyDown(Key::Recenter);
    EXPECT_EQ(motion.targetAttitude().roll, 0);
}

TEST_F(DesktopMotionTest, KeysAndStickTiltWhileHeldWithinTheLimits) {
    DesktopMotion motion(tuning(1.0));
    const double k = motion.tuning().keyTilt, m = motion.tuning().maxTilt;
    motion.keyDown(Key::Right);
    motion.keyDown(Key::Up);
    EXPECT_NEAR(motion.targetAttitude().pitch, k, 1e-12);
    EXPECT_NEAR(motion.targetAttitude().roll, k, 1e-12);
    motion.keyUp(Key::Right);
    motion.keyUp(Key::Up);
    EXPECT_EQ(motion.targetAttitude().pitch, 0);

    motion.controllerAxis(DesktopMotion::Axis::X, 0.1);  // inside the dead zone
    EXPECT_EQ(motion.targetAttitude().pitch, 0);
    motion.controllerAxis(DesktopMotion::Axis::X, -1.0);
    motion.controllerAxis(DesktopMotion::Axis::Y, 1.0);  // stick pulled back looks down
    EXPECT_NEAR(motion.targetAttitude().pitch, -k, 1e-12);
    EXPECT_NEAR(motion.targetAttitude().roll, -k, 1e-12);
    motion.releaseAll();
    EXPECT_EQ(motion.targetAttitude().pitch, 0);

    motion.tiltButton(true);
    motion.mouseMoved(1000, 0);
    EXPECT_EQ(motion.targetAttitude().pitch, m);
}

TEST_F(DesktopMotionTest, TheReportedAttitudeFollowsSmoothly) {
    DesktopMotion motion(tuning(0.01));
    motion.setDeviceMotionUpdateInterval(1.0 / 60);
    motion.startDeviceMotionUpdates();
    motion.tiltButton(true);
    motion.mouseMoved(50, 0);  // 0.5 rad at once
    std::vector<double> pitches;
    for (int i = 0; i < 30; ++i) {
        advance(1.0 / 60);
        pitches.push_back(motion.deviceMotion()->attitude.pitch);
    }
    EXPECT_GT(pitches[0], 0.0);
    EXPECT_LT(pitches[0], 0.25);  // no jump in one frame
    for (size_t i = 1; i < pitches.size(); ++i) EXPECT_GT(pitches[i], pitches[i - 1]);
    EXPECT_NEAR(pitches.back(), 0.5, 0.01);
    EXPECT_NEAR(motion.deviceMotion()->gravity.y, -std::sin(pitches.back()), 1e-12);
}

}  // namespace
}  // namespace qm
