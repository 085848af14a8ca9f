#pragma once
#include <memory>

#include "game/behaviors/Behavior.h"

namespace qm {

// Invisible pose: it only positions the hit area, and lasts as long as its duration.
class Behavior_Looking_Around : public Behavior {
public:
    static std::shared_ptr<Behavior_Looking_Around> atDirSize(int32_t dir, float size);

    Point dPosEast() const override { return {-0.038f, 0.24f}; }
    Point dPosWest() const override { return {0.036f, 0.24f}; }
};

}  // namespace qm
