#pragma once
#include <memory>

#include "game/behaviors/Behavior.h"

namespace qm {

// An enemy sniper in a beret lying in wait, seen from the front. Its step and drawing come with the
// behaviour's own work; so far it holds what the character factories set.
class Behavior_Standing_Sniper : public Behavior {
public:
    static std::shared_ptr<Behavior_Standing_Sniper> atDirSize(int32_t dir, float size);
    Point dPosSouth() const override { return {-0.08f, 0.04f}; }
};

}  // namespace qm
