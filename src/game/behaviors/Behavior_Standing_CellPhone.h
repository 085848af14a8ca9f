#pragma once
#include <memory>

#include "game/behaviors/Behavior.h"

namespace qm {

// A person standing and talking on a mobile phone: the phone is raised and lowered in a 3.575 s
// cycle and the hit area follows the head every frame it is drawn. It ends with its duration.
// Facing south it is drawn as facing west, facing north as facing east.
class Behavior_Standing_CellPhone : public Behavior {
public:
    static std::shared_ptr<Behavior_Standing_CellPhone> atDirSize(int32_t dir, float size);

    std::optional<std::string> name() const override { return "standing_cellPhone"; }
    // The head's offset at the current point of the phone cycle.
    Point dPosForSize(float size) const override;

    void drawEast(Character& character) override { drawCall(character, false); }
    void drawWest(Character& character) override { drawCall(character, true); }
    void drawSouth(Character& character) override { drawWest(character); }
    void drawNorth(Character& character) override { drawEast(character); }

private:
    void drawCall(Character& character, bool mirrored);
};

}  // namespace qm
