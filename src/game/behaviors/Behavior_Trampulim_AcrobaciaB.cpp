#include "game/behaviors/Behavior_Trampulim_AcrobaciaB.h"

namespace qm {

std::shared_ptr<Behavior_Trampulim_AcrobaciaB> Behavior_Trampulim_AcrobaciaB::atDirSizeSpeedOrigin(int32_t dir,
                                                                                                   float size, float,
                                                                                                   Point origin) {
    auto made = std::make_shared<Behavior_Trampulim_AcrobaciaB>();
    made->initWithDirSize(dir, size);
    made->CharOrigin = origin;
    return made;
}

}  // namespace qm
