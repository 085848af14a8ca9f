#include "game/behaviors/Behavior_Running_Desperate.h"

namespace qm {

std::shared_ptr<Behavior_Running_Desperate> Behavior_Running_Desperate::atDirSizeSpeedDestination(int32_t dir,
                                                                                                  float size,
                                                                                                  float speed,
                                                                                                  Point destination) {
    auto made = std::make_shared<Behavior_Running_Desperate>();
    made->initWithDirSize(dir, size);
    made->speed_ = speed;
    made->origin_ = {0, 0};
    made->destination_ = destination;
    return made;
}

}  // namespace qm
