/*
 * Turns drawing calls into closed contours of pixel-space points. The shape builders work out
 * their points in drawing units and pass them through moveTo and lineTo, which apply the transform
 * current at that moment, so a later setTransform affects only new points. last_ keeps the latest
 * point untransformed, as the start of the next curve. contours_ and holes_ grow together in
 * moveTo, so one index serves both.
 */
#include "Geometry2D.h"

#include <algorithm>

namespace qm::assetgen {

// The order matters: translate(1, 0).then(scale(2, 2)) ends with e = 2, while the scale followed
// by the translation ends with e = 1.
Affine Affine::then(const Affine& o) const {
    // o(this(p))
    return {o.a * a + o.c * b,     o.b * a + o.d * b,     o.a * c + o.c * d,
            o.b * c + o.d * d,     o.a * e + o.c * f + o.e, o.b * e + o.d * f + o.f};
}

// Turns +x towards +y: a quarter turn sends (1, 0) to (0, 1).
Affine Affine::rotate(float r) {
    float s = std::sin(r), c = std::cos(r);
    return {c, s, -s, c, 0, 0};
}

// Measures the radius in pixels, so detail follows the output size: 10 px gives 20 segments, 1 px
// is raised to 10 and 200 px is capped at 160.
int Path::segmentsFor(float radiusUnits) const {
    float px = radiusUnits * t_.scaleFactor();
    return std::clamp(int(px * 1.2f) + 8, 10, 160);
}

Path& Path::moveTo(Vec2 p) {
    contours_.push_back({t_.apply(p)});
    holes_.push_back(0);
    last_ = p;
    return *this;
}

Path& Path::lineTo(Vec2 p) {
    if (contours_.empty()) return moveTo(p);
    contours_.back().push_back(t_.apply(p));
    last_ = p;
    return *this;
}

// Needs a current point from moveTo or lineTo. The control polygon is never shorter than the
// curve, so its length gives about one piece per 3 pixels: 30 px makes 12.
Path& Path::quadTo(Vec2 c, Vec2 p) {
    Vec2 s = last_;
    float len = (c - s).length() + (p - c).length();
    int n = std::clamp(int(len * t_.scaleFactor() / 3) + 2, 2, 64);
    for (int i = 1; i <= n; ++i) {
        float t = float(i) / n, u = 1 - t;
        lineTo(s * (u * u) + c * (2 * u * t) + p * (t * t));
    }
    return *this;
}

Path& Path::cubicTo(Vec2 c1, Vec2 c2, Vec2 p) {
    Vec2 s = last_;
    float len = (c1 - s).length() + (c2 - c1).length() + (p - c2).length();
    int n = std::clamp(int(len * t_.scaleFactor() / 3) + 2, 2, 96);
    for (int i = 1; i <= n; ++i) {
        float t = float(i) / n, u = 1 - t;
        lineTo(s * (u * u * u) + c1 * (3 * u * u * t) + c2 * (3 * u * t * t) + p * (t * t * t));
    }
    return *this;
}

// Affects only the latest contour, so it must directly follow the shape that cuts; on an empty
// path it does nothing.
Path& Path::hole() {
    if (!holes_.empty()) holes_.back() = 1;
    return *this;
}

Path& Path::close() {
    last_ = contours_.empty() || contours_.back().empty() ? Vec2{} : last_;
    return *this;
}

Path& Path::polygon(const std::vector<Vec2>& points) {
    if (points.size() < 3) return *this;
    moveTo(points[0]);
    for (size_t i = 1; i < points.size(); ++i) lineTo(points[i]);
    return close();
}

Path& Path::rect(float x0, float y0, float x1, float y1) {
    return polygon({{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}});
}

Path& Path::roundedRect(float x0, float y0, float x1, float y1, float r) {
    if (x0 > x1) std::swap(x0, x1);
    if (y0 > y1) std::swap(y0, y1);
    // Capped at half the shorter side so corners can't overlap: a 10 by 4 box asked for r = 5 gets
    // 2.
    r = std::min({r, (x1 - x0) / 2, (y1 - y0) / 2});
    if (r <= 0) return rect(x0, y0, x1, y1);
    int n = std::max(3, segmentsFor(r) / 4);
    std::vector<Vec2> pts;
    auto corner = [&](float cx, float cy, float a0) {
        for (int i = 0; i <= n; ++i) {
            float a = a0 + kPi / 2 * float(i) / n;
            pts.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
        }
    };
    corner(x1 - r, y1 - r, 0);
    corner(x0 + r, y1 - r, kPi / 2);
    corner(x0 + r, y0 + r, kPi);
    corner(x1 - r, y0 + r, 1.5f * kPi);
    return polygon(pts);
}

Path& Path::ellipse(Vec2 c, float rx, float ry, float rotation) {
    int n = segmentsFor(std::max(std::fabs(rx), std::fabs(ry)));
    float cr = std::cos(rotation), sr = std::sin(rotation);
    std::vector<Vec2> pts;
    pts.reserve(size_t(n));
    // Stops before the full turn, as that point would repeat the first.
    for (int i = 0; i < n; ++i) {
        float a = 2 * kPi * float(i) / n;
        float x = rx * std::cos(a), y = ry * std::sin(a);
        pts.push_back({c.x + x * cr - y * sr, c.y + x * sr + y * cr});
    }
    return polygon(pts);
}

Path& Path::capsule(Vec2 a, Vec2 b, float ra, float rb) {
    Vec2 d = b - a;
    float len = d.length();
    // Coinciding ends give no direction to build on, so the larger circle stands in.
    if (len < 1e-6f) return circle(a, std::max(ra, rb));
    Vec2 u = d * (1 / len);
    float base = std::atan2(u.y, u.x);
    // Tangent angle offset for circles of different radii.
    float s = std::clamp((ra - rb) / len, -0.99f, 0.99f);
    // At this angle both radii are parallel, so the straight sides touch both circles. Radii 2 and
    // 1 at distance 2 give s = 0.5 and 60 degrees: b gets a 120 degree arc, a the other 240.
    float off = std::acos(s);  // angle from +u to the tangent points
    int n = std::max(6, segmentsFor(std::max(ra, rb)) / 2);
    std::vector<Vec2> pts;
    for (int i = 0; i <= n; ++i) {  // around b, from +off to -off through +u
        float t = base + off - 2 * off * float(i) / n;
        pts.push_back({b.x + rb * std::cos(t), b.y + rb * std::sin(t)});
    }
    float back = 2 * kPi - 2 * off;
    for (int i = 0; i <= n; ++i) {  // around a, through -u
        float t = base - off - back * float(i) / n;
        pts.push_back({a.x + ra * std::cos(t), a.y + ra * std::sin(t)});
    }
    return polygon(pts);
}

// Each segment is its own contour and the overlapping round ends form the joins; a single point
// draws nothing.
Path& Path::stroke(const std::vector<Vec2>& points, float r) {
    for (size_t i = 0; i + 1 < points.size(); ++i) capsule(points[i], points[i + 1], r);
    return *this;
}

Path& Path::ring(Vec2 c, float r0, float r1) {
    int n = segmentsFor(std::max(r0, r1));
    std::vector<Vec2> outer, inner;
    for (int i = 0; i < n; ++i) {
        float a = 2 * kPi * float(i) / n;
        outer.push_back({c.x + r1 * std::cos(a), c.y + r1 * std::sin(a)});
        inner.push_back({c.x + r0 * std::cos(-a), c.y + r0 * std::sin(-a)});
    }
    polygon(outer);
    // The inner circle must come last, because hole() marks the latest contour.
    polygon(inner);
    return hole();
}

Path& Path::arcBand(Vec2 c, float r0, float r1, float a0, float a1) {
    int n = std::max(4, int(segmentsFor(r1) * std::fabs(a1 - a0) / (2 * kPi)) + 2);
    std::vector<Vec2> pts;
    for (int i = 0; i <= n; ++i) {
        float a = a0 + (a1 - a0) * float(i) / n;
        pts.push_back({c.x + r1 * std::cos(a), c.y + r1 * std::sin(a)});
    }
    // Returns along the inner radius, so one outline encloses the band; r0 = 0 collapses this edge
    // into the centre and gives a pie slice.
    for (int i = n; i >= 0; --i) {
        float a = a0 + (a1 - a0) * float(i) / n;
        pts.push_back({c.x + r0 * std::cos(a), c.y + r0 * std::sin(a)});
    }
    return polygon(pts);
}

}  // namespace qm::assetgen
