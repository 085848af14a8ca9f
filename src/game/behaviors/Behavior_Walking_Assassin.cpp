/*
 * Supplies the sheet, 16-frame cycle and mirrored facing that FugitiveRun reads to bind and draw
 * this walk.
 */
#include "game/behaviors/Behavior_Walking_Assassin.h"

namespace qm {

const FugitiveLook& Behavior_Walking_Assassin::look() {
    static const FugitiveLook look{&ImageManager::bind_assassin_walking,
                                   {"tc_assassin_walking", "tpf_assassin_walking", 16}, West};
    return look;
}

}  // namespace qm
