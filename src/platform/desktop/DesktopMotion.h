#pragma once
#include <functional>

#include "platform/Motion.h"

namespace qm {

// Tilt on a desktop. The game holds the phone in landscape, so turning the
// view left or right is the phone's pitch and looking up or down its roll:
// - the mouse tilts while the right button is held or tilt mode is toggled on
//   (its motion adds up, as a phone stays where it was tilted to);
// - arrow keys or WASD, and a gamepad's stick, tilt by a fixed angle while
//   held and let go back.
// The reported attitude follows these smoothly (a short exponential ease).
// Input comes from the window's event pump as our own key, button, motion and
// axis calls, never as SDL events.
class DesktopMotion : public Motion {
public:
    struct Tuning {
        double mouseSensitivity = 0.003;  // radians per pixel of mouse motion
        double keyTilt = 0.35;            // radians for a held key or a full stick
        double maxTilt = 1.2;             // radians either way, pitch and roll
        double smoothing = 0.05;          // seconds for the attitude to close 63% of a jump
        double stickDeadZone = 0.15;      // share of the stick's travel that counts as centred
    };
    // The settings "motion.mouseSensitivity" and "motion.keyTilt" over the defaults.
    static Tuning tuningFromSettings();

    enum class Key { Left, Right, Up, Down, ToggleTiltMode, Recenter };
    enum class Axis { X, Y };

    explicit DesktopMotion(Tuning tuning = tuningFromSettings());

    bool isGyroAvailable() const override { return true; }

    void keyDown(Key key);
    void keyUp(Key key);
    void tiltButton(bool down);                 // the right mouse button
    void mouseMoved(double dx, double dy);      // relative motion in window pixels; y grows downwards
    void controllerAxis(Axis axis, double value);  // -1 .. 1; y grows downwards
    // Focus left the window: keys, button and stick let go (tilt mode stays as toggled).
    void releaseAll();

    bool isTiltMode() const { return tiltToggled_ || tiltButton_; }
    // Told when tilt mode starts or ends (the pump grabs the mouse meanwhile).
    void setTiltModeListener(std::function<void(bool)> listener) { tiltModeListener_ = std::move(listener); }

    // Where the input points the device now, before the ease.
    Attitude targetAttitude() const;
    const Tuning& tuning() const { return tuning_; }

protected:
    Attitude attitudeAt(double now) override;

private:
    void tiltModeMaybeChanged(bool before);

    Tuning tuning_;
    double mousePitch_ = 0, mouseRoll_ = 0;
    bool left_ = false, right_ = false, up_ = false, down_ = false;
    double stickX_ = 0, stickY_ = 0;
    bool tiltToggled_ = false, tiltButton_ = false;
    std::function<void(bool)> tiltModeListener_;
    Attitude current_;
    double lastTime_ = -1;
};

}  // namespace qm
