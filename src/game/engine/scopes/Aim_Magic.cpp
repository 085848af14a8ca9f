/*
 * Supplies the shotgun sniper's shop pictures, price and texture, and enlarges the level's targets
 * from its first update.
 */
#include "game/engine/scopes/Aim_Magic.h"

#include "game/engine/ImageManager.h"
#include "game/engine/Level.h"
#include "game/engine/LevelManager.h"

namespace qm {

Aim_Magic::Aim_Magic(float radius, Point pos) : Aim(radius, pos) {}

std::optional<Image> Aim_Magic::weaponImage() const { return imageNamed("weapon_magic"); }
std::optional<Image> Aim_Magic::weaponImageOffer() const { return imageNamed("shotgun_sniper"); }
Aim::Text Aim_Magic::priceString() const { return priceStringForItem("magicsniper"); }

void Aim_Magic::updateDt(double t, double dt) {
    Aim::updateDt(t, dt);
    // The base update runs on every call, before this check. Without the flag, the level would be
    // asked to grow its targets by 4 again on each frame.
    if (hasGrownTargets_) return;
    hasGrownTargets_ = true;
    if (auto level = LevelManager::sharedLevelManager().curLevel()) level->growTargetsByFactor(4.0f);
}

std::string Aim_Magic::aimTexture() { return ImageManager::sharedImageManager().aim_magic(); }

}  // namespace qm
