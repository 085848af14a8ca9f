/*
 * Supplies the FugitiveDeath template with the assassin's sheet, frames and factor, built once on
 * the first call.
 */
#include "game/behaviors/Behavior_Death_Fallback_Assassin.h"

namespace qm {

const FugitiveFall& Behavior_Death_Fallback_Assassin::fall() {
    static const FugitiveFall fall{&ImageManager::bind_dying_fallback_assassin,
                                   {"tc_dying_assassin", "tpf_dying_assassin", 15}, 1.0f};
    return fall;
}

}  // namespace qm
