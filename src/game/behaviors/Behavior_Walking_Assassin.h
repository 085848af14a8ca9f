#pragma once
#include "game/behaviors/FugitiveRun.h"

namespace qm {

// An assassin walking along one straight segment towards his victim, from wherever he stands.
// His sheet faces east.
class Behavior_Walking_Assassin : public FugitiveRun<Behavior_Walking_Assassin> {
public:
    static const FugitiveLook& look();
    Point dPosEast() const override { return {0.055f, 0.1f}; }
    Point dPosWest() const override { return {-0.055f, 0.1f}; }
};

}  // namespace qm
