#pragma once
#include "game/behaviors/StraightRun.h"

namespace qm {

// Running away in panic in the direction the person already faced; a target of the mission
// carries a larger hit area while it runs.
// Its step and drawing come with the behaviour's own work; so far it holds what
// the character factories set.
class Behavior_Running_Desperate_Forth : public StraightRun<Behavior_Running_Desperate_Forth> {
public:
    Point dPosEast() const override { return {-0.145f, 0.215f}; }
    Point dPosWest() const override { return {0.145f, 0.215f}; }
    bool isRunning() const override { return true; }
};

}  // namespace qm
