/*
 * Supplies the carbine's scope texture; all other behaviour here comes from Aim.
 */
#include "game/engine/scopes/Aim_Carbine.h"

#include "game/engine/ImageManager.h"

namespace qm {

Aim_Carbine::Aim_Carbine(float radius, Point pos) : Aim(radius, pos) {}

std::string Aim_Carbine::aimTexture() { return ImageManager::sharedImageManager().aim_carbine(); }

}  // namespace qm
