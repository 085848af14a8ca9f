/*
 * Sets a fixed reload time of 0.2 at construction and supplies the scope's texture to Aim.
 */
#include "game/engine/scopes/Aim_FastReload.h"

#include "game/engine/ImageManager.h"

namespace qm {

Aim_FastReload::Aim_FastReload(float radius, Point pos) : Aim(radius, pos) { reloadT_ = 0.2; }

std::string Aim_FastReload::aimTexture() { return ImageManager::sharedImageManager().aim_fastReload(); }

}  // namespace qm
