#pragma once
#include "game/behaviors/StraightRun.h"

namespace qm {

// An assassin walking along one straight segment towards his victim.
// Its step and drawing come with the behaviour's own work; so far it holds what
// the character factories set.
class Behavior_Walking_Assassin : public StraightRun<Behavior_Walking_Assassin> {
public:
    Point dPosEast() const override { return {0.055f, 0.1f}; }
    Point dPosWest() const override { return {-0.055f, 0.1f}; }
    bool isRunning() const override { return true; }
};

}  // namespace qm
