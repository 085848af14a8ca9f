#pragma once
#include "game/behaviors/Behavior_Walking.h"

namespace qm {

// A boat crossing the water in a straight line with the splash at its bow. The
// boat picture faces west and is mirrored when the boat goes east.
class Behavior_Sailing : public Behavior_Walking {
public:
    static std::shared_ptr<Behavior_Sailing> atDirSizeSpeedOriginDestination(int32_t dir, float size, float speed,
                                                                             Point origin, Point destination);
    static std::shared_ptr<Behavior_Sailing> atDirSizeSpeedAccelOriginDestination(int32_t dir, float size,
                                                                                  float speed, float accel,
                                                                                  Point origin, Point destination);

    Point dPosEast() const override { return {}; }
    Point dPosWest() const override { return {0.37f, 0.08f}; }
    Point dPosSouth() const override { return {}; }
    int32_t defaultAnimationDir() const override { return West; }

    // The walking step without the egg's fall and the rabbit's hops.
    bool applyToCharacterDtCurTime(Character& character, double dt, double curTime) override;
    void drawEast(Character& character) override;
    void drawWest(Character& character) override { drawEast(character); }
    void drawSouth(Character&) override {}
};

}  // namespace qm
