/*
 * Gives a prop a rectangular hit area, keeps the two together when the prop moves, and draws
 * frames from the texture that was bound beforehand.
 */
#include "game/engine/Obstacle.h"

#include "game/engine/FrameRegistry.h"
#include "game/engine/ImageManager.h"
#include "game/engine/SpriteQuads.h"

namespace qm {

Obstacle::Obstacle(Point pos, float size, Point dPos, float w, float h)
    : pos_(pos), size_(size), mainTarget_(Target::initWithWidthHeightAtPos(w, h, {pos.x + dPos.x, pos.y + dPos.y})) {}

void Obstacle::setPos(Point pos) {
    // The shift is measured from the old position, so it must come before pos_ is overwritten.
    if (mainTarget_) mainTarget_->incrementPosBy(pos.x - pos_.x, pos.y - pos_.y);
    pos_ = pos;
}

void Obstacle::bind(Binder binder) { (ImageManager::sharedImageManager().*binder)(); }

void Obstacle::drawFrame(const std::string& frame, Point at, float width) {
    drawWithXSize(FrameRegistry::shared().frame(frame), at.x, at.y, width);
}

}  // namespace qm
