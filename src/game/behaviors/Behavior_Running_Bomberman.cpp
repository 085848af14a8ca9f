/*
 * Supplies the sheet, frames and facing for the shared fugitive run, and the length of its slow
 * start.
 */
#include "game/behaviors/Behavior_Running_Bomberman.h"

namespace qm {

const FugitiveLook& Behavior_Running_Bomberman::look() {
    static const FugitiveLook look{&ImageManager::bind_bomberman_running,
                                   {"tc_bomberman_running", "tpf_bomberman_running", 9}, West};
    return look;
}

double Behavior_Running_Bomberman::slowStartTime() {
    // The first ten frames of the panic run.
    static const SpriteAnimation panicRun{"tc_running_desperate", "tpf_running_desperate", 27};
    // Changing the panic run's frame times changes this too.
    return panicRun.timeBeforeFrame(10);
}

}  // namespace qm
