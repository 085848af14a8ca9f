#pragma once
#include "game/engine/Obstacle.h"

namespace qm::props {

// The getaway car of one chase, drawn whole; its mask picture covers the
// people inside it.
class CarTarvin : public Obstacle {
public:
    using Obstacle::Obstacle;
    void draw() override;
    void updatePositionVel(double dt, float v) { slideX(dt, v); }

    bool isMask() const { return isMask_; }
    void setIsMask(bool isMask) { isMask_ = isMask; }

private:
    bool isMask_ = false;
};

}  // namespace qm::props
