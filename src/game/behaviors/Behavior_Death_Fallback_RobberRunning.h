#pragma once
#include "game/behaviors/FugitiveDeath.h"

namespace qm {

// A running robber falling backwards out of his run, half as wide again as he ran.
class Behavior_Death_Fallback_RobberRunning : public FugitiveDeath<Behavior_Death_Fallback_RobberRunning> {
public:
    static const FugitiveFall& fall();
};

}  // namespace qm
