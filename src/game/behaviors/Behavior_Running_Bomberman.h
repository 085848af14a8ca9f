#pragma once
#include "game/behaviors/FugitiveRun.h"

namespace qm {

// A bomber running along one straight segment, from wherever he stands: a fifth of his speed
// for his first strides, then the whole of it. His sheet faces east.
class Behavior_Running_Bomberman : public FugitiveRun<Behavior_Running_Bomberman> {
public:
    static const FugitiveLook& look();
    // How long the slow start lasts.
    static double slowStartTime();
    Point dPosEast() const override { return {-0.145f, 0.215f}; }
    Point dPosWest() const override { return {0.145f, 0.215f}; }

protected:
    double currentSpeed() const override { return path_.speedWithSlowStart(drawTimer(), slowStartTime(), 0.2); }
};

}  // namespace qm
