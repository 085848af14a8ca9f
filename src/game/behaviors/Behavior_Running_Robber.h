#pragma once
#include "game/behaviors/StraightRun.h"

namespace qm {

// A robber running away along one straight segment, from wherever he stands; a target of
// the mission carries a larger hit area while he runs.
// Its step and drawing come with the behaviour's own work; so far it holds what
// the character factories set.
class Behavior_Running_Robber : public StraightRun<Behavior_Running_Robber> {
public:
    Point dPosEast() const override { return {0.145f, 0.1f}; }
    Point dPosWest() const override { return {-0.145f, 0.1f}; }
    bool isRunning() const override { return true; }
};

}  // namespace qm
