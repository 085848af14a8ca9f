#pragma once
#include <memory>

#include "game/behaviors/Behavior.h"
#include "game/behaviors/StraightPath.h"

namespace qm {

// An assassin walking along one straight segment towards his victim. Its step and drawing come with
// the behaviour's own work; so far it holds what the character factories set.
class Behavior_Walking_Assassin : public Behavior {
public:
    static std::shared_ptr<Behavior_Walking_Assassin> atDirSizeSpeedDestination(int32_t dir, float size, float speed,
                                                                                Point destination);
    static std::shared_ptr<Behavior_Walking_Assassin> atDirSizeSpeedOriginDestination(int32_t dir, float size,
                                                                                      float speed, Point origin,
                                                                                      Point destination);
    Point dPosEast() const override { return {0.055f, 0.1f}; }
    Point dPosWest() const override { return {-0.055f, 0.1f}; }
    bool isRunning() const override { return true; }

    float speed() const { return path_.speed; }
    Point origin() const { return path_.origin; }
    void setOrigin(Point origin) { path_.origin = origin; }
    Point destination() const { return path_.destination; }
    bool hasGrown() const { return path_.hasGrown; }

protected:
    StraightPath path_;
};

}  // namespace qm
