/*
 * Silenced at construction like the other two night-vision scopes, with a third texture of its
 * own.
 */
#include "game/engine/scopes/Aim_NightVision3.h"

#include "game/engine/ImageManager.h"

namespace qm {

Aim_NightVision3::Aim_NightVision3(float radius, Point pos) : Aim(radius, pos) { isSilenced_ = true; }

std::string Aim_NightVision3::aimTexture() { return ImageManager::sharedImageManager().aim_nightVision3(); }

}  // namespace qm
