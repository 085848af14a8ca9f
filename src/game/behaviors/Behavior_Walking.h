#pragma once
#include <memory>

#include "game/behaviors/Behavior.h"
#include "game/behaviors/StraightPath.h"

namespace qm {

// A person walking in a straight line from an origin to a destination at a
// speed, looping its walking cycle; the same motion carries a falling egg (which
// speeds up and turns as it falls) and a hopping costumed rabbit (which moves
// only while it hops). Ends by itself once the destination is reached.
class Behavior_Walking : public Behavior {
public:
    static std::shared_ptr<Behavior_Walking> atDirSizeSpeedOriginDestination(int32_t dir, float size, float speed,
                                                                             Point origin, Point destination);
    static std::shared_ptr<Behavior_Walking> atDirSizeSpeedAccelOriginDestination(int32_t dir, float size,
                                                                                  float speed, float accel,
                                                                                  Point origin, Point destination);

    // Every set-up also draws a random phase of the walking cycle.
    void initWithDirDTargetPosSpeedOriginDestination(int32_t dir, Point dTargetPos, float speed, Point origin,
                                                     Point destination);
    void initWithDirSizeSpeedOriginDestination(int32_t dir, float size, float speed, Point origin, Point destination);
    void initWithDirSizeSpeedAccelOriginDestination(int32_t dir, float size, float speed, float accel, Point origin,
                                                    Point destination);

    // The start of one of the nine frames of the walking cycle, at random.
    static double randomPhase();
    // The time the first n frames of the walking cycle take.
    static double timePassedForFrame(int n);
    // Binds the walk sprite sheet for this figure's style, if that style has one.
    static void bind(const Character& character);

    Point dPosEast() const override { return {-0.038f, 0.24f}; }
    Point dPosWest() const override { return {0.036f, 0.24f}; }
    Point dPosSouth() const override { return {0, 0.04f}; }

    // Puts the character on the origin, then the plain start.
    void didStart(Character& character) override;
    bool applyToCharacterDtCurTime(Character& character, double dt, double curTime) override;
    void drawEast(Character& character) override;
    void drawWest(Character& character) override { drawEast(character); }
    void drawSouth(Character& character) override;

    float speed() const { return path_.speed; }
    void setSpeed(float speed) { path_.speed = speed; }
    float accel() const { return accel_; }
    void setAccel(float accel) { accel_ = accel; }
    float angle() const { return angle_; }
    void setAngle(float angle) { angle_ = angle; }
    Point origin() const { return path_.origin; }
    void setOrigin(Point origin) { path_.origin = origin; }
    Point destination() const { return path_.destination; }
    void setDestination(Point destination) { path_.destination = destination; }

    // The rabbit's share of its speed for each frame of its hopping cycle.
    static const float speedCorrectionFactorPerFrame[46];

protected:
    StraightPath path_;
    float accel_ = 0;
    float angle_ = 0;
};

}  // namespace qm
