#include "game/behaviors/Behavior_Standing_Sniper.h"

namespace qm {

std::shared_ptr<Behavior_Standing_Sniper> Behavior_Standing_Sniper::atDirSize(int32_t dir, float size) {
    auto made = std::make_shared<Behavior_Standing_Sniper>();
    made->initWithDirSize(dir, size);
    return made;
}

}  // namespace qm
