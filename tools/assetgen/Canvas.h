#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "Geometry2D.h"

namespace qm::assetgen {

// A colour with straight (not premultiplied) alpha, components 0..1.
struct Color {
    float r = 0, g = 0, b = 0, a = 1;

    static Color hex(const std::string& text);  // "#rrggbb" or "#rrggbbaa"; grey on bad input
    Color withAlpha(float alpha) const { return {r, g, b, alpha}; }
    Color scaled(float k) const;                 // brighter (k > 1) or darker (k < 1), same alpha
    Color mix(const Color& other, float t) const;
};

// How a fill is coloured: one colour, or a linear or radial gradient between two.
struct Paint {
    enum class Kind { Solid, Linear, Radial };
    Kind kind = Kind::Solid;
    Color c0, c1;
    Vec2 p0, p1;     // linear: from p0 (c0) to p1 (c1), in pixels
    float radius = 1;  // radial: c0 at p0, c1 at radius pixels from it

    Paint() = default;
    Paint(const Color& c) : c0(c), c1(c) {}  // NOLINT: a colour is a paint
    static Paint linear(Vec2 from, const Color& a, Vec2 to, const Color& b);
    static Paint radial(Vec2 centre, float radius, const Color& inner, const Color& outer);
    Color at(float x, float y) const;
};

enum class Blend {
    Over,      // the usual painting
    Erase,     // removes what lies under the shape (alpha only)
    Add,       // adds light
    Multiply,  // darkens by the paint's colour
};

// An RGBA picture with premultiplied float components and an anti-aliased
// scan-line rasteriser for paths (non-zero winding, four sub-scan-lines per
// pixel row with exact horizontal coverage). Everything is deterministic.
class Canvas {
public:
    Canvas() = default;
    Canvas(int width, int height);

    int width() const { return w_; }
    int height() const { return h_; }
    bool empty() const { return w_ == 0 || h_ == 0; }

    void clear(const Color& c = {0, 0, 0, 0});
    void fill(const Path& path, const Paint& paint, Blend blend = Blend::Over, float opacity = 1);
    // Alpha coverage of a path (0..1 per pixel), for masks.
    std::vector<float> coverage(const Path& path) const;

    // Premultiplied pixel access.
    float* pixel(int x, int y) { return &px_[(size_t(y) * w_ + x) * 4]; }
    const float* pixel(int x, int y) const { return &px_[(size_t(y) * w_ + x) * 4]; }
    void blendPixel(int x, int y, const Color& c, float coverage, Blend blend);

    // Draws another canvas with its upper-left corner at (x, y), scaled by k (bilinear).
    void draw(const Canvas& other, float x, float y, float k = 1, float opacity = 1);
    // A dark rim of the given width in pixels around everything drawn (figures' outlines).
    void outline(float width, const Color& c);
    // A soft blur of the given radius in pixels (three box passes).
    void blur(int radius);
    // Turns the picture into the green of a night-vision scope, with faint scan lines.
    void nightVision(uint32_t seed);
    // Night: darker and bluer, keeping lit things (given by Add blends later) for the caller.
    void night(float darkness);
    // Multiplies every colour by c (alpha kept).
    void tint(const Color& c);
    // Fine grain, the same for the same seed.
    void grain(float amount, uint32_t seed);

    // Straight 8-bit RGBA rows, as PNG wants them.
    std::vector<uint8_t> toRgba8() const;
    // Largest alpha inside a rectangle (cell tests, trimming).
    float maxAlpha(int x0, int y0, int x1, int y1) const;

private:
    int w_ = 0, h_ = 0;
    std::vector<float> px_;
};

// A hash-based value noise in 0..1, the same everywhere for the same seed.
float noise2(float x, float y, uint32_t seed);
uint32_t hash32(uint32_t x);
// A stable hash of a name (FNV-1a), for seeds that must not change between builds.
uint32_t hashName(const std::string& name);
// A deterministic random sequence for drawing (not the game's).
class Dice {
public:
    explicit Dice(uint32_t seed) : state_(seed * 2654435761u + 1013904223u) {}
    uint32_t next();
    float uniform(float lo = 0, float hi = 1);
    int range(int lo, int hiInclusive);

private:
    uint32_t state_;
};

}  // namespace qm::assetgen
