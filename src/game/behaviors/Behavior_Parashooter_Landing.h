#pragma once
#include <memory>

#include "game/behaviors/Behavior.h"

namespace qm {

// A parachutist touching down: leaves the folded parachute in the scene and arms an ordinary
// falling death. Its step and drawing come with the behaviour's own work; so far it holds what the
// character factories set.
class Behavior_Parashooter_Landing : public Behavior {
public:
    static std::shared_ptr<Behavior_Parashooter_Landing> atDirSizeDyingAtDir(int32_t dir, float size,
                                                                             int32_t dyingDirection);
    Point dPosForSize(float size) const override { return {0.18f * size, -0.162f * size}; }

    bool animationFinished = false;
    int32_t dyingDirection = None;
    bool usedParashooter = false;
};

}  // namespace qm
