/*
 * Sets up the duel's scope and restores its state between matches.
 */
#include "game/multiplayer/Aim_Multiplayer.h"

#include "game/engine/ImageManager.h"

namespace qm {

Aim_Multiplayer::Aim_Multiplayer(float radius, Point pos) : Aim(radius, pos) { setIsSilenced(true); }

std::string Aim_Multiplayer::aimTexture() { return ImageManager::sharedImageManager().aim_chapter9(); }

void Aim_Multiplayer::setupForRematch() {
    // Runs first, so the values assigned below stand whatever it writes.
    reload();
    reloadTime_ = -1;
    tempRadius_ = radius_;
    angle_ = 0;
}

}  // namespace qm
