#pragma once
#include "game/engine/Obstacle.h"

namespace qm::props {

// A parachute left on the ground after a landing (the whole picture).
class UsedParashooter : public Obstacle {
public:
    using Obstacle::Obstacle;
    void draw() override;
};

}  // namespace qm::props
