/*
 * Marks the scope as silenced at construction and supplies the first night-vision texture to Aim.
 */
#include "game/engine/scopes/Aim_NightVision.h"

#include "game/engine/ImageManager.h"

namespace qm {

Aim_NightVision::Aim_NightVision(float radius, Point pos) : Aim(radius, pos) { isSilenced_ = true; }

std::string Aim_NightVision::aimTexture() { return ImageManager::sharedImageManager().aim_nightVision(); }

}  // namespace qm
