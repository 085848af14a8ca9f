#include "game/behaviors/Behavior_Trampulim_Jump.h"

namespace qm {

std::shared_ptr<Behavior_Trampulim_Jump> Behavior_Trampulim_Jump::atDirSizeSpeedOrigin(int32_t dir, float size, float,
                                                                                       Point origin) {
    auto made = std::make_shared<Behavior_Trampulim_Jump>();
    made->initWithDirSize(dir, size);
    made->CharOrigin = origin;
    return made;
}

}  // namespace qm
