#pragma once
#include <memory>

#include "game/behaviors/Behavior.h"

namespace qm {

// A parachutist hanging under the canopy, carried down a straight line from the origin to the
// landing point at a speed. It ends once it is a line length away from the origin (not by
// arriving exactly), drawn facing south only.
class Behavior_Parashooter_Holding : public Behavior {
public:
    static std::shared_ptr<Behavior_Parashooter_Holding> atDirSizeSpeedOriginDestination(int32_t dir, float size,
                                                                                         float speed, Point origin,
                                                                                         Point destination);
    // Both set-ups draw a random phase of the hanging cycle.
    void initWithDirSizeSpeedOriginDestination(int32_t dir, float size, float speed, Point origin, Point destination);
    void initWithDirDTargetPosSpeedOriginDestination(int32_t dir, Point dTargetPos, float speed, Point origin,
                                                     Point destination);

    // The hanging body, right of and below the anchor, whatever the direction.
    Point dPosForSize(float size) const override { return {0.18f * size, -0.162f * size}; }
    // The start of one of the first 25 frames of the hanging cycle, at random.
    static double randomPhase();
    // The time the first n frames of the hanging cycle take.
    static double timePassedForFrame(int n);
    static void bind(const Character& character);

    // Puts the character on the origin, then the plain start.
    void didStart(Character& character) override;
    bool applyToCharacterDtCurTime(Character& character, double dt, double curTime) override;
    void drawSouth(Character& character) override;

    float speed = 0;
    Point origin;
    Point destination;
};

}  // namespace qm
