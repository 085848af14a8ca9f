/*
 * Sets up one half of a seated pair and places the hit area by facing and size.
 */
#include "game/behaviors/Behavior_Talking_Sit_Couple.h"

namespace qm {

std::shared_ptr<Behavior_Talking_Sit_Couple> Behavior_Talking_Sit_Couple::atDirSizeFriend(
    int32_t dir, float size, const std::shared_ptr<Character>& partner) {
    auto made = std::make_shared<Behavior_Talking_Sit_Couple>();
    made->initWithDirSizeFriend(dir, size, partner);
    return made;
}

// All four facings share the height and differ only sideways: at size 0.5, west gives {-0.025,
// 0.18} and north {0, 0.18}. Any other direction gives a zero offset.
Point Behavior_Talking_Sit_Couple::dPosForSize(float size) const {
    switch (dir_) {
        case East: return {size / 20, 0.36f * size};
        case West: return {-size / 20, 0.36f * size};
        case North:
        case South: return {0, 0.36f * size};
        default: return {};
    }
}

// The partner is left unnamed because nothing reads it, so a null one changes nothing.
void Behavior_Talking_Sit_Couple::initWithDirSizeFriend(int32_t dir, float size, const std::shared_ptr<Character>&) {
    initWithDirSize(dir, size);
}

void Behavior_Talking_Sit_Couple::initWithDirDTargetPosFriend(int32_t dir, Point dTargetPos,
                                                              const std::shared_ptr<Character>&) {
    initWithDirDTargetPos(dir, dTargetPos);
}

}  // namespace qm
