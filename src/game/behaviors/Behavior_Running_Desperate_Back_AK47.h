#pragma once
#include "game/behaviors/StraightRun.h"

namespace qm {

// Running off after turning about with an assault rifle, drawn at an extra offset. Its step and
// drawing come with the behaviour's own work; so far it holds what the character factories set.
class Behavior_Running_Desperate_Back_AK47 : public StraightRun<Behavior_Running_Desperate_Back_AK47> {
public:
    // The hit area built around the weapon offset.
    static std::shared_ptr<Behavior_Running_Desperate_Back_AK47> atDirSizeSpeedOriginDestinationWithOffset(
        int32_t dir, float size, float speed, Point origin, Point destination, Point offset);
    Point offset() const { return offset_; }
    Point dPosEast() const override { return {0.24f, 0.1f}; }
    Point dPosWest() const override { return {-0.24f, 0.1f}; }
    bool isRunning() const override { return true; }

private:
    Point offset_;
};

}  // namespace qm
