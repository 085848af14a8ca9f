#pragma once
#include "game/behaviors/TrampolineStunt.h"

namespace qm {

// A lower trick on the trampoline.
class Behavior_Trampulim_AcrobaciaB : public TrampolineStunt<Behavior_Trampulim_AcrobaciaB> {};

}  // namespace qm
