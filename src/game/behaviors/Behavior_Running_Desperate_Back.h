#pragma once
#include "game/behaviors/StraightRun.h"

namespace qm {

// Running away in panic after turning about; a target of the mission carries a larger hit
// area while it runs.
// Its step and drawing come with the behaviour's own work; so far it holds what
// the character factories set.
class Behavior_Running_Desperate_Back : public StraightRun<Behavior_Running_Desperate_Back> {
public:
    Point dPosEast() const override { return {0.35f, 0.07f}; }
    Point dPosWest() const override { return {-0.35f, 0.07f}; }
    bool isRunning() const override { return true; }
};

}  // namespace qm
