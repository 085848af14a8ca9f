/*
 * Supplies the super rifle's shop pictures, price and scope texture, and hands the drawing of kill
 * circles to the current level.
 */
#include "game/engine/scopes/Aim_Gauss.h"

#include "game/engine/ImageManager.h"
#include "game/engine/Level.h"
#include "game/engine/LevelManager.h"

namespace qm {

Aim_Gauss::Aim_Gauss(float radius, Point pos) : Aim(radius, pos) {}

std::optional<Image> Aim_Gauss::weaponImage() const { return imageNamed("weapon_gauss"); }
std::optional<Image> Aim_Gauss::weaponImageOffer() const { return imageNamed("super_rifle"); }
Aim::Text Aim_Gauss::priceString() const { return priceStringForItem("gausssniper"); }

// The level owns the circles, so the scope's own circle methods are empty; with no current level
// nothing is drawn.
void Aim_Gauss::drawAtLevel() {
    if (auto level = LevelManager::sharedLevelManager().curLevel()) level->drawKillCircles();
}

std::string Aim_Gauss::aimTexture() { return ImageManager::sharedImageManager().aim_gauss(); }

}  // namespace qm
