#include "platform/Motion.h"

#include <cmath>

#include "core/Clock.h"

namespace qm {

Motion::~Motion() {
    cancel(motionTimer_);
    cancel(accelTimer_);
}

// The phone's attitude turns the device by yaw about the vertical, then pitch
// about its x axis, then roll about its y axis; gravity (0, 0, -1) seen from
// the device is then (sin roll cos pitch, -sin pitch, -cos roll cos pitch).
Vector3 Motion::gravityFor(const Attitude& a) {
    return {std::sin(a.roll) * std::cos(a.pitch), -std::sin(a.pitch), -std::cos(a.roll) * std::cos(a.pitch)};
}

void Motion::setDeviceMotionUpdateInterval(double seconds) {
    if (!(seconds > 0)) return;
    motionInterval_ = seconds;
    if (isDeviceMotionActive()) {
        cancel(motionTimer_);
        startDeviceMotionUpdates();
    }
}

void Motion::startDeviceMotionUpdates() {
    if (isDeviceMotionActive() || !isGyroAvailable()) return;
    loop_ = &RunLoop::main();
    sampleMotion();
    motionTimer_ = loop_->every(motionInterval_, [this] { sampleMotion(); });
}

void Motion::stopDeviceMotionUpdates() { cancel(motionTimer_); }

void Motion::setAccelerometerUpdateInterval(double seconds) {
    if (!(seconds > 0)) return;
    accelInterval_ = seconds;
    if (isAccelerometerActive()) {
        cancel(accelTimer_);
        accelTimer_ = loop_->every(accelInterval_, [this] { sampleAccelerometer(); });
    }
}

void Motion::startAccelerometerUpdates(AccelerometerHandler handler) {
    accelHandler_ = std::move(handler);
    if (isAccelerometerActive()) return;
    loop_ = &RunLoop::main();
    accelTimer_ = loop_->every(accelInterval_, [this] { sampleAccelerometer(); });
}

void Motion::stopAccelerometerUpdates() {
    cancel(accelTimer_);
    accelHandler_ = nullptr;
}

void Motion::resample() {
    if (isDeviceMotionActive()) sampleMotion();
}

void Motion::sampleMotion() {
    double now = Clock::shared().monotonic();
    DeviceMotion m;
    m.attitude = attitudeAt(now);
    m.gravity = gravityFor(m.attitude);
    m.userAcceleration = userAccelerationAt(now);
    m.timestamp = now;
    latest_ = m;
}

void Motion::sampleAccelerometer() {
    double now = Clock::shared().monotonic();
    // At rest the accelerometer feels gravity alone.
    Vector3 g = latest_ && latest_->timestamp == now ? latest_->gravity : gravityFor(attitudeAt(now));
    Vector3 u = userAccelerationAt(now);
    if (AccelerometerHandler handler = accelHandler_) handler({g.x + u.x, g.y + u.y, g.z + u.z, now});
}

void Motion::cancel(TimerId& timer) {
    // A test may have replaced the main loop since; its timers went with it.
    if (timer && loop_ == &RunLoop::main()) loop_->cancel(timer);
    timer = 0;
}

}  // namespace qm
