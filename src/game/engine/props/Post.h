#pragma once
#include "game/engine/Obstacle.h"

namespace qm::props {

// A lamp post beside the phone booths.
class Post : public Obstacle {
public:
    using Obstacle::Obstacle;
    void draw() override;
};

}  // namespace qm::props
