#include "platform/desktop/DesktopMotion.h"

#include <algorithm>
#include <cmath>

#include "core/Settings.h"

namespace qm {

DesktopMotion::Tuning DesktopMotion::tuningFromSettings() {
    Tuning t;
    const Settings& s = Settings::shared();
    t.mouseSensitivity = s.getDouble("motion.mouseSensitivity", t.mouseSensitivity);
    t.keyTilt = std::clamp(s.getDouble("motion.keyTilt", t.keyTilt), 0.0, t.maxTilt);
    return t;
}

DesktopMotion::DesktopMotion(Tuning tuning) : tuning_(tuning) {}

void DesktopMotion::keyDown(Key key) {
    switch (key) {
    case Key::Left: left_ = true; break;
    case Key::Right: right_ = true; break;
    case Key::Up: up_ = true; break;
    case Key::Down: down_ = true; break;
    case Key::ToggleTiltMode: {
        bool before = isTiltMode();
        tiltToggled_ = !tiltToggled_;
        tiltModeMaybeChanged(before);
        break;
    }
    case Key::Recenter: mousePitch_ = mouseRoll_ = 0; break;
    }
}

void DesktopMotion::keyUp(Key key) {
    switch (key) {
    case Key::Left: left_ = false; break;
    case Key::Right: right_ = false; break;
    case Key::Up: up_ = false; break;
    case Key::Down: down_ = false; break;
    default: break;
    }
}

void DesktopMotion::tiltButton(bool down) {
    bool before = isTiltMode();
    tiltButton_ = down;
    tiltModeMaybeChanged(before);
}

void DesktopMotion::mouseMoved(double dx, double dy) {
    if (!isTiltMode()) return;
    const double k = tuning_.mouseSensitivity, m = tuning_.maxTilt;
    // Moving right turns the view right; moving up (dy < 0) looks up.
    mousePitch_ = std::clamp(mousePitch_ + dx * k, -m, m);
    mouseRoll_ = std::clamp(mouseRoll_ - dy * k, -m, m);
}

void DesktopMotion::controllerAxis(Axis axis, double value) {
    value = std::clamp(value, -1.0, 1.0);
    // Outside the dead zone the stick's travel maps onto the whole range again.
    const double dead = tuning_.stickDeadZone;
    double v = std::abs(value) <= dead ? 0.0 : std::copysign((std::abs(value) - dead) / (1 - dead), value);
    (axis == Axis::X ? stickX_ : stickY_) = v;
}

void DesktopMotion::releaseAll() {
    left_ = right_ = up_ = down_ = false;
    stickX_ = stickY_ = 0;
    tiltButton(false);
}

void DesktopMotion::tiltModeMaybeChanged(bool before) {
    if (before != isTiltMode() && tiltModeListener_) tiltModeListener_(isTiltMode());
}

Attitude DesktopMotion::targetAttitude() const {
    const double k = tuning_.keyTilt, m = tuning_.maxTilt;
    double keysX = double(right_) - double(left_);
    double keysY = double(up_) - double(down_);
    Attitude a;
    a.pitch = std::clamp(mousePitch_ + (keysX + stickX_) * k, -m, m);
    a.roll = std::clamp(mouseRoll_ + (keysY - stickY_) * k, -m, m);
    return a;
}

Attitude DesktopMotion::attitudeAt(double now) {
    Attitude target = targetAttitude();
    if (lastTime_ < 0 || tuning_.smoothing <= 0) {
        current_ = target;
    } else {
        double dt = std::max(0.0, now - lastTime_);
        double f = 1 - std::exp(-dt / tuning_.smoothing);
        current_.pitch += (target.pitch - current_.pitch) * f;
        current_.roll += (target.roll - current_.roll) * f;
        current_.yaw += (target.yaw - current_.yaw) * f;
    }
    lastTime_ = now;
    return current_;
}

}  // namespace qm
