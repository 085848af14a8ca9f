#pragma once
#include "game/engine/Obstacle.h"

namespace qm::props {

// What the cars that show a hit share: they drive sideways and, once the
// script says they were shot, stay shot.
class ShootableCar : public Obstacle {
public:
    using Obstacle::Obstacle;
    void updatePositionVel(double dt, float v) { slideX(dt, v); }
    // The scripts call it when the car is hit.
    void gotShot() { isShot_ = true; }
    bool isShot() const { return isShot_; }

protected:
    // A street racer at night: the car's frame, and once shot a hole and a
    // crack in its window at the offset, their widths parts of the car's.
    void drawNightRacer(const char* carFrame, Point window, double holeWidth, double crackWidth);

    bool isShot_ = false;
};

}  // namespace qm::props
