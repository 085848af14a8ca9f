#pragma once
#include <vector>

#include "platform/Motion.h"

namespace qm {

// Tilt from a script: attitudes at given monotonic times of the shared clock,
// linear in between and held after the last. Tests and input replays set
// them; without any the device lies still at the neutral attitude.
class ScriptedMotion : public Motion {
public:
    explicit ScriptedMotion(bool gyroscope = true) : gyroscope_(gyroscope) {}

    bool isGyroAvailable() const override { return gyroscope_; }
    void setGyroAvailable(bool available) { gyroscope_ = available; }

    // From now on, until a later key.
    void setAttitude(const Attitude& attitude);
    // The device reaches the attitude at the time; keys keep time order.
    void addKey(double time, const Attitude& attitude);
    void setUserAcceleration(const Vector3& acceleration) { userAcceleration_ = acceleration; }
    void clear() { keys_.clear(); }

    Attitude attitudeAt(double now) override;

protected:
    Vector3 userAccelerationAt(double) override { return userAcceleration_; }

private:
    struct Key {
        double time;
        Attitude attitude;
    };
    std::vector<Key> keys_;
    Vector3 userAcceleration_;
    bool gyroscope_;
};

}  // namespace qm
