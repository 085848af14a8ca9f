#pragma once
#include "game/behaviors/TrampolineStunt.h"

namespace qm {

// A plain jump on the trampoline, one bounce; drawn facing south only.
class Behavior_Trampulim_Jump : public TrampolineStunt<Behavior_Trampulim_Jump> {
public:
    static const TrampolineMoves& moves();
};

}  // namespace qm
