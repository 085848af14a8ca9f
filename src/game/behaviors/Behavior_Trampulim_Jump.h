#pragma once
#include "game/behaviors/TrampolineStunt.h"

namespace qm {

// A plain jump on the trampoline, one bounce.
class Behavior_Trampulim_Jump : public TrampolineStunt<Behavior_Trampulim_Jump> {};

}  // namespace qm
