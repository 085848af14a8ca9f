#include "game/behaviors/Behavior_Talking_Afraid.h"

namespace qm {

std::shared_ptr<Behavior_Talking_Afraid> Behavior_Talking_Afraid::atDirSize(int32_t dir, float size) {
    auto made = std::make_shared<Behavior_Talking_Afraid>();
    made->initWithDirSize(dir, size);
    return made;
}

}  // namespace qm
