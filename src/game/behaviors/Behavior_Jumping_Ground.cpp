#include "game/behaviors/Behavior_Jumping_Ground.h"

namespace qm {

std::shared_ptr<Behavior_Jumping_Ground> Behavior_Jumping_Ground::atDirSizeSpeedDestination(int32_t dir, float size,
                                                                                            float speed,
                                                                                            Point destination) {
    auto made = std::make_shared<Behavior_Jumping_Ground>();
    made->initWithDirSize(dir, size);
    made->path_ = StraightPath(speed, {0, 0}, destination);
    return made;
}

}  // namespace qm
