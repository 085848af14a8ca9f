/*
 * Marks the scope as silenced at construction and supplies the silenced rifle's texture to Aim.
 */
#include "game/engine/scopes/Aim_Silenced.h"

#include "game/engine/ImageManager.h"

namespace qm {

Aim_Silenced::Aim_Silenced(float radius, Point pos) : Aim(radius, pos) { isSilenced_ = true; }

std::string Aim_Silenced::aimTexture() { return ImageManager::sharedImageManager().aim_silenced(); }

}  // namespace qm
