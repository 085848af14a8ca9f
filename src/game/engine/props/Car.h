#pragma once
#include "game/engine/Obstacle.h"

namespace qm::props {

// A car of the cafe street, parked or driving past; its hit area goes with it.
class Car : public Obstacle {
public:
    using Obstacle::Obstacle;
    void draw() override;
    // One frame of driving: x moves by v * dt.
    void updatePositionVel(double dt, float v) { slideX(dt, v); }
    // One frame of driving in both directions.
    void updatePositionVelXVelY(double dt, float vx, float vy);
};

}  // namespace qm::props
