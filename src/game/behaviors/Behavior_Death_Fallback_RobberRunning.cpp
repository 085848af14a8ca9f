/*
 * Supplies the FugitiveDeath template with the running robber's sheet, frames and 1.5 factor,
 * built once on the first call.
 */
#include "game/behaviors/Behavior_Death_Fallback_RobberRunning.h"

namespace qm {

const FugitiveFall& Behavior_Death_Fallback_RobberRunning::fall() {
    static const FugitiveFall fall{&ImageManager::bind_dying_fallback_robber_running,
                                   {"tc_dying_fallback_robber_running", "tpf_dying_fallback_robber_running", 15}, 1.5f};
    return fall;
}

}  // namespace qm
