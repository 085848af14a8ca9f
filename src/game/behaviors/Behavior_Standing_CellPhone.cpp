#include "game/behaviors/Behavior_Standing_CellPhone.h"

#include <cmath>

namespace qm {

std::shared_ptr<Behavior_Standing_CellPhone> Behavior_Standing_CellPhone::atDirSize(int32_t dir, float size) {
    auto made = std::make_shared<Behavior_Standing_CellPhone>();
    made->initWithDirSize(dir, size);
    return made;
}

Point Behavior_Standing_CellPhone::dPosForSize(float size) const {
    static constexpr KeyFrame kHead[] = {
        {{0.04f, 0.26f}, 0},   {{0.04f, 0.26f}, 2.44}, {{0.18f, 0.24f}, 2.54},
        {{0.18f, 0.24f}, 3.3}, {{0.04f, 0.26f}, 3.42},
    };
    constexpr double kCycle = 3.575;
    const double clock = drawTimer();
    const float phase = float(clock - kCycle * std::floor(clock / kCycle));
    const Point k = InterpolateKeyFrameKeyFramesCount(phase, kHead, 5);
    const float x = (dir_ == East || dir_ == North) ? -k.x : k.x;
    return {x * size, k.y * size};
}

}  // namespace qm
