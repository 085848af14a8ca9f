#pragma once
#include <cmath>

#include "platform/Geometry.h"

namespace qm {

// A 2D affine transform in the phone's convention: a point (x, y) maps to
// (a·x + c·y + tx, b·x + d·y + ty). Views keep one for rotation and scale.
struct AffineTransform {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    static AffineTransform identity() { return {}; }
    static AffineTransform translation(float x, float y) { return {1, 0, 0, 1, x, y}; }
    static AffineTransform scale(float sx, float sy) { return {sx, 0, 0, sy, 0, 0}; }
    // Positive angles turn clockwise on the screen (y grows downwards).
    static AffineTransform rotation(float radians) {
        const float cs = std::cos(radians), sn = std::sin(radians);
        return {cs, sn, -sn, cs, 0, 0};
    }

    // This transform followed by then.
    AffineTransform concat(const AffineTransform& then) const {
        return {a * then.a + b * then.c, a * then.b + b * then.d, c * then.a + d * then.c, c * then.b + d * then.d,
                tx * then.a + ty * then.c + then.tx, tx * then.b + ty * then.d + then.ty};
    }
    AffineTransform rotated(float radians) const { return rotation(radians).concat(*this); }
    AffineTransform scaled(float sx, float sy) const { return scale(sx, sy).concat(*this); }
    AffineTransform translated(float x, float y) const { return translation(x, y).concat(*this); }

    float determinant() const { return a * d - b * c; }
    bool isInvertible() const { return std::fabs(determinant()) > 1e-12f; }
    // The inverse; the identity for a transform that cannot be inverted (a zero scale).
    AffineTransform inverted() const {
        const float det = determinant();
        if (std::fabs(det) <= 1e-12f) return {};
        const float ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
        return {ia, ib, ic, id, -(tx * ia + ty * ic), -(tx * ib + ty * id)};
    }
    bool isIdentity() const { return a == 1 && b == 0 && c == 0 && d == 1 && tx == 0 && ty == 0; }
    // Only translation and positive or negative scale: rectangles stay axis-aligned.
    bool isAxisAligned() const { return b == 0 && c == 0; }

    Point apply(Point p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    // The smallest axis-aligned rectangle holding the transformed rectangle.
    Rect applyToRect(const Rect& r) const {
        const Point p[4] = {apply({r.minX(), r.minY()}), apply({r.maxX(), r.minY()}), apply({r.minX(), r.maxY()}),
                            apply({r.maxX(), r.maxY()})};
        float x0 = p[0].x, x1 = p[0].x, y0 = p[0].y, y1 = p[0].y;
        for (const Point& q : p) {
            x0 = std::fmin(x0, q.x), x1 = std::fmax(x1, q.x);
            y0 = std::fmin(y0, q.y), y1 = std::fmax(y1, q.y);
        }
        return {{x0, y0}, {x1 - x0, y1 - y0}};
    }

    bool operator==(const AffineTransform&) const = default;
};

}  // namespace qm
