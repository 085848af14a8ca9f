/*
 * Makes a pose with no drawing of its own and works out where its hit area sits from facing and
 * size.
 */
#include "game/behaviors/Behavior_TalkingRadio.h"

namespace qm {

std::shared_ptr<Behavior_TalkingRadio> Behavior_TalkingRadio::atDirSize(int32_t dir, float size) {
    auto made = std::make_shared<Behavior_TalkingRadio>();
    made->initWithDirSize(dir, size);
    return made;
}

// Size 0.5 facing east gives {0.025, 0.18}; north and south give a zero offset.
Point Behavior_TalkingRadio::dPosForSize(float size) const {
    if (dir_ == East) return {size / 20, 0.36f * size};
    if (dir_ == West) return {-size / 20, 0.36f * size};
    return {};
}

}  // namespace qm
