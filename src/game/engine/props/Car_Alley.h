#pragma once
#include "game/engine/Obstacle.h"

namespace qm::props {

// A car parked in the alley.
class Car_Alley : public Obstacle {
public:
    using Obstacle::Obstacle;
    void draw() override;
};

}  // namespace qm::props
