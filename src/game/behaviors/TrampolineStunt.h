#pragma once
#include <memory>

#include "game/behaviors/Behavior.h"

namespace qm {

// The common make of the trampoline stunts: each plays one bounce of 1.375 s
// above the trampoline at CharOrigin. Self is the stunt class. Their steps and
// drawing come with the stunts' own work; so far what the factory sets.
template <class Self>
class TrampolineStunt : public Behavior {
public:
    // The speed is not used; origin is the trampoline's position.
    static std::shared_ptr<Self> atDirSizeSpeedOrigin(int32_t dir, float size, float, Point origin) {
        auto made = std::make_shared<Self>();
        made->initWithDirSize(dir, size);
        made->CharOrigin = origin;
        return made;
    }

    bool animationFinished = false;
    Point CharOrigin;
};

}  // namespace qm
