#include "game/behaviors/Behavior_Assassin_Shooting.h"

namespace qm {

std::shared_ptr<Behavior_Assassin_Shooting> Behavior_Assassin_Shooting::atDirSizeSpeedDestination(int32_t dir,
                                                                                                  float size,
                                                                                                  float speed,
                                                                                                  Point destination) {
    auto made = std::make_shared<Behavior_Assassin_Shooting>();
    made->initWithDirSize(dir, size);
    made->path_ = StraightPath(speed, {0, 0}, destination);
    return made;
}

std::shared_ptr<Behavior_Assassin_Shooting> Behavior_Assassin_Shooting::atDirSizeSpeedOriginDestination(
    int32_t dir, float size, float speed, Point origin, Point destination) {
    auto made = atDirSizeSpeedDestination(dir, size, speed, destination);
    made->path_.origin = origin;
    return made;
}

}  // namespace qm
