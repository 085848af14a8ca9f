#include "game/behaviors/Behavior_Shooting_AK47.h"

namespace qm {

std::shared_ptr<Behavior_Shooting_AK47> Behavior_Shooting_AK47::atDirSizeVictimNShotsToKill(
    int32_t dir, float size, std::shared_ptr<Character> victim, int32_t nShotsToKill) {
    auto made = std::make_shared<Behavior_Shooting_AK47>();
    made->initWithDirSize(dir, size);
    made->victim = std::move(victim);
    made->nShotsToKill = nShotsToKill;
    return made;
}

std::shared_ptr<Behavior_Shooting_AK47> Behavior_Shooting_AK47::atDirSizeVictimNShotsToKillWithOffset(
    int32_t dir, float size, std::shared_ptr<Character> victim, int32_t nShotsToKill, Point offset) {
    auto made = atDirSizeVictimNShotsToKill(dir, size, std::move(victim), nShotsToKill);
    if (dir == East) made->dTargetPos_ = {offset.x + 0.28f * size, offset.y + 0.25f * size};
    if (dir == West) made->dTargetPos_ = {offset.x - 0.28f * size, offset.y + 0.25f * size};
    made->offset = offset;
    return made;
}

}  // namespace qm
