/*
 * Supplies the sheet, the animation and the timed target positions of a single bounce.
 */
#include "game/behaviors/Behavior_Trampulim_Jump.h"

namespace qm {

const TrampolineMoves& Behavior_Trampulim_Jump::moves() {
    // The two equal keys at 0.65 and 1.03 hold the target at the top; the last two hold it at the
    // start point.
    static const KeyFrame target[] = {{{-0.025f, 0}, 0},       {{-0.025f, -0.1f}, 0.33}, {{-0.03f, 0.42f}, 0.65},
                                      {{-0.03f, 0.42f}, 1.03}, {{-0.025f, 0}, 1.27},     {{-0.025f, 0}, 1.35}};
    // The jumper's sheet shares the trampoline's frame table.
    static const TrampolineMoves moves{&ImageManager::bind_trampulim_jump, {"tc_trampulim", "tpf_trampulim", 30}, 0.2f,
                                       target};
    return moves;
}

}  // namespace qm
