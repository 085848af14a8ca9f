/*
 * Places a view in its superview: center fixes where the middle of the bounds lands, and the
 * transform acts about that point.
 */
#include "ui/LayerState.h"

namespace qm {

Rect LayerState::frame() const {
    const Size s = bounds.size;
    if (transform.isIdentity()) return {{center.x - s.width / 2, center.y - s.height / 2}, s};
    Rect r = transform.applyToRect({{-s.width / 2, -s.height / 2}, s});
    r.origin.x += center.x;
    r.origin.y += center.y;
    return r;
}

// Bounds (0, 50, 100, 100) with centre (50, 50) shift by (0, -50), so the point (0, 50) lands at
// (0, 0).
AffineTransform LayerState::transformToSuperview() const {
    const float bx = bounds.origin.x + bounds.size.width / 2;
    const float by = bounds.origin.y + bounds.size.height / 2;
    if (transform.isIdentity()) return AffineTransform::translation(center.x - bx, center.y - by);
    return AffineTransform::translation(-bx, -by).concat(transform).concat(
        AffineTransform::translation(center.x, center.y));
}

}  // namespace qm
