#include "platform/desktop/DesktopMotion.h"

#include <algorithm>
#include <cmath>

#include "core/Clock.h"
#include "core/Log.h"
#include "core/Settings.h"

namespace qm {
namespace {

// The game's response: the scene's speed from a tilt, sideways and up or down.
double sidewaysSpeed(double pitch) { return pitch + 8.5 * pitch * std::fabs(pitch); }
double upwardSpeed(double roll) { return roll + 6.5 * roll * std::fabs(roll); }

// The tilt that the response turns into a speed: the positive root of t + c·t² = |v|.
double tiltFor(double speed, double c) {
    const double v = std::fabs(speed);
    return std::copysign((std::sqrt(1 + 4 * c * v) - 1) / (2 * c), speed);
}

// A ramped share of full speed moving towards what is held: up by at most `rise`, down at once.
double ramp(double current, double wanted, double rise) {
    if (wanted == 0 || std::signbit(current) != std::signbit(wanted)) current = 0;
    if (std::fabs(wanted) <= std::fabs(current)) return wanted;
    return std::copysign(std::min(std::fabs(wanted), std::fabs(current) + rise), wanted);
}

}  // namespace

DesktopMotion::Tuning DesktopMotion::tuningFromSettings() {
    Tuning t;
    const Settings& s = Settings::shared();
    const std::string mode = s.getString("motion.mouseMode", "look");
    if (mode == "tilt") {
        t.mouseMode = MouseMode::Tilt;
    } else if (mode != "look") {
        QM_LOG_WARN("tilt: motion.mouseMode \"%s\" is neither \"look\" nor \"tilt\"; the mouse looks", mode.c_str());
    }
    auto positive = [&](const char* key, double fallback) {
        const double v = s.getDouble(key, fallback);
        return std::isfinite(v) && v > 0 ? v : fallback;
    };
    t.lookSensitivity = positive("motion.lookSensitivity", t.lookSensitivity);
    t.mouseSensitivity = s.getDouble("motion.mouseSensitivity", t.mouseSensitivity);
    t.keyTilt = std::clamp(s.getDouble("motion.keyTilt", t.keyTilt), 0.0, t.maxTilt);
    return t;
}

DesktopMotion::DesktopMotion(Tuning tuning) : tuning_(tuning), mode_(tuning.mouseMode) {}

const char* DesktopMotion::noteFor(MouseMode mode) {
    return mode == MouseMode::Look ? "Mouse: look (T switches to tilt)" : "Mouse: tilt (T switches to look)";
}

void DesktopMotion::pump() {
    const bool wasAiming = aiming_;
    aiming_ = gameIsAiming();
    updatePointer();
    step(Clock::shared().monotonic());
    if (aiming_ && !wasAiming) {
        // A mission takes its first frame's tilt as level: a key already held then ramps up
        // from the next frame instead of leaving the scene drifting up or down once let go.
        keys_ = {};
        velocity_ = {};
        current_ = {};
    }
    resample();
}

void DesktopMotion::keyDown(Key key) {
    switch (key) {
    case Key::Left: left_ = true; break;
    case Key::Right: right_ = true; break;
    case Key::Up: up_ = true; break;
    case Key::Down: down_ = true; break;
    case Key::SwitchMouseMode:
        if (!aiming_) break;
        mode_ = mode_ == MouseMode::Look ? MouseMode::Tilt : MouseMode::Look;
        // Neither mode keeps what the other left: the scene stands until the mouse moves.
        look_ = {};
        mousePitch_ = mouseRoll_ = easedPitch_ = easedRoll_ = 0;
        showNote(noteFor(mode_));
        break;
    case Key::LevelAim:
        if (!aiming_) break;
        // Level first, so the game takes a level device as its new reference.
        zeroTilt();
        resample();
        levelAimInGame();
        break;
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
    if (down && aiming_) {
        zoomInGame();  // the held pointer reaches no zoom button on the screen
        return;
    }
    rightButton_ = down;
    updatePointer();
}

void DesktopMotion::mouseMoved(double dx, double dy) {
    if (!pointerHeld_) return;  // a plain pointer over the screens
    // Moving right turns the view right; moving up (dy < 0) looks up.
    if (mode_ == MouseMode::Look) {
        const double k = tuning_.lookSensitivity;
        look_.x += dx * k;
        look_.y -= dy * k;
    } else {
        const double k = tuning_.mouseSensitivity, m = tuning_.maxTilt;
        mousePitch_ = std::clamp(mousePitch_ + dx * k, -m, m);
        mouseRoll_ = std::clamp(mouseRoll_ - dy * k, -m, m);
    }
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

void DesktopMotion::focusLost() {
    focused_ = false;
    releaseAll();
    zeroTilt();
    resample();
}

void DesktopMotion::focusGained() {
    focused_ = true;
    updatePointer();
}

void DesktopMotion::zeroTilt() {
    look_ = {};
    mousePitch_ = mouseRoll_ = easedPitch_ = easedRoll_ = 0;
    keys_ = {};
    velocity_ = {};
    current_ = {};
}

void DesktopMotion::updatePointer() {
    const bool held = focused_ && (aiming_ || rightButton_);
    if (held == pointerHeld_) return;
    pointerHeld_ = held;
    if (!held) look_ = {};  // what the mouse asked for stops with it
    if (pointerListener_) pointerListener_(held);
}

Attitude DesktopMotion::mouseTilt() const {
    Attitude a;
    a.pitch = mousePitch_;
    a.roll = mouseRoll_;
    return a;
}

void DesktopMotion::step(double now) {
    const double elapsed = lastTime_ < 0 ? 0 : std::max(0.0, now - lastTime_);
    lastTime_ = now;
    // The frame about to run moves the scene for this long at the speed set now.
    const double h = std::min(elapsed, kMaxStep);

    // Tilt mode: the mouse's tilt eases in.
    if (tuning_.smoothing <= 0) {
        easedPitch_ = mousePitch_;
        easedRoll_ = mouseRoll_;
    } else {
        const double f = 1 - std::exp(-elapsed / tuning_.smoothing);
        easedPitch_ += (mousePitch_ - easedPitch_) * f;
        easedRoll_ += (mouseRoll_ - easedRoll_) * f;
    }

    // Keys and stick: a share of full speed, ramped while held. The stick's share grows with the
    // square of its push, for fine aim near the centre.
    auto shaped = [](double v) { return v * std::fabs(v); };
    const double wantX = std::clamp(double(right_) - double(left_) + shaped(stickX_), -1.0, 1.0);
    const double wantY = std::clamp(double(up_) - double(down_) - shaped(stickY_), -1.0, 1.0);
    const double rise = tuning_.keyRamp > 0 ? h / tuning_.keyRamp : 1.0;
    keys_.x = ramp(keys_.x, wantX, rise);
    keys_.y = ramp(keys_.y, wantY, rise);

    // Look mode: the distance still to clear sets the speed; beyond what the speed cap clears the
    // mouse's sweep is not kept, so the scene stops soon after the mouse.
    const double settle = std::max(tuning_.lookSettle, kMaxStep);
    const double most = kMaxSpeed * settle;
    if (const double d = std::hypot(look_.x, look_.y); d > most) {
        look_.x *= most / d;
        look_.y *= most / d;
    }
    const Velocity look{look_.x / settle, look_.y / settle};

    Velocity v{look.x + sidewaysSpeed(easedPitch_) + keys_.x * sidewaysSpeed(tuning_.keyTilt),
               look.y + upwardSpeed(easedRoll_) + keys_.y * upwardSpeed(tuning_.keyTilt)};
    const double length = std::hypot(v.x, v.y);
    const double scale = length > kMaxSpeed ? kMaxSpeed / length : 1.0;
    velocity_ = {v.x * scale, v.y * scale};
    look_.x -= look.x * scale * h;
    look_.y -= look.y * scale * h;
    if (std::hypot(look_.x, look_.y) < 1e-5) look_ = {};  // a hundredth of a pixel

    current_.pitch = tiltFor(velocity_.x, 8.5);
    current_.roll = tiltFor(velocity_.y, 6.5);
    current_.yaw = 0;
}

Attitude DesktopMotion::attitudeAt(double) { return current_; }

}  // namespace qm
