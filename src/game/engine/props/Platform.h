#pragma once
#include "game/engine/Obstacle.h"

namespace qm::props {

// The station platform the train stops at.
class Platform : public Obstacle {
public:
    using Obstacle::Obstacle;
    void draw() override;
};

}  // namespace qm::props
