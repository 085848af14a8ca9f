#pragma once
#include "game/behaviors/TrampolineStunt.h"

namespace qm {

// A lower trick on the trampoline; drawn facing south only.
class Behavior_Trampulim_AcrobaciaB : public TrampolineStunt<Behavior_Trampulim_AcrobaciaB> {
public:
    static const TrampolineMoves& moves();
};

}  // namespace qm
