#pragma once
#include "game/behaviors/FugitiveDeath.h"

namespace qm {

// The assassin falling backwards out of his walk or his shots.
class Behavior_Death_Fallback_Assassin : public FugitiveDeath<Behavior_Death_Fallback_Assassin> {
public:
    static const FugitiveFall& fall();
};

}  // namespace qm
