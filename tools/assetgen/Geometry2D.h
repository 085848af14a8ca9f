#pragma once
#include <cmath>
#include <vector>

namespace qm::assetgen {

constexpr float kPi = 3.14159265358979f;

struct Vec2 {
    float x = 0, y = 0;
    Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    Vec2 operator*(float k) const { return {x * k, y * k}; }
    float length() const { return std::sqrt(x * x + y * y); }
    Vec2 normalized() const {
        float l = length();
        return l > 0 ? Vec2{x / l, y / l} : Vec2{0, 0};
    }
    Vec2 perpendicular() const { return {-y, x}; }
};

inline Vec2 lerp(Vec2 a, Vec2 b, float t) { return a + (b - a) * t; }
inline float lerp(float a, float b, float t) { return a + (b - a) * t; }
inline float clamp01(float v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }
inline float smooth(float t) {
    t = clamp01(t);
    return t * t * (3 - 2 * t);
}
// A unit direction at angle a (radians) from straight down, turning towards +x.
inline Vec2 fromDown(float a) { return {std::sin(a), -std::cos(a)}; }

// An affine map of the plane: x' = a x + c y + e, y' = b x + d y + f.
struct Affine {
    float a = 1, b = 0, c = 0, d = 1, e = 0, f = 0;

    Vec2 apply(Vec2 p) const { return {a * p.x + c * p.y + e, b * p.x + d * p.y + f}; }
    Affine then(const Affine& o) const;  // this first, then o
    static Affine translate(float x, float y) { return {1, 0, 0, 1, x, y}; }
    static Affine scale(float sx, float sy) { return {sx, 0, 0, sy, 0, 0}; }
    static Affine rotate(float radians);
    float scaleFactor() const { return std::sqrt(std::fabs(a * d - b * c)); }
};

// Closed contours of points, already in pixel space. Every contour fills
// (whichever way it runs) unless marked as a hole; overlaps stay filled.
// Builders take their points through the current transform.
class Path {
public:
    Path() = default;
    explicit Path(const Affine& t) : t_(t) {}

    Path& moveTo(Vec2 p);
    Path& lineTo(Vec2 p);
    Path& quadTo(Vec2 c, Vec2 p);
    Path& cubicTo(Vec2 c1, Vec2 c2, Vec2 p);
    Path& close();
    // Marks the contour just built as a hole: it cuts the other contours of this path.
    Path& hole();

    Path& polygon(const std::vector<Vec2>& points);
    Path& rect(float x0, float y0, float x1, float y1);
    Path& roundedRect(float x0, float y0, float x1, float y1, float r);
    Path& ellipse(Vec2 centre, float rx, float ry, float rotation = 0);
    Path& circle(Vec2 centre, float r) { return ellipse(centre, r, r); }
    // A thick segment with round ends (limbs, poles, strokes), radii at each end.
    Path& capsule(Vec2 a, Vec2 b, float ra, float rb);
    Path& capsule(Vec2 a, Vec2 b, float r) { return capsule(a, b, r, r); }
    // A thick polyline with round joins.
    Path& stroke(const std::vector<Vec2>& points, float r);
    // A ring between two radii (the second contour runs the other way).
    Path& ring(Vec2 centre, float r0, float r1);
    // A pie slice or arc band from angle a0 to a1 (radians, counter-clockwise from +x in drawing units).
    Path& arcBand(Vec2 centre, float r0, float r1, float a0, float a1);

    const std::vector<std::vector<Vec2>>& contours() const { return contours_; }
    bool isHole(size_t contour) const { return contour < holes_.size() && holes_[contour]; }
    bool empty() const { return contours_.empty(); }
    const Affine& transform() const { return t_; }
    void setTransform(const Affine& t) { t_ = t; }

private:
    int segmentsFor(float radiusUnits) const;
    std::vector<std::vector<Vec2>> contours_;
    std::vector<char> holes_;
    Vec2 last_;
    Affine t_;
};

}  // namespace qm::assetgen
