#include "game/behaviors/Behavior_Walking_Assassin.h"

namespace qm {

std::shared_ptr<Behavior_Walking_Assassin> Behavior_Walking_Assassin::atDirSizeSpeedDestination(int32_t dir, float size,
                                                                                                float speed,
                                                                                                Point destination) {
    auto made = std::make_shared<Behavior_Walking_Assassin>();
    made->initWithDirSize(dir, size);
    made->path_ = StraightPath(speed, {0, 0}, destination);
    return made;
}

std::shared_ptr<Behavior_Walking_Assassin> Behavior_Walking_Assassin::atDirSizeSpeedOriginDestination(
    int32_t dir, float size, float speed, Point origin, Point destination) {
    auto made = atDirSizeSpeedDestination(dir, size, speed, destination);
    made->path_.origin = origin;
    return made;
}

}  // namespace qm
