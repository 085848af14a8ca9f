/*
 * Supplies the plain rifle's texture, aim_07, and changes nothing else in Aim.
 */
#include "game/engine/scopes/Aim_Normal.h"

#include "game/engine/ImageManager.h"

namespace qm {

Aim_Normal::Aim_Normal(float radius, Point pos) : Aim(radius, pos) {}

std::string Aim_Normal::aimTexture() { return ImageManager::sharedImageManager().aim_07(); }

}  // namespace qm
