#pragma once
#include <memory>

#include "game/behaviors/Behavior.h"

namespace qm {

// An enemy sniper in a beret lying in wait, seen from the front: its waiting animation plays once
// and holds its last frame; it ends with its duration. Only the beret sniper has a sheet.
class Behavior_Standing_Sniper : public Behavior {
public:
    static std::shared_ptr<Behavior_Standing_Sniper> atDirSize(int32_t dir, float size);
    Point dPosSouth() const override { return {-0.08f, 0.04f}; }
    void drawSouth(Character& character) override;
};

}  // namespace qm
