#pragma once
#include "game/engine/Obstacle.h"

namespace qm::props {

// A street racer seen from behind at night; a hit leaves a hole and a crack in its rear window.
class CarStreetRacerBack : public Obstacle {
public:
    using Obstacle::Obstacle;
    void draw() override;
    void updatePositionVel(double dt, float v) { slideX(dt, v); }
    // The scripts call it when the car is hit; it stays shot.
    void gotShot() { isShot_ = true; }
    bool isShot() const { return isShot_; }

private:
    bool isShot_ = false;
};

}  // namespace qm::props
