/*
 * Differs from the first night-vision scope only in its texture; it is silenced at construction
 * too.
 */
#include "game/engine/scopes/Aim_NightVision2.h"

#include "game/engine/ImageManager.h"

namespace qm {

Aim_NightVision2::Aim_NightVision2(float radius, Point pos) : Aim(radius, pos) { isSilenced_ = true; }

std::string Aim_NightVision2::aimTexture() { return ImageManager::sharedImageManager().aim_nightVision2(); }

}  // namespace qm
