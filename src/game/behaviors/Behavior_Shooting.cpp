#include "game/behaviors/Behavior_Shooting.h"

namespace qm {

std::shared_ptr<Behavior_Shooting> Behavior_Shooting::atDirSizeVictimNShotsToKill(int32_t dir, float size,
                                                                                  std::shared_ptr<Character> victim,
                                                                                  int32_t nShotsToKill) {
    auto made = std::make_shared<Behavior_Shooting>();
    made->initWithDirSizeVictimNShotsToKill(dir, size, std::move(victim), nShotsToKill);
    return made;
}

void Behavior_Shooting::initWithDirSizeVictimNShotsToKill(int32_t dir, float size, std::shared_ptr<Character> who,
                                                          int32_t shots) {
    initWithDirSize(dir, size);
    victim = std::move(who);
    nShotsToKill = shots;
    nShots = 0;
    drawShot = false;
}

}  // namespace qm
