#include "game/behaviors/Behavior_Parashooter_Holding.h"

namespace qm {

std::shared_ptr<Behavior_Parashooter_Holding> Behavior_Parashooter_Holding::atDirSizeSpeedOriginDestination(
    int32_t dir, float size, float speed, Point origin, Point destination) {
    auto made = std::make_shared<Behavior_Parashooter_Holding>();
    made->initWithDirSize(dir, size);
    made->speed = speed;
    made->origin = origin;
    made->destination = destination;
    return made;
}

}  // namespace qm
