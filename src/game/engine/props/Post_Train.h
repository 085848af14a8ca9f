#pragma once
#include "game/engine/Obstacle.h"

namespace qm::props {

// A post of the train station.
class Post_Train : public Obstacle {
public:
    using Obstacle::Obstacle;
    void draw() override;
};

}  // namespace qm::props
