#pragma once
#include "game/engine/Obstacle.h"

namespace qm::props {

// A car with someone inside whose shot leaves a broken window and blood on
// the glass.
class CarWithStickInside : public Obstacle {
public:
    using Obstacle::Obstacle;
    void draw() override;
    void updatePositionVel(double dt, float v) { slideX(dt, v); }
    // The scripts call it when the car is hit; it stays shot.
    void gotShot() { isShot_ = true; }
    bool isShot() const { return isShot_; }
    // The blood mark on the glass: the last frame of its two-frame splash.
    void drawBlood_wall();

private:
    bool isShot_ = false;
};

}  // namespace qm::props
