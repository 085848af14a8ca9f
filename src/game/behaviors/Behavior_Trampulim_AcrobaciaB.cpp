/*
 * Supplies the sheet, the animation and the timed target positions of one trampoline stunt.
 */
#include "game/behaviors/Behavior_Trampulim_AcrobaciaB.h"

namespace qm {

const TrampolineMoves& Behavior_Trampulim_AcrobaciaB::moves() {
    // Neighbouring keys with equal positions are rests: low from 0.2 to 0.3, high from 0.65 to
    // 1.03, and at the start point from 1.27.
    static const KeyFrame target[] = {{{-0.025f, 0}, 0},       {{-0.025f, -0.1f}, 0.2}, {{-0.025f, -0.1f}, 0.3},
                                      {{-0.03f, 0.42f}, 0.65}, {{-0.03f, 0.42f}, 1.03}, {{-0.025f, 0}, 1.27},
                                      {{-0.025f, 0}, 1.35}};
    static const TrampolineMoves moves{&ImageManager::bind_trampulim_acrobacia_B,
                                       {"tc_trampulim_acrobacia_B", "tpf_trampulim_acrobacia_B", 30}, 0.15f, target};
    return moves;
}

}  // namespace qm
