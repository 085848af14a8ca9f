#include "game/behaviors/Behavior_Shooting_Sniper.h"

namespace qm {

std::shared_ptr<Behavior_Shooting_Sniper> Behavior_Shooting_Sniper::atDirSizeVictimNShotsToKill(
    int32_t dir, float size, std::shared_ptr<Character> victim, int32_t nShotsToKill) {
    auto made = std::make_shared<Behavior_Shooting_Sniper>();
    made->initWithDirSize(dir, size);
    made->victim = std::move(victim);
    made->nShotsToKill = nShotsToKill;
    return made;
}

}  // namespace qm
