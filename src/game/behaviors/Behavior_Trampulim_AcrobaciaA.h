#pragma once
#include "game/behaviors/TrampolineStunt.h"

namespace qm {

// A somersault on the trampoline, the highest bounce.
class Behavior_Trampulim_AcrobaciaA : public TrampolineStunt<Behavior_Trampulim_AcrobaciaA> {};

}  // namespace qm
