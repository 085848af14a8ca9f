#pragma once
#include "game/engine/Obstacle.h"

namespace qm::props {

// The train that runs from its origin to its destination along a straight
// line, slowing into the station and pulling out again on a time profile of
// the game clock. Its hit area travels with it.
class Train : public Obstacle {
public:
    static constexpr float kCruiseSpeed = 1.5f;

    // A train made like a prop with a rectangular hit area; its origin is pos.
    Train(Point pos, float size, Point dPos, float w, float h, Point stop, Point destination, float speed);
    static std::shared_ptr<Train> initWithPosSizeTargetDPosTargetWidthTargetHeightStopDestSpeed(
        Point pos, float size, Point dPos, float w, float h, Point stop, Point destination, float speed);

    void draw() override;
    // One frame of motion with the single-stop profile, or with the line's
    // repeating eight-second profile.
    void updatePosition(double dt) { advance(dt, speedFunction()); }
    void updatePositionForLine(double dt) { advance(dt, speedFunctionForLine()); }
    // The current speed on the game clock (the speed field set to cruising first).
    float speedFunction();
    float speedFunctionForLine();
    // The two profiles at game time t.
    static float speedAtTime(double t);
    static float speedForLineAtTime(double t);

    Point origin() const { return origin_; }
    Point stop() const { return stop_; }
    Point destination() const { return destination_; }
    float speed() const { return speed_; }

private:
    void advance(double dt, float v);

    Point origin_;
    Point stop_;  // where the station is; the motion does not use it
    Point destination_;
    float speed_ = 0;
};

}  // namespace qm::props
