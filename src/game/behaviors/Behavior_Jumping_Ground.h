#pragma once
#include "game/behaviors/StraightRun.h"

namespace qm {

// Throwing oneself to the ground towards a point, and lying there.
// Its step and drawing come with the behaviour's own work; so far it holds what
// the character factories set.
class Behavior_Jumping_Ground : public StraightRun<Behavior_Jumping_Ground> {
public:
    std::optional<std::string> name() const override { return "jumpingGround"; }
    int32_t type() const override { return kTypeJumpingGround; }
    Point dPosEast() const override { return {0.15f, -0.32f}; }
    Point dPosWest() const override { return {-0.15f, -0.32f}; }
};

}  // namespace qm
