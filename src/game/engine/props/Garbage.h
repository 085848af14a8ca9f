#pragma once
#include "game/engine/Obstacle.h"

namespace qm::props {

// A rubbish bin of the alley.
class Garbage : public Obstacle {
public:
    using Obstacle::Obstacle;
    void draw() override;
};

}  // namespace qm::props
