#include "game/behaviors/Behavior_Shooting_Sit.h"

namespace qm {

std::shared_ptr<Behavior_Shooting_Sit> Behavior_Shooting_Sit::atDirSizeVictim(
    int32_t dir, float size, const std::shared_ptr<Character>& victim) {
    auto made = std::make_shared<Behavior_Shooting_Sit>();
    made->initWithDirSizeVictim(dir, size, victim);
    return made;
}

void Behavior_Shooting_Sit::initWithDirSizeVictim(int32_t dir, float size, const std::shared_ptr<Character>& who) {
    initWithDirSize(dir, size);
    victim = who;
}

Point Behavior_Shooting_Sit::dPosForSize(float size) const {
    if (dir_ == East) return {size / 20, 0.36f * size};
    if (dir_ == West) return {-size / 20, 0.36f * size};
    return {};
}

}  // namespace qm
