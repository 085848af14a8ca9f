/*
 * Supplies the sheet, eleven frames and facing that the shared fugitive run draws with.
 */
#include "game/behaviors/Behavior_Running_Robber.h"

namespace qm {

const FugitiveLook& Behavior_Running_Robber::look() {
    static const FugitiveLook look{&ImageManager::bind_running_robber,
                                   {"tc_running_robber", "tpf_running_robber", 11}, East};
    return look;
}

}  // namespace qm
