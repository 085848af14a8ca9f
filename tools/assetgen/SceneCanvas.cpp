/*
 * Draws mission scenery in scene units, from single shapes up to buildings, cars and water. Shapes
 * are built on path(), which carries the constructor's transform, and end in fill(), which drops
 * them in the lights pass unless a LightScope is open. Gradient points and radii are in pixels, so
 * they have to go through at() and px(). Random details come from Dice seeded by the scene or the
 * caller, so both night passes repeat the same scenery. Pieces meant for the background alone
 * return at once when back_ is false.
 */
#include "SceneCanvas.h"

#include <algorithm>
#include <cmath>

#include "Text.h"

namespace qm::assetgen {
namespace {

constexpr float kHalf = 1.775f;  // half the background's side in scene units

}  // namespace

SceneCanvas::SceneCanvas(Canvas& canvas, bool backPass, bool night, uint32_t seed)
    : c_(canvas), back_(backPass), night_(night), seed_(seed) {
    float w = float(canvas.width()), h = float(canvas.height());
    // Moves the top left corner (-1.775, 1.775) to the origin, then scales with a negative y,
    // because scene y grows upwards and pixel rows downwards. On a 1000 pixel square, (0, 0) lands
    // at (500, 500) and (0.71, 0.71) at (700, 300).
    t_ = Affine::translate(kHalf, -kHalf).then(Affine::scale(w / (2 * kHalf), -h / (2 * kHalf)));
}

void SceneCanvas::rect(float x0, float y0, float x1, float y1, const Paint& paint, float opacity) {
    Path p = path();
    p.rect(x0, y0, x1, y1);
    fill(p, paint, Blend::Over, opacity);
}

// Callers in this class pass the upper edge first, which puts colour a on top. Both gradient
// points share x = 0, so the paint varies with y alone.
void SceneCanvas::vgrad(float x0, float y0, float x1, float y1, const Color& a, const Color& b) {
    rect(x0, y0, x1, y1, Paint::linear(at({0, y0}), a, at({0, y1}), b));
}

void SceneCanvas::circle(Vec2 c, float r, const Paint& paint, float opacity) {
    Path p = path();
    p.circle(c, r);
    fill(p, paint, Blend::Over, opacity);
}

void SceneCanvas::poly(const std::vector<Vec2>& pts, const Paint& paint, float opacity) {
    Path p = path();
    p.polygon(pts);
    fill(p, paint, Blend::Over, opacity);
}

void SceneCanvas::fill(const Path& p, const Paint& paint, Blend b, float opacity) {
    // Pieces need not test for the lights pass themselves, but they must draw their random numbers
    // in both passes, or the second would drift from the first.
    if (lightsOnly_ && !drawingLight_) return;
    c_.fill(p, paint, b, opacity);
}

// The halo fades from 0.8 times strength at the centre to nothing at r and is added to the pixels,
// so overlapping halos brighten. It opens its own LightScope and so shows in the lights pass even
// when the caller has none. By day it does nothing.
void SceneCanvas::glow(Vec2 c, float r, const Color& colour, float strength) {
    if (!night_) return;
    LightScope light(*this);
    Path p = path();
    p.circle(c, r);
    fill(p, Paint::radial(at(c), px(r), colour.withAlpha(0.8f * strength), colour.withAlpha(0)), Blend::Add);
}

void SceneCanvas::text(const std::string& s, Vec2 centre, float height, const Color& colour, float maxWidth) {
    // Text goes straight to the canvas and not through fill(), so the gate is repeated here.
    if (lightsOnly_ && !drawingLight_) return;
    Vec2 p = at(centre);
    Text::drawCentred(c_, s, p.x, p.y, px(height), colour, px(maxWidth), Text::Face::SansBold, px(height) * 0.08f,
                      Color::hex("#1a1a1a"));
}

void SceneCanvas::sky(const Color& top, const Color& horizon, float y0, float y1) {
    if (!back_) return;
    vgrad(-kHalf, y1, kHalf, y0, top, horizon);
}

void SceneCanvas::stars(float yFrom, int count) {
    if (!back_ || !night_) return;
    // The offsets on seed_ (99 here, 7 for water, 3 for bricks) give each its own random sequence
    // from one scene seed.
    Dice d(seed_ + 99);
    for (int i = 0; i < count; ++i) {
        Vec2 c{d.uniform(-kHalf, kHalf), d.uniform(yFrom, kHalf)};
        circle(c, d.uniform(0.003f, 0.008f), Color::hex("#f4f0ff").withAlpha(d.uniform(0.4f, 1.0f)));
    }
}

void SceneCanvas::skyline(float yBase, float maxHeight, const Color& colour, int count, uint32_t seed) {
    if (!back_) return;
    Dice d(seed);
    // Starts 0.1 left of the picture and spreads the buildings over its width plus 0.2. With count
    // 10 the span is 0.375, and a building is 0.26 to 0.49 wide.
    float x = -kHalf - 0.1f;
    float span = (2 * kHalf + 0.2f) / float(count);
    for (int i = 0; i < count; ++i) {
        float w = span * d.uniform(0.7f, 1.3f);
        float h = maxHeight * d.uniform(0.35f, 1.0f);
        rect(x, yBase, x + w, yBase + h, colour);
        if (d.uniform() < 0.3f) rect(x + w * 0.4f, yBase + h, x + w * 0.45f, yBase + h + 0.08f, colour);
        if (night_)
            for (int k = 0; k < 6; ++k) {
                float wx = x + d.uniform(0.05f, 0.9f) * w, wy = yBase + d.uniform(0.1f, 0.9f) * h;
                rect(wx, wy, wx + 0.012f, wy + 0.018f, Color::hex("#ffd98a").withAlpha(0.7f));
            }
        x += w;
    }
}

// Paints frame, glass, reflection, bars and sill from back to front. When lit, the glass and
// everything after it come back in the lights pass; an unlit window stays darkened with its wall.
void SceneCanvas::window(float x0, float y0, float x1, float y1, const Color& frame, const Color& glass, bool lit) {
    rect(x0 - 0.012f, y0 - 0.012f, x1 + 0.012f, y1 + 0.012f, frame);
    Color g = lit ? Color::hex("#ffd67a") : glass;
    {
        LightScope light(*this, lit);
        rect(x0, y0, x1, y1, Paint::linear(at({x0, y1}), g.scaled(1.2f), at({x1, y0}), g.scaled(0.75f)));
    }
    if (!lit) poly({{x0, y1}, {x0 + (x1 - x0) * 0.35f, y1}, {x0, y1 - (y1 - y0) * 0.5f}}, Color::hex("#ffffff").withAlpha(0.18f));
    float mx = (x0 + x1) / 2;
    // The bars must count as light too: lit glass is painted again in the lights pass and would
    // cover the bars of the first.
    LightScope light(*this, lit);
    rect(mx - 0.005f, y0, mx + 0.005f, y1, frame.scaled(lit ? 0.5f : 1.0f));
    rect(x0, y0 + (y1 - y0) * 0.55f, x1, y0 + (y1 - y0) * 0.55f + 0.008f, frame.scaled(lit ? 0.5f : 1.0f));
    rect(x0 - 0.02f, y0 - 0.025f, x1 + 0.02f, y0 - 0.012f, frame.scaled(1.2f));  // the sill
}

void SceneCanvas::building(float x0, float x1, float yBase, float yTop, const Color& wall, const Color& win, int cols,
                           int rows, uint32_t seed, bool roofLedge) {
    if (!back_) return;
    rect(x0, yBase, x1, yTop, Paint::linear(at({x0, yTop}), wall.scaled(1.08f), at({x1, yBase}), wall.scaled(0.86f)));
    // Faint courses of stone.
    Path lines = path();
    for (float y = yBase + 0.06f; y < yTop; y += 0.06f) lines.rect(x0, y, x1, y + 0.004f);
    fill(lines, wall.scaled(0.8f), Blend::Over, 0.35f);
    if (roofLedge) {
        rect(x0 - 0.03f, yTop - 0.03f, x1 + 0.03f, yTop + 0.01f, wall.scaled(0.7f));
        rect(x0 - 0.03f, yTop - 0.04f, x1 + 0.03f, yTop - 0.03f, wall.scaled(0.55f));
    }
    Dice d(seed);
    float w = x1 - x0, h = yTop - yBase;
    float cw = w / float(cols), rh = h / float(rows);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c) {
            // A window takes the middle 56% of its column. A wall 1.0 wide with 4 columns has
            // cells of 0.25, so the first window runs from 0.055 to 0.195.
            float wx0 = x0 + cw * (float(c) + 0.22f), wx1 = x0 + cw * (float(c) + 0.78f);
            float wy0 = yBase + rh * (float(r) + 0.25f), wy1 = yBase + rh * (float(r) + 0.82f);
            // One number per window at night, drawn in both passes, so the lights pass lights the
            // same windows (about 45 in 100) as the darkened picture below it.
            bool lit = night_ && d.uniform() < 0.45f;
            window(wx0, wy0, wx1, wy1, wall.scaled(0.6f), win, lit);
            if (lit) glow({(wx0 + wx1) / 2, (wy0 + wy1) / 2}, std::max(wx1 - wx0, wy1 - wy0), Color::hex("#ffc860"), 0.35f);
        }
}

void SceneCanvas::pavement(float yTop, float yBottom, const Color& colour) {
    if (!back_) return;
    vgrad(-kHalf, yTop, kHalf, yBottom, colour.scaled(1.05f), colour.scaled(0.85f));
    rect(-kHalf, yTop - 0.025f, kHalf, yTop, colour.scaled(0.7f));  // the kerb's shadow line
    Path joints = path();
    for (float x = -kHalf; x < kHalf; x += 0.22f) joints.rect(x, yBottom, x + 0.006f, yTop - 0.025f);
    fill(joints, colour.scaled(0.7f), Blend::Over, 0.6f);
}

void SceneCanvas::road(float yTop, float yBottom) {
    if (!back_) return;
    vgrad(-kHalf, yTop, kHalf, yBottom, Color::hex("#4a4c52"), Color::hex("#34363b"));
    float mid = (yTop + yBottom) / 2;
    Path dashes = path();
    for (float x = -kHalf; x < kHalf; x += 0.3f) dashes.rect(x, mid - 0.008f, x + 0.15f, mid + 0.008f);
    fill(dashes, Color::hex("#e8e0c0"), Blend::Over, 0.85f);
}

// Does not test back_, so it also appears in foreground layers, as do bush, lamp, bench and car.
// The wood is painted first so that the leaves can cover its upper ends.
void SceneCanvas::tree(Vec2 base, float height, const Color& leaves, uint32_t seed) {
    Dice d(seed);
    float trunkW = height * 0.07f;
    poly({{base.x - trunkW, base.y}, {base.x - trunkW * 0.6f, base.y + height * 0.55f},
          {base.x + trunkW * 0.6f, base.y + height * 0.55f}, {base.x + trunkW, base.y}},
         Color::hex("#5a3e28"));
    Path branch = path();
    branch.capsule({base.x, base.y + height * 0.45f}, {base.x + height * 0.18f, base.y + height * 0.65f}, trunkW * 0.35f);
    branch.capsule({base.x, base.y + height * 0.5f}, {base.x - height * 0.16f, base.y + height * 0.7f}, trunkW * 0.3f);
    fill(branch, Color::hex("#5a3e28"));
    for (int i = 0; i < 9; ++i) {
        Vec2 c{base.x + d.uniform(-0.22f, 0.22f) * height, base.y + height * d.uniform(0.6f, 0.95f)};
        float r = height * d.uniform(0.16f, 0.24f);
        circle(c, r, Paint::radial(at(c + Vec2{-r * 0.3f, r * 0.4f}), px(r * 1.3f), leaves.scaled(1.25f), leaves.scaled(0.75f)));
    }
}

void SceneCanvas::bush(Vec2 c, float w, float h, const Color& leaves, uint32_t seed) {
    Dice d(seed);
    for (int i = 0; i < 7; ++i) {
        Vec2 p{c.x + d.uniform(-0.4f, 0.4f) * w, c.y + d.uniform(0.0f, 0.5f) * h};
        // The smaller of w and 2h limits the ball, so a wide, low bush stays low: w 1.0 and h 0.2
        // give radii of 0.1 to 0.16.
        float r = d.uniform(0.25f, 0.4f) * std::min(w, h * 2);
        circle(p, r, Paint::radial(at(p + Vec2{0, r * 0.4f}), px(r * 1.2f), leaves.scaled(1.2f), leaves.scaled(0.7f)));
    }
}

void SceneCanvas::lamp(Vec2 base, float height, bool lit) {
    Color iron = Color::hex("#2a2d33");
    rect(base.x - 0.012f, base.y, base.x + 0.012f, base.y + height, iron);
    rect(base.x - 0.03f, base.y, base.x + 0.03f, base.y + 0.04f, iron);
    Path arm = path();
    arm.capsule({base.x, base.y + height}, {base.x + 0.08f, base.y + height + 0.02f}, 0.008f);
    fill(arm, iron);
    Vec2 head{base.x + 0.09f, base.y + height - 0.01f};
    poly({head + Vec2{-0.04f, 0.03f}, head + Vec2{0.04f, 0.03f}, head + Vec2{0.025f, -0.015f}, head + Vec2{-0.025f, -0.015f}}, iron);
    {
        LightScope light(*this, lit);
        circle(head + Vec2{0, -0.018f}, 0.018f, lit ? Color::hex("#fff2c0") : Color::hex("#c8c8b8"));
    }
    // The halo needs night, but the cone is drawn for any lit lamp, and poly() needs this scope to
    // pass the gate. The cone widens from 0.04 at the head to 0.4 at the ground.
    if (lit) {
        LightScope light(*this);
        glow(head, 0.22f, Color::hex("#ffd070"), 0.9f);
        poly({head + Vec2{-0.02f, -0.02f}, head + Vec2{0.02f, -0.02f}, {head.x + 0.2f, base.y}, {head.x - 0.2f, base.y}},
             Paint::linear(at(head), Color::hex("#ffe6a0").withAlpha(0.25f), at({head.x, base.y}), Color::hex("#ffe6a0").withAlpha(0.02f)));
    }
}

void SceneCanvas::bench(Vec2 base, float w) {
    Color wood = Color::hex("#7a5230"), iron = Color::hex("#2a2a2a");
    rect(base.x - w / 2, base.y + 0.06f, base.x + w / 2, base.y + 0.08f, wood);
    rect(base.x - w / 2, base.y + 0.1f, base.x + w / 2, base.y + 0.12f, wood);
    rect(base.x - w / 2, base.y + 0.135f, base.x + w / 2, base.y + 0.155f, wood);
    for (float s : {-0.42f, 0.42f}) rect(base.x + s * w - 0.01f, base.y, base.x + s * w + 0.01f, base.y + 0.155f, iron);
}

void SceneCanvas::car(Vec2 base, float w, const Color& body, bool right) {
    float s = right ? 1.0f : -1.0f;
    // Maps a share of the car's length, 0 at the tail and 1 at the nose, to scene x. With base.x 0
    // and w 1, the headlamp at 0.97 lies at 0.47 facing right and at -0.47 facing left.
    auto X = [&](float f) { return base.x + s * (f - 0.5f) * w; };
    float h = w * 0.32f;
    Path shadow = path();
    shadow.ellipse({base.x, base.y + 0.005f}, w * 0.52f, h * 0.12f);
    fill(shadow, Color::hex("#000000").withAlpha(0.3f));
    poly({{X(0.02f), base.y + h * 0.25f}, {X(0.02f), base.y + h * 0.55f}, {X(0.2f), base.y + h * 0.62f}, {X(0.32f), base.y + h},
          {X(0.72f), base.y + h}, {X(0.84f), base.y + h * 0.62f}, {X(0.98f), base.y + h * 0.55f}, {X(0.98f), base.y + h * 0.25f}},
         Paint::linear(at({0, base.y + h}), body.scaled(1.15f), at({0, base.y}), body.scaled(0.7f)));
    poly({{X(0.24f), base.y + h * 0.62f}, {X(0.34f), base.y + h * 0.93f}, {X(0.5f), base.y + h * 0.93f}, {X(0.5f), base.y + h * 0.62f}},
         Color::hex("#9ab8cc"));
    poly({{X(0.53f), base.y + h * 0.62f}, {X(0.53f), base.y + h * 0.93f}, {X(0.7f), base.y + h * 0.93f}, {X(0.8f), base.y + h * 0.62f}},
         Color::hex("#9ab8cc"));
    for (float f : {0.22f, 0.78f}) {
        circle({X(f), base.y + h * 0.22f}, h * 0.26f, Color::hex("#141414"));
        circle({X(f), base.y + h * 0.22f}, h * 0.12f, Color::hex("#a0a0a0"));
    }
    {
        LightScope light(*this, night_);
        circle({X(0.97f), base.y + h * 0.45f}, h * 0.07f, night_ ? Color::hex("#fff6c0") : Color::hex("#f0e8c8"));
    }
    if (night_) glow({X(0.99f), base.y + h * 0.45f}, w * 0.25f, Color::hex("#fff0b0"), 0.6f);
}

void SceneCanvas::water(float yTop, float yBottom, const Color& deep, const Color& light) {
    if (!back_) return;
    vgrad(-kHalf, yTop, kHalf, yBottom, light, deep);
    Dice d(seed_ + 7);
    for (int i = 0; i < 140; ++i) {
        float y = d.uniform(yBottom, yTop);
        // Runs from 0 at the far edge yTop to 1 at the near edge yBottom, which must differ. Far
        // waves are 0.16 long and 33% opaque, near ones 0.04 long, thicker and 8% opaque.
        float depth = (yTop - y) / (yTop - yBottom);
        float x = d.uniform(-kHalf, kHalf), len = 0.04f + 0.12f * (1 - depth);
        Path wave = path();
        wave.capsule({x, y}, {x + len, y}, 0.003f + 0.004f * depth);
        fill(wave, Color::hex("#ffffff").withAlpha(0.25f * (1 - depth) + 0.08f));
    }
}

void SceneCanvas::bricks(float x0, float y0, float x1, float y1, const Color& brick, const Color& mortar, float bw, float bh) {
    rect(x0, y0, x1, y1, mortar);
    Dice d(seed_ + 3);
    int row = 0;
    for (float y = y0; y < y1; y += bh, ++row) {
        // Odd rows start half a brick to the left, and the clamping below trims them to the wall:
        // with bw 0.2 their first brick runs from x0 to x0 + 0.096. Both bw and bh must be above
        // 0, or the loops never end.
        float off = (row % 2) * bw * 0.5f;
        for (float x = x0 - off; x < x1; x += bw) {
            float bx0 = std::max(x0, x + 0.004f), bx1 = std::min(x1, x + bw - 0.004f);
            if (bx1 <= bx0) continue;
            float shade = d.uniform(0.85f, 1.1f);
            rect(bx0, y + 0.004f, bx1, std::min(y1, y + bh - 0.004f), brick.scaled(shade));
        }
    }
}

void SceneCanvas::door(float x0, float yBase, float x1, float yTop, const Color& c) {
    rect(x0 - 0.02f, yBase, x1 + 0.02f, yTop + 0.02f, c.scaled(0.6f));
    rect(x0, yBase, x1, yTop, Paint::linear(at({x0, yTop}), c.scaled(1.1f), at({x1, yBase}), c.scaled(0.8f)));
    float mx = (x0 + x1) / 2;
    rect(mx - 0.004f, yBase, mx + 0.004f, yTop, c.scaled(0.6f));
    circle({mx - 0.025f, yBase + (yTop - yBase) * 0.45f}, 0.008f, Color::hex("#d8c070"));
    circle({mx + 0.025f, yBase + (yTop - yBase) * 0.45f}, 0.008f, Color::hex("#d8c070"));
}

void SceneCanvas::awning(float x0, float x1, float yTop, float depth, const Color& a, const Color& b) {
    int stripes = std::max(4, int((x1 - x0) / 0.08f));
    float w = (x1 - x0) / float(stripes);
    for (int i = 0; i < stripes; ++i) {
        float sx = x0 + w * float(i);
        // Each panel flares by 5% of its width on both sides towards the bottom, so neighbours
        // overlap there, and the circles turn the lower edge into scallops.
        poly({{sx, yTop}, {sx + w, yTop}, {sx + w * 1.05f, yTop - depth}, {sx - w * 0.05f, yTop - depth}}, i % 2 ? a : b);
        circle({sx + w / 2, yTop - depth}, w / 2, i % 2 ? a : b);
    }
    rect(x0, yTop - 0.01f, x1, yTop + 0.01f, a.scaled(0.6f));
}

}  // namespace qm::assetgen
