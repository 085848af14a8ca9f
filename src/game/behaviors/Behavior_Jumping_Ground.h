#pragma once
#include <memory>

#include "game/behaviors/Behavior.h"
#include "game/behaviors/StraightPath.h"

namespace qm {

// Throwing oneself to the ground towards a point, and lying there. Its step and drawing come with
// the behaviour's own work; so far it holds what the character factories set.
class Behavior_Jumping_Ground : public Behavior {
public:
    static std::shared_ptr<Behavior_Jumping_Ground> atDirSizeSpeedDestination(int32_t dir, float size, float speed,
                                                                              Point destination);

    std::optional<std::string> name() const override { return "jumpingGround"; }
    int32_t type() const override { return kTypeJumpingGround; }
    Point dPosEast() const override { return {0.15f, -0.32f}; }
    Point dPosWest() const override { return {-0.15f, -0.32f}; }

    float speed() const { return path_.speed; }
    Point origin() const { return path_.origin; }
    void setOrigin(Point origin) { path_.origin = origin; }
    Point destination() const { return path_.destination; }
    bool hasGrown() const { return path_.hasGrown; }

protected:
    StraightPath path_;
};

}  // namespace qm
