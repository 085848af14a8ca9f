#include "game/behaviors/Behavior_Running_Desperate_Back_AK47.h"

namespace qm {

std::shared_ptr<Behavior_Running_Desperate_Back_AK47>
Behavior_Running_Desperate_Back_AK47::atDirSizeSpeedOriginDestinationWithOffset(int32_t dir, float size, float speed,
                                                                                Point origin, Point destination,
                                                                                Point offset) {
    auto made = atDirSizeSpeedOriginDestination(dir, size, speed, origin, destination);
    if (dir == East)
        made->dTargetPos_ = {offset.x + 0.25f * size, offset.y + 0.13f * size};
    else if (dir == West)
        made->dTargetPos_ = {offset.x - 0.25f * size, offset.y + 0.133f * size};
    else
        made->dTargetPos_ = {};
    made->offset_ = offset;
    return made;
}

}  // namespace qm
