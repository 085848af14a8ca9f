#pragma once
#include "game/engine/Obstacle.h"

namespace qm::props {

// A street phone booth.
class PhoneBooth : public Obstacle {
public:
    using Obstacle::Obstacle;
    void draw() override;
};

}  // namespace qm::props
