/*
 * Sets up the rapid-fire scope and supplies its shop pictures, price and texture.
 */
#include "game/engine/scopes/Aim_Psycho.h"

#include "game/engine/ImageManager.h"

namespace qm {

// growShrinkT() multiplies the reload time by 100, so 0.001 also yields the 0.1 s recoil; changing
// it alters both, in Aim_Massive as well.
Aim_Psycho::Aim_Psycho(float radius, Point pos) : Aim(radius, pos) { reloadT_ = 0.001; }

std::optional<Image> Aim_Psycho::weaponImage() const { return imageNamed("weapon_psycho"); }
std::optional<Image> Aim_Psycho::weaponImageOffer() const { return imageNamed("psycho"); }
Aim::Text Aim_Psycho::priceString() const { return priceStringForItem("psychosniper"); }

std::string Aim_Psycho::aimTexture() { return ImageManager::sharedImageManager().aim_psycho(); }

}  // namespace qm
