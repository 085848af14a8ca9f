#pragma once
#include "game/behaviors/TrampolineStunt.h"

namespace qm {

// A somersault on the trampoline, the highest bounce. It reports facing north while upside down
// and is drawn the same either way.
class Behavior_Trampulim_AcrobaciaA : public TrampolineStunt<Behavior_Trampulim_AcrobaciaA> {
public:
    static const TrampolineMoves& moves();
    void drawNorth(Character& character) override { drawSouth(character); }
};

}  // namespace qm
