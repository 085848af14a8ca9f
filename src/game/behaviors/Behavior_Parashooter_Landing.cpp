#include "game/behaviors/Behavior_Parashooter_Landing.h"

namespace qm {

std::shared_ptr<Behavior_Parashooter_Landing> Behavior_Parashooter_Landing::atDirSizeDyingAtDir(
    int32_t dir, float size, int32_t dyingDirection) {
    auto made = std::make_shared<Behavior_Parashooter_Landing>();
    made->initWithDirSize(dir, size);
    made->dyingDirection = dyingDirection;
    return made;
}

}  // namespace qm
