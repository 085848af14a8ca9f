#pragma once
#include <memory>

#include "game/behaviors/Behavior.h"

namespace qm {

// A lower trick on the trampoline: one bounce of 1.375 s. Its step and drawing come with the
// behaviour's own work; so far it holds what the character factories set.
class Behavior_Trampulim_AcrobaciaB : public Behavior {
public:
    // The speed is not used; origin is the trampoline's position.
    static std::shared_ptr<Behavior_Trampulim_AcrobaciaB> atDirSizeSpeedOrigin(int32_t dir, float size, float speed,
                                                                               Point origin);

    bool animationFinished = false;
    Point CharOrigin;
};

}  // namespace qm
