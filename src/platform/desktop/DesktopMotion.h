#pragma once
#include <functional>

#include "platform/Motion.h"

namespace qm {

// Tilt on a desktop. The game holds the phone in landscape and moves the scene
// with a speed taken from the tilt: turning the view left or right is the phone's
// pitch, looking up or down its roll, and the speed grows with the square of the
// tilt (fine aim near level, fast sweeps at strong tilts), at most 8 scene units
// a second. The input here asks for a scene speed and reports the tilt that gives
// it, so the game's own rule turns it back into that speed:
// - the mouse, while the game aims (a mission runs, nothing over it) and the
//   window has the focus, holds the pointer and
//   - in look mode (the default) moves the scene by lookSensitivity scene units
//     per pixel: each move is cleared over a short settle and the tilt returns to
//     level by itself once it is, so the scene stops when the mouse stops;
//   - in tilt mode sets a lasting tilt (mouseSensitivity radians per pixel), as a
//     phone stays where it was tilted to;
//   T switches the two in a mission (a note names the mode), C levels the aim again;
// - the right button zooms the scope in a mission and holds the pointer for the mouse
//   to aim outside one;
// - arrow keys or WASD, and a gamepad's stick, ask for a speed that ramps up over
//   keyRamp while held (the stick's by how far it is pushed) and stops on release.
// The game's zoom and inverted aim apply to that speed as to a phone's tilt.
// Input comes from the window's event pump as our own key, button, motion and axis
// calls, never as SDL events; pump() runs once per turn of the pump, just before the
// frame, and is where the input becomes the reported attitude.
class DesktopMotion : public Motion {
public:
    enum class MouseMode { Look, Tilt };
    struct Tuning {
        MouseMode mouseMode = MouseMode::Look;
        double lookSensitivity = 0.003;   // look mode: scene units per pixel, unzoomed
        double lookSettle = 0.05;         // look mode: seconds for the scene to clear 63% of a move
        double mouseSensitivity = 0.003;  // tilt mode: radians per pixel of mouse motion
        double keyTilt = 0.35;            // radians whose speed a held key or a full stick reaches
        double keyRamp = 0.25;            // seconds for a held key to reach its speed
        double maxTilt = 1.2;             // tilt mode: radians either way, pitch and roll
        double smoothing = 0.05;          // tilt mode: seconds for the mouse's tilt to close 63% of a jump
        double stickDeadZone = 0.15;      // share of the stick's travel that counts as centred
    };
    static constexpr double kMaxSpeed = 8;     // the game's cap on the scene's speed, units per second
    static constexpr double kMaxStep = 0.05;   // the game's cap on one frame's time step

    // The settings "motion.mouseMode", "motion.lookSensitivity", "motion.mouseSensitivity"
    // and "motion.keyTilt" over the defaults.
    static Tuning tuningFromSettings();

    enum class Key { Left, Right, Up, Down, SwitchMouseMode, LevelAim };
    enum class Axis { X, Y };
    struct Velocity {
        double x = 0, y = 0;
    };

    explicit DesktopMotion(Tuning tuning = tuningFromSettings());

    bool isGyroAvailable() const override { return true; }

    // Once per turn of the event pump, after its events and before the frame: asks the game
    // whether it aims (holding or freeing the pointer), moves the input on to now and takes a
    // fresh sample when device motion runs.
    void pump();

    void keyDown(Key key);
    void keyUp(Key key);
    void tiltButton(bool down);                    // the right mouse button
    void mouseMoved(double dx, double dy);         // relative motion in window pixels; y grows downwards
    void controllerAxis(Axis axis, double value);  // -1 .. 1; y grows downwards
    // While text is typed: keys, button and stick let go.
    void releaseAll();
    // The window lost the focus: the pointer goes free and every tilt is level at once.
    void focusLost();
    void focusGained();

    MouseMode mouseMode() const { return mode_; }
    bool isAiming() const { return aiming_; }          // the game's answer at the last pump
    bool isPointerHeld() const { return pointerHeld_; }
    // Told when the pointer is to be held (hidden, relative motion) or let go.
    void setPointerListener(std::function<void(bool held)> listener) { pointerListener_ = std::move(listener); }

    // The scene speed the input asks for at the last pump, before the game's zoom and inversion.
    Velocity velocity() const { return velocity_; }
    // Tilt mode: the lasting tilt the mouse set (pitch turns right, roll looks up), before its ease.
    Attitude mouseTilt() const;
    const Tuning& tuning() const { return tuning_; }

    // The note shown when the mode switches.
    static const char* noteFor(MouseMode mode);

protected:
    Attitude attitudeAt(double now) override;

private:
    void step(double now);
    void updatePointer();
    void zeroTilt();

    Tuning tuning_;
    MouseMode mode_;
    bool aiming_ = false, focused_ = true, rightButton_ = false, pointerHeld_ = false;
    std::function<void(bool)> pointerListener_;

    Velocity look_;                       // look mode: scene distance still to clear
    double mousePitch_ = 0, mouseRoll_ = 0;  // tilt mode
    double easedPitch_ = 0, easedRoll_ = 0;
    bool left_ = false, right_ = false, up_ = false, down_ = false;
    double stickX_ = 0, stickY_ = 0;
    Velocity keys_;                       // ramped share of the keys' full speed, -1 .. 1
    Velocity velocity_;
    Attitude current_;
    double lastTime_ = -1;
};

}  // namespace qm
