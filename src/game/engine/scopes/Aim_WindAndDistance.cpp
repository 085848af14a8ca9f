/*
 * Supplies the texture aim_06 for this scope; the constructor only forwards to Aim.
 */
#include "game/engine/scopes/Aim_WindAndDistance.h"

#include "game/engine/ImageManager.h"

namespace qm {

Aim_WindAndDistance::Aim_WindAndDistance(float radius, Point pos) : Aim(radius, pos) {}

std::string Aim_WindAndDistance::aimTexture() { return ImageManager::sharedImageManager().aim_06(); }

}  // namespace qm
