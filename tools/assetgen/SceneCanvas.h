#pragma once
#include <string>
#include <vector>

#include "Canvas.h"

namespace qm::assetgen {

// Drawing in scene units: the background is a square of side 3.55 centred on
// the origin, y up, as the missions place their people; the picture's pixels
// follow from that, so layers and masks line up with their backgrounds.
class SceneCanvas {
public:
    SceneCanvas(Canvas& canvas, bool backPass, bool night, uint32_t seed);

    Canvas& canvas() { return c_; }
    const Affine& toPixels() const { return t_; }
    Path path() const { return Path(t_); }
    float px(float units) const { return units * t_.scaleFactor(); }
    Vec2 at(Vec2 scene) const { return t_.apply(scene); }

    // Background elements are drawn only in the background; foreground ones in both.
    bool back() const { return back_; }
    bool night() const { return night_; }
    uint32_t seed() const { return seed_; }

    void fill(const Path& p, const Paint& paint, Blend b = Blend::Over, float opacity = 1);

    // At night a scene is drawn twice: first everything (then darkened), then only its
    // lights (lit windows, lamps, signs) over the darkened picture.
    void setLightsOnly(bool only) { lightsOnly_ = only; }
    bool lightsOnly() const { return lightsOnly_; }
    // What is drawn while one of these lives counts as light (when `on`).
    class LightScope {
    public:
        explicit LightScope(SceneCanvas& s, bool on = true) : s_(s), was_(s.drawingLight_) { s_.drawingLight_ = was_ || on; }
        ~LightScope() { s_.drawingLight_ = was_; }
        LightScope(const LightScope&) = delete;
        LightScope& operator=(const LightScope&) = delete;

    private:
        SceneCanvas& s_;
        bool was_;
    };
    void rect(float x0, float y0, float x1, float y1, const Paint& paint, float opacity = 1);
    // A vertical gradient from y0 (colour a) to y1 (colour b).
    void vgrad(float x0, float y0, float x1, float y1, const Color& a, const Color& b);
    void circle(Vec2 c, float r, const Paint& paint, float opacity = 1);
    void poly(const std::vector<Vec2>& pts, const Paint& paint, float opacity = 1);
    void glow(Vec2 c, float r, const Color& colour, float strength = 1);
    void text(const std::string& s, Vec2 centre, float height, const Color& colour, float maxWidth = 10);

    // Common pieces of scenery.
    void sky(const Color& top, const Color& horizon, float y0 = -1.8f, float y1 = 1.8f);
    void stars(float yFrom, int count);
    void skyline(float yBase, float maxHeight, const Color& colour, int count, uint32_t seed);
    // A façade with a grid of windows; lit windows glow at night.
    void building(float x0, float x1, float yBase, float yTop, const Color& wall, const Color& window, int cols,
                  int rows, uint32_t seed, bool roofLedge = true);
    void window(float x0, float y0, float x1, float y1, const Color& frame, const Color& glass, bool lit);
    void pavement(float yTop, float yBottom, const Color& colour);
    void road(float yTop, float yBottom);
    void tree(Vec2 base, float height, const Color& leaves, uint32_t seed);
    void bush(Vec2 c, float w, float h, const Color& leaves, uint32_t seed);
    void lamp(Vec2 base, float height, bool lit);
    void bench(Vec2 base, float w);
    void car(Vec2 base, float w, const Color& body, bool facingRight = true);
    void water(float yTop, float yBottom, const Color& deep, const Color& light);
    void bricks(float x0, float y0, float x1, float y1, const Color& brick, const Color& mortar, float bw, float bh);
    void door(float x0, float yBase, float x1, float yTop, const Color& c);
    void awning(float x0, float x1, float yTop, float depth, const Color& a, const Color& b);

private:
    Canvas& c_;
    Affine t_;
    bool back_;
    bool night_;
    uint32_t seed_;
    bool lightsOnly_ = false;
    bool drawingLight_ = false;
};

}  // namespace qm::assetgen
