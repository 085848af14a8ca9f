#include "game/behaviors/Behavior_Trampulim_AcrobaciaA.h"

namespace qm {

std::shared_ptr<Behavior_Trampulim_AcrobaciaA> Behavior_Trampulim_AcrobaciaA::atDirSizeSpeedOrigin(int32_t dir,
                                                                                                   float size, float,
                                                                                                   Point origin) {
    auto made = std::make_shared<Behavior_Trampulim_AcrobaciaA>();
    made->initWithDirSize(dir, size);
    made->CharOrigin = origin;
    return made;
}

}  // namespace qm
