#pragma once
#include "game/engine/Obstacle.h"

namespace qm::props {

// A post of the alley.
class Post_Alley : public Obstacle {
public:
    using Obstacle::Obstacle;
    void draw() override;
};

}  // namespace qm::props
