#pragma once
#include "game/behaviors/FugitiveRun.h"

namespace qm {

// A robber running away along one straight segment, from wherever he stands; a target of the
// mission carries a larger hit area while he runs. His sheet faces west.
class Behavior_Running_Robber : public FugitiveRun<Behavior_Running_Robber> {
public:
    static const FugitiveLook& look();
    Point dPosEast() const override { return {0.145f, 0.1f}; }
    Point dPosWest() const override { return {-0.145f, 0.1f}; }
};

}  // namespace qm
