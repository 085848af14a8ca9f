#pragma once
#include "game/engine/Obstacle.h"

namespace qm::props {

// The signal light of the train station.
class TrainLight : public Obstacle {
public:
    using Obstacle::Obstacle;
    void draw() override;
};

}  // namespace qm::props
