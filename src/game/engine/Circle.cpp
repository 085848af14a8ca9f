/*
 * Tests a circle against the screen edges and against a point. The screen's half height is 1.0,
 * and a circle just touching an edge still counts as on screen.
 */
#include "game/engine/Circle.h"

#include <cmath>

#include "game/support/Utils.h"

namespace qm {

bool Circle::isOutOfScreen() const { return isOutOfScreenWithScreenWidth(Utils::getScreenRatio()); }

bool Circle::isOutOfScreenWithScreenWidth(float halfWidth) const {
    return std::fabs(pos_.x) > halfWidth + radius_ || std::fabs(pos_.y) > radius_ + 1.0f;
}

bool Circle::isPresent(Point p) const {
    const float dx = p.x - pos_.x, dy = p.y - pos_.y;
    return radius_ >= std::sqrt(dx * dx + dy * dy);
}

}  // namespace qm
