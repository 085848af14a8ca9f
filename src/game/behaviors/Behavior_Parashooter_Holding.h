#pragma once
#include <memory>

#include "game/behaviors/Behavior.h"

namespace qm {

// A parachutist hanging under the canopy, carried down a straight line. Its step and drawing come
// with the behaviour's own work; so far it holds what the character factories set.
class Behavior_Parashooter_Holding : public Behavior {
public:
    static std::shared_ptr<Behavior_Parashooter_Holding> atDirSizeSpeedOriginDestination(int32_t dir, float size,
                                                                                         float speed, Point origin,
                                                                                         Point destination);
    // The hanging body, right of and below the anchor, whatever the direction.
    Point dPosForSize(float size) const override { return {0.18f * size, -0.162f * size}; }

    float speed = 0;
    Point origin;
    Point destination;
};

}  // namespace qm
