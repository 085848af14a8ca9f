/*
 * Supplies the chapter 8 rifle's scope texture and leaves the rest to Aim.
 */
#include "game/engine/scopes/Aim_Chapter8.h"

#include "game/engine/ImageManager.h"

namespace qm {

Aim_Chapter8::Aim_Chapter8(float radius, Point pos) : Aim(radius, pos) {}

std::string Aim_Chapter8::aimTexture() { return ImageManager::sharedImageManager().aim_chapter8(); }

}  // namespace qm
