#pragma once
#include <memory>

#include "game/behaviors/Behavior.h"

namespace qm {

// An alarmed person facing the viewer, looping its alert animation (the cap, police and sunglasses
// styles have a sheet; any other draws with whatever sheet was bound last). Facing east or west it
// draws nothing. It ends with its duration.
class Behavior_Alert : public Behavior {
public:
    static std::shared_ptr<Behavior_Alert> atDirSize(int32_t dir, float size);

    Point dPosEast() const override { return {-0.075f, 0.26f}; }
    Point dPosWest() const override { return {0.075f, 0.26f}; }
    Point dPosSouth() const override { return {0.075f, 0.26f}; }
    void drawSouth(Character& character) override;

    // Binds the alert sheet of the style; a style without one binds nothing.
    static void bind(int32_t style);
};

}  // namespace qm
