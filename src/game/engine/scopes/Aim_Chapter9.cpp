/*
 * Marks the scope as silenced at construction and supplies its own texture to Aim.
 */
#include "game/engine/scopes/Aim_Chapter9.h"

#include "game/engine/ImageManager.h"

namespace qm {

Aim_Chapter9::Aim_Chapter9(float radius, Point pos) : Aim(radius, pos) { isSilenced_ = true; }

std::string Aim_Chapter9::aimTexture() { return ImageManager::sharedImageManager().aim_chapter9(); }

}  // namespace qm
