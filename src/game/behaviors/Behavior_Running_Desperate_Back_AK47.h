#pragma once
#include <memory>

#include "game/behaviors/Behavior.h"
#include "game/behaviors/StraightPath.h"

namespace qm {

// Running off after turning about with an assault rifle, drawn at an extra offset. Its step and
// drawing come with the behaviour's own work; so far it holds what the character factories set.
class Behavior_Running_Desperate_Back_AK47 : public Behavior {
public:
    static std::shared_ptr<Behavior_Running_Desperate_Back_AK47> atDirSizeSpeedDestination(int32_t dir, float size,
                                                                                           float speed,
                                                                                           Point destination);
    static std::shared_ptr<Behavior_Running_Desperate_Back_AK47> atDirSizeSpeedOriginDestination(
        int32_t dir, float size, float speed, Point origin, Point destination);
    // The hit area built around the weapon offset.
    static std::shared_ptr<Behavior_Running_Desperate_Back_AK47> atDirSizeSpeedOriginDestinationWithOffset(
        int32_t dir, float size, float speed, Point origin, Point destination, Point offset);
    Point offset() const { return offset_; }
    Point dPosEast() const override { return {0.24f, 0.1f}; }
    Point dPosWest() const override { return {-0.24f, 0.1f}; }
    bool isRunning() const override { return true; }

    float speed() const { return path_.speed; }
    Point origin() const { return path_.origin; }
    void setOrigin(Point origin) { path_.origin = origin; }
    Point destination() const { return path_.destination; }
    bool hasGrown() const { return path_.hasGrown; }

protected:
    StraightPath path_;
    Point offset_;
};

}  // namespace qm
