/*
 * Creates hit areas that own a circle or a rectangle, and shifts the owned shape by an offset, as
 * Obstacle::setPos does to carry it along.
 */
#include "game/engine/Target.h"

#include "game/engine/Circle.h"
#include "game/engine/Rectangle.h"

namespace qm {

std::shared_ptr<Target> Target::initWithRadiusAtPos(float radius, Point pos) {
    return std::make_shared<Target>(std::make_unique<Circle>(radius, pos));
}

std::shared_ptr<Target> Target::initWithWidthHeightAtPos(float width, float height, Point pos) {
    return std::make_shared<Target>(std::make_unique<Rectangle>(width, height, pos));
}

void Target::incrementPosBy(float dx, float dy) {
    // Without a shape there is no position to shift.
    if (!geometry_) return;
    Point p = geometry_->pos();
    geometry_->setPos({p.x + dx, p.y + dy});
}

}  // namespace qm
