/*
 * Supplies the sheet, the animation and the timed target positions of one trampoline stunt.
 */
#include "game/behaviors/Behavior_Trampulim_AcrobaciaA.h"

namespace qm {

const TrampolineMoves& Behavior_Trampulim_AcrobaciaA::moves() {
    // Times must stay in rising order. The last two keys share a position, so the target is back
    // at its starting point by 1.27 and rests there until 1.35.
    static const KeyFrame target[] = {{{0, 0.025f}, 0},        {{0, -0.085f}, 0.33}, {{0.04f, 0.35f}, 0.55},
                                      {{-0.05f, 0}, 0.75},     {{-0.01f, 0.4f}, 0.9847}, {{0, 0.28f}, 1.1},
                                      {{0, 0.025f}, 1.27},     {{0, 0.025f}, 1.35}};
    static const TrampolineMoves moves{&ImageManager::bind_trampulim_acrobacia_A,
                                       {"tc_trampulim_acrobacia_A", "tpf_trampulim_acrobacia_A", 30}, 0.25f, target,
                                       true};
    return moves;
}

}  // namespace qm
