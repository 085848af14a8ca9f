/*
 * Creates the pose and sets its direction and size before handing it out, ready to start.
 */
#include "game/behaviors/Behavior_Looking_Around.h"

namespace qm {

std::shared_ptr<Behavior_Looking_Around> Behavior_Looking_Around::atDirSize(int32_t dir, float size) {
    auto made = std::make_shared<Behavior_Looking_Around>();
    made->initWithDirSize(dir, size);
    return made;
}

}  // namespace qm
