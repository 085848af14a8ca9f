#pragma once
#include <functional>
#include <optional>
#include <string>

#include "core/RunLoop.h"

namespace qm {

// The device's orientation in the phone's conventions: radians, roll about the
// device's long axis, pitch about its short axis, yaw about the screen's normal.
struct Attitude {
    double roll = 0, pitch = 0, yaw = 0;
};

struct Vector3 {
    double x = 0, y = 0, z = 0;
};

// One sample of the gyroscope-backed device motion: gravity in device
// coordinates (x right, y to the top, z out of the screen; flat on a table
// gives (0, 0, -1)) and the acceleration the user adds to it, in g.
struct DeviceMotion {
    Attitude attitude;
    Vector3 gravity;
    Vector3 userAcceleration;
    double timestamp = 0;  // monotonic seconds
};

// One raw accelerometer sample, in g.
struct Acceleration {
    double x = 0, y = 0, z = 0;
    double timestamp = 0;
};

// The tilt sensors. Device motion is sampled at the interval asked and kept for
// polling (the game reads it once a frame); accelerometer samples go to a
// handler at their own interval. Samples are taken on the main run loop.
// Backends say where the attitude comes from.
class Motion {
public:
    Motion() = default;
    virtual ~Motion();
    Motion(const Motion&) = delete;
    Motion& operator=(const Motion&) = delete;

    virtual bool isGyroAvailable() const = 0;
    bool isDeviceMotionAvailable() const { return isGyroAvailable(); }
    bool isAccelerometerAvailable() const { return true; }

    // Seconds between samples; values of 0 or below are ignored. Default 1/60.
    void setDeviceMotionUpdateInterval(double seconds);
    double deviceMotionUpdateInterval() const { return motionInterval_; }
    // Takes a first sample at once, then one every interval.
    void startDeviceMotionUpdates();
    void stopDeviceMotionUpdates();
    bool isDeviceMotionActive() const { return motionTimer_ != 0; }
    // The latest sample; nothing before the first (or without a gyroscope).
    const std::optional<DeviceMotion>& deviceMotion() const { return latest_; }

    using AccelerometerHandler = std::function<void(const Acceleration&)>;
    void setAccelerometerUpdateInterval(double seconds);
    double accelerometerUpdateInterval() const { return accelInterval_; }
    void startAccelerometerUpdates(AccelerometerHandler handler);
    void stopAccelerometerUpdates();
    bool isAccelerometerActive() const { return accelTimer_ != 0; }

    // Gravity as the device feels it in an attitude.
    static Vector3 gravityFor(const Attitude& attitude);

    // What the game tells the sensors about itself. A phone needs none of it; a backend that
    // stands in for one with other controls (the desktop's mouse and keys) does:
    // - whether the game aims by tilt right now (a mission runs with nothing over it), asked
    //   whenever the backend wants to know;
    // - what levels the aim again when the player asks for it (the game's recalibration);
    // - what zooms the scope when the player asks for it (the game's zoom button);
    // - where a short note for the player goes (shown over the game for a moment).
    void setAimingQuery(std::function<bool()> query) { aimingQuery_ = std::move(query); }
    void setLevelAimHandler(std::function<void()> handler) { levelAimHandler_ = std::move(handler); }
    void setNoteHandler(std::function<void(const std::string&)> handler) { noteHandler_ = std::move(handler); }
    void setZoomHandler(std::function<void()> handler) { zoomHandler_ = std::move(handler); }

protected:
    bool gameIsAiming() const { return aimingQuery_ && aimingQuery_(); }
    void levelAimInGame() const {
        if (levelAimHandler_) levelAimHandler_();
    }
    void zoomInGame() const {
        if (zoomHandler_) zoomHandler_();
    }
    void showNote(const std::string& text) const {
        if (noteHandler_) noteHandler_(text);
    }
    // A fresh sample now (while device motion runs), for a backend whose input just changed.
    void resample();

    // Where the device is at a monotonic time of the shared clock; called once per sample.
    virtual Attitude attitudeAt(double now) = 0;
    // Shakes on top of gravity; none unless a backend says so.
    virtual Vector3 userAccelerationAt(double) { return {}; }

private:
    void sampleMotion();
    void sampleAccelerometer();
    void cancel(TimerId& timer);

    double motionInterval_ = 1.0 / 60;
    double accelInterval_ = 1.0 / 60;
    TimerId motionTimer_ = 0;
    TimerId accelTimer_ = 0;
    RunLoop* loop_ = nullptr;  // the loop the timers run on
    std::optional<DeviceMotion> latest_;
    AccelerometerHandler accelHandler_;
    std::function<bool()> aimingQuery_;
    std::function<void()> levelAimHandler_;
    std::function<void(const std::string&)> noteHandler_;
    std::function<void()> zoomHandler_;
};

}  // namespace qm
