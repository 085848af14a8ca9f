#include "platform/desktop/DesktopMotion.h"

#include <gtest/gtest.h>

#include <cmath>

#include "core/RunLoop.h"
#include "core/Settings.h"
#include "game/engine/GameLogic.h"
#include "game/engine/Level.h"
#include "game/engine/LevelFactory.h"
#include "game/engine/LevelManager.h"
#include "game/records/RecordsManager.h"
#include "platform/Platform.h"
#include "support/EngineTest.h"
#include "support/TestSupport.h"

namespace qm {
namespace {

using Key = DesktopMotion::Key;
using MouseMode = DesktopMotion::MouseMode;

DesktopMotion::Tuning tiltTuning(double sensitivity) {
    DesktopMotion::Tuning t;
    t.mouseMode = MouseMode::Tilt;
    t.mouseSensitivity = sensitivity;
    return t;
}

// The motion source alone, its pump run as the window's loop runs it.
class DesktopMotionTest : public test::VirtualTimeTest {
protected:
    void pumpFor(DesktopMotion& motion, int frames) {
        for (int i = 0; i < frames; ++i) {
            motion.pump();
            advance(1.0 / 60);
        }
    }
};

TEST_F(DesktopMotionTest, InTiltModeTheMouseSetsALastingTiltOnlyWhileThePointerIsHeld) {
    for (double sensitivity : {0.001, 0.003, 0.01}) {
        SCOPED_TRACE(sensitivity);
        DesktopMotion motion(tiltTuning(sensitivity));
        motion.mouseMoved(40, 0);  // not held: a plain pointer move
        EXPECT_EQ(motion.mouseTilt().pitch, 0);

        motion.tiltButton(true);  // outside a mission the right button holds it
        motion.mouseMoved(30, -10);  // right and up
        motion.mouseMoved(10, 0);
        // Right turns the view right (pitch), up looks up (roll).
        EXPECT_NEAR(motion.mouseTilt().pitch, 40 * sensitivity, 1e-12);
        EXPECT_NEAR(motion.mouseTilt().roll, 10 * sensitivity, 1e-12);
        motion.tiltButton(false);
        motion.mouseMoved(100, 100);
        // A phone stays where it was tilted to.
        EXPECT_NEAR(motion.mouseTilt().pitch, 40 * sensitivity, 1e-12);
    }
}

TEST_F(DesktopMotionTest, TheMouseModeSensitivitiesAndKeyTiltAreSettings) {
    Settings::shared().set("motion.mouseSensitivity", 0.02);
    Settings::shared().set("motion.keyTilt", 0.5);
    Settings::shared().set("motion.mouseMode", std::string("tilt"));
    Settings::shared().set("motion.lookSensitivity", 0.004);
    DesktopMotion::Tuning t = DesktopMotion::tuningFromSettings();
    Settings::shared().set("motion.mouseMode", std::string("sideways"));
    Settings::shared().set("motion.lookSensitivity", -1.0);
    DesktopMotion::Tuning odd = DesktopMotion::tuningFromSettings();
    Settings::reset();
    EXPECT_EQ(t.mouseSensitivity, 0.02);
    EXPECT_EQ(t.keyTilt, 0.5);
    EXPECT_EQ(t.mouseMode, MouseMode::Tilt);
    EXPECT_EQ(t.lookSensitivity, 0.004);
    EXPECT_EQ(odd.mouseMode, MouseMode::Look);  // an unknown mode looks
    EXPECT_EQ(odd.lookSensitivity, 0.003);
    // resources/settings.json
    const DesktopMotion::Tuning shipped = DesktopMotion::tuningFromSettings();
    EXPECT_EQ(shipped.mouseSensitivity, 0.003);
    EXPECT_EQ(shipped.mouseMode, MouseMode::Look);
    EXPECT_EQ(shipped.lookSensitivity, 0.003);
}

TEST_F(DesktopMotionTest, ThePointerIsHeldWhileTheGameAimsAndTheWindowHasTheFocus) {
    DesktopMotion motion;
    bool aiming = false;
    std::vector<bool> changes;
    motion.setAimingQuery([&] { return aiming; });
    motion.setPointerListener([&](bool held) { changes.push_back(held); });
    motion.pump();
    EXPECT_FALSE(motion.isPointerHeld());
    aiming = true;  // a mission runs
    motion.pump();
    EXPECT_TRUE(motion.isPointerHeld());
    aiming = false;  // paused, or an alert over it
    motion.pump();
    aiming = true;
    motion.pump();
    motion.focusLost();
    motion.pump();  // still aiming, but the window is elsewhere
    EXPECT_FALSE(motion.isPointerHeld());
    motion.focusGained();
    EXPECT_EQ(changes, (std::vector<bool>{true, false, true, false, true}));
}

TEST_F(DesktopMotionTest, InAMissionTSwitchesTheModeWithANoteCLevelsTheAimAndTheRightButtonZooms) {
    DesktopMotion motion;
    bool aiming = false;
    std::vector<std::string> notes;
    int levelled = 0;
    motion.setAimingQuery([&] { return aiming; });
    motion.setNoteHandler([&](const std::string& text) { notes.push_back(text); });
    motion.setLevelAimHandler([&] { ++levelled; });
    motion.pump();
    motion.keyDown(Key::SwitchMouseMode);  // not in a mission: nothing
    motion.keyDown(Key::LevelAim);
    EXPECT_EQ(motion.mouseMode(), MouseMode::Look);
    EXPECT_EQ(levelled, 0);

    aiming = true;
    motion.pump();
    motion.keyDown(Key::SwitchMouseMode);
    EXPECT_EQ(motion.mouseMode(), MouseMode::Tilt);
    motion.mouseMoved(0, 20);
    EXPECT_NEAR(motion.mouseTilt().roll, -20 * motion.tuning().mouseSensitivity, 1e-12);
    motion.keyDown(Key::LevelAim);
    EXPECT_EQ(levelled, 1);
    EXPECT_EQ(motion.mouseTilt().roll, 0);
    motion.keyDown(Key::SwitchMouseMode);
    EXPECT_EQ(motion.mouseMode(), MouseMode::Look);
    int zooms = 0;
    motion.setZoomHandler([&] { ++zooms; });
    motion.tiltButton(true);  // in a mission the right button zooms
    motion.tiltButton(false);
    EXPECT_EQ(zooms, 1);
    EXPECT_EQ(notes, (std::vector<std::string>{"Mouse: tilt (T switches to look)", "Mouse: look (T switches to tilt)"}));
}

TEST_F(DesktopMotionTest, KeysAndStickAskForASpeedThatRampsUpWhileHeld) {
    DesktopMotion motion;
    const double full = motion.tuning().keyTilt + 8.5 * motion.tuning().keyTilt * motion.tuning().keyTilt;
    pumpFor(motion, 1);  // the window's loop runs
    motion.keyDown(Key::Right);
    pumpFor(motion, 1);
    EXPECT_GT(motion.velocity().x, 0);
    EXPECT_LT(motion.velocity().x, full / 4);  // no jump to full speed
    pumpFor(motion, 30);
    EXPECT_NEAR(motion.velocity().x, full, 1e-9);
    motion.keyDown(Key::Up);
    pumpFor(motion, 30);
    EXPECT_GT(motion.velocity().y, 0);  // up looks up
    motion.keyUp(Key::Right);
    motion.keyUp(Key::Up);
    pumpFor(motion, 1);
    EXPECT_EQ(motion.velocity().x, 0);
    EXPECT_EQ(motion.velocity().y, 0);

    motion.controllerAxis(DesktopMotion::Axis::X, 0.1);  // inside the dead zone
    pumpFor(motion, 30);
    EXPECT_EQ(motion.velocity().x, 0);
    motion.controllerAxis(DesktopMotion::Axis::X, -0.575);  // half its travel past the dead zone
    pumpFor(motion, 30);
    EXPECT_NEAR(motion.velocity().x, -full / 4, 1e-9);  // a quarter: fine aim near the centre
    motion.controllerAxis(DesktopMotion::Axis::X, -1);
    motion.controllerAxis(DesktopMotion::Axis::Y, 1);  // pulled back looks down
    pumpFor(motion, 30);
    EXPECT_NEAR(motion.velocity().x, -full, 1e-9);
    EXPECT_LT(motion.velocity().y, 0);
    motion.releaseAll();
    pumpFor(motion, 1);
    EXPECT_EQ(motion.velocity().x, 0);
}

TEST_F(DesktopMotionTest, InTiltModeTheReportedTiltFollowsTheMouseSmoothly) {
    DesktopMotion motion(tiltTuning(0.01));
    motion.setDeviceMotionUpdateInterval(1.0 / 60);
    motion.startDeviceMotionUpdates();
    motion.pump();
    motion.tiltButton(true);
    motion.mouseMoved(50, 0);  // 0.5 rad at once
    std::vector<double> pitches;
    for (int i = 0; i < 30; ++i) {
        advance(1.0 / 60);
        motion.pump();
        pitches.push_back(motion.deviceMotion()->attitude.pitch);
    }
    EXPECT_GT(pitches[0], 0.0);
    EXPECT_LT(pitches[0], 0.25);  // no jump in one frame
    for (size_t i = 1; i < pitches.size(); ++i) EXPECT_GT(pitches[i], pitches[i - 1]);
    EXPECT_NEAR(pitches.back(), 0.5, 0.01);
    EXPECT_NEAR(motion.deviceMotion()->gravity.y, -std::sin(pitches.back()), 1e-12);
}

// The motion source steering the game's camera in a running mission, one window-loop turn a
// frame: the mouse's events, the pump, then the game's frame.
class DesktopAimTest : public test::EngineTest {
protected:
    static constexpr double k = 0.003;  // scene units per pixel

    void SetUp() override {
        EngineTest::SetUp();
        DesktopMotion::Tuning t;
        t.lookSensitivity = k;
        desktop = std::make_shared<DesktopMotion>(t);
        Platform p = Platform::shared();
        p.motion = desktop;
        Platform::install(p);
        desktop->setAimingQuery([] { return GameLogic::gameStateIsRunning(); });
        LevelFactory::shared().registerLevel("Level_Ponzi", [] { return std::make_shared<Level>(); });
    }
    void TearDown() override {
        desktop->setAimingQuery(nullptr);
        EngineTest::TearDown();
    }
    void play() {
        LevelManager::sharedLevelManager().goChapter(1);
        GameLogic::startGame();
        step();
        ASSERT_TRUE(desktop->isPointerHeld());
    }
    // One turn: the mouse moved by (dx, dy) pixels since the last, then a frame.
    void step(double dx = 0, double dy = 0) {
        if (dx != 0 || dy != 0) desktop->mouseMoved(dx, dy);
        desktop->pump();
        frames(1);
    }
    void steps(int n) {
        for (int i = 0; i < n; ++i) step();
    }
    static Point camera() { return GameLogic::getPosicaoCamera(); }

    std::shared_ptr<DesktopMotion> desktop;
};

TEST_F(DesktopAimTest, AMouseMoveMovesTheSceneInProportionAndThenItStaysStill) {
    play();
    struct Case {
        double dx, dy;
    } cases[] = {{20, 0}, {-60, 0}, {0, -120}, {40, 30}};  // each stays under the speed cap
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.dx << ", " << c.dy);
        const Point before = camera();
        step(c.dx, c.dy);
        steps(59);
        const Point moved = camera();
        // Right moves the view right, up (dy < 0) looks up.
        const double wantX = k * c.dx, wantY = -k * c.dy;
        EXPECT_NEAR(moved.x - before.x, wantX, 0.05 * std::fabs(wantX) + 1e-6);
        EXPECT_NEAR(moved.y - before.y, wantY, 0.05 * std::fabs(wantY) + 1e-6);
        steps(120);  // two seconds later
        EXPECT_EQ(camera().x, moved.x);
        EXPECT_EQ(camera().y, moved.y);
        EXPECT_EQ(desktop->deviceMotion()->attitude.pitch, 0);  // back to level by itself
        EXPECT_EQ(desktop->deviceMotion()->attitude.roll, 0);
    }
}

TEST_F(DesktopAimTest, AFastSweepMovesAtTheSpeedCapAndStopsSoonAfterTheMouse) {
    play();
    const Point start = camera();
    std::vector<float> xs;
    for (int i = 0; i < 9; ++i) {  // 60 px a frame asks for 10.8 units a second
        step(60, 0);
        xs.push_back(camera().x);
    }
    for (size_t i = 3; i < xs.size(); ++i) EXPECT_NEAR((xs[i] - xs[i - 1]) * 60, 8.0, 0.01) << i;
    const float whenStopped = camera().x;
    steps(45);
    const float settled = camera().x;
    EXPECT_LE(settled - whenStopped, 8.0 * 0.05 + 0.01);  // what the speed cap clears in a settle
    EXPECT_LT(settled - start.x, 9 * 60 * k);              // the sweep beyond the cap is not kept
    steps(60);
    EXPECT_EQ(camera().x, settled);
}

TEST_F(DesktopAimTest, InvertedAimAndTheZoomScaleTheMoveAsTheyScaleATilt) {
    play();
    struct Case {
        bool inverted, zoomed;
        double scale;
    } cases[] = {{true, false, -1.0}, {false, true, 1 / 2.2}, {true, true, -1 / 2.2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.inverted << c.zoomed);
        RecordsManager::sharedRecordsManager().setInvertControl(c.inverted);
        if (GameLogic::getZoomedIn() != c.zoomed) GameLogic::toggleZoom();
        const Point before = camera();
        step(60, -60);
        steps(119);
        const double want = c.scale * k * 60;
        EXPECT_NEAR(camera().x - before.x, want, 0.05 * std::fabs(want));
        EXPECT_NEAR(camera().y - before.y, want, 0.05 * std::fabs(want));
    }
}

TEST_F(DesktopAimTest, AHeldKeyMovesAtASteadySpeedAfterItsRampAndStopsOnRelease) {
    play();
    const double full = 0.35 + 8.5 * 0.35 * 0.35;  // the speed of the key's tilt
    desktop->keyDown(Key::Right);
    std::vector<float> xs{camera().x};
    for (int i = 0; i < 60; ++i) {
        step();
        xs.push_back(camera().x);
    }
    EXPECT_LT((xs[1] - xs[0]) * 60, full / 2);  // ramping up
    for (size_t i = 30; i < xs.size(); ++i) EXPECT_NEAR((xs[i] - xs[i - 1]) * 60, full, 1e-3) << i;
    desktop->keyUp(Key::Right);
    steps(6);  // a tenth of a second
    const float stopped = camera().x;
    steps(60);
    EXPECT_EQ(camera().x, stopped);
}

TEST_F(DesktopAimTest, AKeyHeldWhenTheMissionStartsLeavesNoDriftOnceLetGo) {
    desktop->keyDown(Key::Up);
    steps(30);  // on the briefing
    play();
    steps(30);
    EXPECT_GT(camera().y, 0.1f);  // the key moves the scene once the mission runs
    desktop->keyUp(Key::Up);
    step();
    const Point at = camera();
    steps(60);
    EXPECT_EQ(camera().y, at.y);
}

TEST_F(DesktopAimTest, LosingTheFocusLetsThePointerGoAndLevelsTheTiltAtOnce) {
    play();
    step(40, 0);  // mid-move
    desktop->keyDown(Key::Up);
    steps(3);
    ASSERT_NE(desktop->deviceMotion()->attitude.pitch, 0);
    desktop->focusLost();
    EXPECT_FALSE(desktop->isPointerHeld());
    EXPECT_EQ(desktop->deviceMotion()->attitude.pitch, 0);
    EXPECT_EQ(desktop->deviceMotion()->attitude.roll, 0);
    const Point at = camera();
    step(100, 100);  // the mouse no longer aims
    steps(30);
    EXPECT_EQ(camera().x, at.x);
    EXPECT_EQ(camera().y, at.y);
}

TEST_F(DesktopAimTest, ThePointerGoesFreeOnPauseAndTheSceneStopsWithIt) {
    play();
    step(40, 0);
    GameLogic::pause();
    step();
    EXPECT_FALSE(desktop->isPointerHeld());
    GameLogic::unpause();
    step();
    ASSERT_TRUE(desktop->isPointerHeld());
    const Point at = camera();
    steps(60);
    EXPECT_EQ(camera().x, at.x);  // what was left of the move went with the pointer
}

}  // namespace
}  // namespace qm
