/*
 * Tests a centred rectangle against points and against a screen centred on the origin.
 */
#include "game/engine/Rectangle.h"

#include <cmath>

#include "game/engine/SpriteQuads.h"
#include "game/support/Utils.h"

namespace qm {

bool Rectangle::isOutOfScreen() const { return isOutOfScreenWithScreenWidth(Utils::getScreenRatio()); }

bool Rectangle::isOutOfScreenWithScreenWidth(float halfWidth) const {
    // Out only when wholly past an edge: with halfWidth 1.5 and width 1, |x| must exceed 2. The
    // screen's half height is 1.
    return std::fabs(pos_.x) > halfWidth + width_ / 2 || std::fabs(pos_.y) > height_ / 2 + 1.0f;
}

bool Rectangle::isPresent(Point p) const {
    return std::fabs(p.x - pos_.x) <= width_ / 2 && std::fabs(p.y - pos_.y) <= height_ / 2;
}

void Rectangle::draw() const { drawRectangleColor(pos_.x, pos_.y, width_, height_, 0, 0, 1, 0.75f); }

}  // namespace qm
