/*
 * Paints one animation frame into a cell: drawCell looks up the art name, hands the frame to a
 * painter, and the painter fills shapes from back to front. No painter clears the cell or keeps
 * state between calls; motion comes only from the frame's progress or index. Scattered details
 * come from a Dice restarted with the same seed for each frame, so a drop or spark keeps its
 * direction while its distance and size change. That holds only while the number and order of
 * draws stay the same from frame to frame. Shapes are given in cell fractions through a transform
 * or directly in pixels, but gradient points are always pixels.
 */
#include "EffectArt.h"

#include <algorithm>
#include <cmath>


namespace qm::assetgen {
namespace {

// Set during static initialisation, so Color::hex must not depend on another source file's globals
// being ready.
const Color kBlood = Color::hex("#8a0d12");
const Color kBloodLight = Color::hex("#c21f24");

Color hex(const char* s) { return Color::hex(s); }

// Maps 0..1 cell fractions to pixels, each axis by its own size, so a circle turns into an ellipse
// in a cell that is not square.
Affine unit(const Canvas& c) { return Affine::scale(float(c.width()), float(c.height())); }

// An irregular blob: a circle whose radius wobbles with the angle.
Path blob(const Affine& t, Vec2 c, float r, float squash, float wobble, uint32_t seed, int points = 28) {
    Path p(t);
    std::vector<Vec2> pts;
    for (int i = 0; i < points; ++i) {
        float a = 2 * kPi * float(i) / float(points);
        // The noise is sampled along a circle around (3, 3), so the last point meets the first
        // without a seam. Sampling by the angle itself would leave a step there.
        float n = noise2(std::cos(a) * 1.7f + 3, std::sin(a) * 1.7f + 3, seed);
        // Noise of 0..1 becomes a factor of 1 - wobble to 1 + wobble: with r = 0.2 and wobble =
        // 0.18 the radius stays between 0.164 and 0.236.
        float rr = r * (1 + wobble * (n - 0.5f) * 2);
        pts.push_back({c.x + std::cos(a) * rr, c.y + std::sin(a) * rr * squash});
    }
    p.polygon(pts);
    return p;
}

// The pool spreads from the head: the deaths draw it mirrored for backward falls and
// plain for falls to the knees, and both put the head right of the pool's anchor.
void bloodPool(Canvas& cell, const FrameInput& in) {
    Affine t = unit(cell);
    // Quick at first, then slowing: at once() = 0.5, g is about 0.78 and r about 0.16, of a final
    // 0.2.
    float g = 1 - std::pow(1 - in.once(), 2.2f);
    float r = 0.03f + 0.17f * g;
    Vec2 c{0.7f, 0.7f};
    cell.fill(blob(t, c, r, 0.34f, 0.18f, 7), kBlood);
    cell.fill(blob(t, c + Vec2{0.01f, -0.006f}, r * 0.6f, 0.3f, 0.2f, 9), kBloodLight.withAlpha(0.55f));
    Dice d(31);
    for (int i = 0; i < 6; ++i) {
        // The distance is a multiple of r from 1.05 up, so the drops ride outward with the pool's
        // edge as it grows. The vertical part is flattened by 0.3 below, much like the pool's own
        // squash.
        float a = d.uniform(0, 2 * kPi), dist = d.uniform(1.05f, 1.4f) * r;
        float rr = d.uniform(0.006f, 0.014f) * (0.4f + g);
        Path drop(t);
        drop.ellipse(c + Vec2{std::cos(a) * dist, std::sin(a) * dist * 0.3f}, rr, rr * 0.45f);
        cell.fill(drop, kBlood);
    }
}

// Serves both the stain on a wall, which has two sizes and then stays, and the burst in the air,
// which grows with once() while its streaks fade to half opacity.
void bloodSplatter(Canvas& cell, const FrameInput& in, bool wall) {
    Affine t = unit(cell);
    float g = wall ? (in.index == 0 ? 0.55f : 1.0f) : (0.4f + 0.6f * in.once());
    Vec2 c{0.5f, 0.5f};
    // The seed includes the frame index, so the central blob changes its outline on each frame,
    // while the streaks below keep their directions.
    cell.fill(blob(t, c, 0.12f * g, 1.0f, 0.35f, 3 + uint32_t(in.index)), kBlood);
    Dice d(11);
    for (int i = 0; i < 14; ++i) {
        float a = d.uniform(0, 2 * kPi), dist = d.uniform(0.12f, 0.4f) * g;
        Path drop(t);
        drop.capsule(c, c + Vec2{std::cos(a) * dist, std::sin(a) * dist}, 0.0f, d.uniform(0.01f, 0.03f) * g);
        // Every third streak, starting with the first, takes the lighter red: 5 of the 14.
        cell.fill(drop, i % 3 ? kBlood : kBloodLight, Blend::Over, wall ? 1.0f : 1.0f - 0.5f * in.once());
    }
    // Drips appear from the second wall frame on. The i % 3 gives them uneven ends at 0.62, 0.70,
    // 0.78 and 0.62.
    if (wall && in.index > 0)
        for (int i = 0; i < 4; ++i) {
            Path drip(t);
            float x = 0.4f + 0.07f * float(i);
            drip.capsule({x, 0.55f}, {x + 0.005f, 0.62f + 0.08f * float(i % 3)}, 0.012f, 0.007f);
            cell.fill(drip, kBlood);
        }
}

// Works in pixels and takes the width for both axes, so it expects a square cell. The elongate
// factor stretches the star and the core sideways; the glow stays round.
void muzzleLight(Canvas& cell, int variant, float elongate) {
    float w = float(cell.width());
    Vec2 c{0.5f * w, 0.5f * w};
    Path glow;
    glow.circle(c, 0.34f * w);
    cell.fill(glow, Paint::radial(c, 0.34f * w, Color::hex("#ffe38a").withAlpha(0.85f), Color::hex("#ff9a2a").withAlpha(0)));
    Path star;
    std::vector<Vec2> pts;
    // Each variant gets two more rays and a turn of 0.3 radians, so successive frames flicker.
    // Points alternate between a tip at 0.3 and a notch at 0.1 of the width, hence two per ray.
    int rays = 10 + 2 * variant;
    for (int i = 0; i < 2 * rays; ++i) {
        float a = kPi * float(i) / float(rays) + 0.3f * float(variant);
        float r = (i % 2 == 0 ? 0.3f : 0.1f) * w;
        pts.push_back({c.x + std::cos(a) * r * elongate, c.y + std::sin(a) * r});
    }
    star.polygon(pts);
    cell.fill(star, Color::hex("#ffd44a"));
    Path core;
    core.ellipse(c, 0.1f * w * elongate, 0.08f * w);
    cell.fill(core, Color::hex("#fffbe8"));
}

void ringMarker(Canvas& cell, const Color& c, bool ticks) {
    Affine t = unit(cell);
    Path ring(t);
    ring.ring({0.5f, 0.5f}, 0.38f, 0.45f);
    cell.fill(ring, c);
    if (ticks) {
        // All four ticks share one path and one fill. The ring is a separate fill, so with a
        // translucent colour the crossings come out denser: alpha 0.9 twice gives 0.99.
        Path tk(t);
        for (int i = 0; i < 4; ++i) {
            float a = kPi / 2 * float(i) + kPi / 4;
            tk.capsule({0.5f + std::cos(a) * 0.3f, 0.5f + std::sin(a) * 0.3f},
                       {0.5f + std::cos(a) * 0.48f, 0.5f + std::sin(a) * 0.48f}, 0.025f);
        }
        cell.fill(tk, c);
    }
}

void sandPuff(Canvas& cell, const FrameInput& in, uint32_t seed) {
    float t = in.once();
    Affine tr = unit(cell);
    Dice d(seed);
    // The square root throws the dust out fast and then slows it: a quarter of the way through,
    // spread is already 0.23 of its final 0.38.
    float spread = 0.08f + 0.3f * std::sqrt(t);
    float alpha = 1 - t;
    for (int i = 0; i < 9; ++i) {
        float a = d.uniform(kPi * 1.05f, kPi * 1.95f) * -1, dist = d.uniform(0.2f, 1.0f) * spread;
        Vec2 c{0.5f + std::cos(a) * dist, 0.7f + std::sin(a) * dist * 0.9f - 0.1f * t};
        Path p(tr);
        p.circle(c, d.uniform(0.05f, 0.12f) * (0.5f + t));
        cell.fill(p, Color::hex("#c9ad7a").withAlpha(0.75f * alpha));
    }
    // The grains are gone from t = 0.5, just where their alpha 1 - 2t reaches 0, so nothing pops.
    // They draw from the dice last, so skipping them disturbs no other shape.
    for (int i = 0; i < 8 && t < 0.5f; ++i) {
        float a = d.uniform(-kPi * 0.9f, -kPi * 0.1f), dist = 0.1f + 0.6f * t;
        Path p(tr);
        p.circle({0.5f + std::cos(a) * dist * 0.6f, 0.72f + std::sin(a) * dist}, 0.015f);
        cell.fill(p, Color::hex("#8a7450").withAlpha(1 - 2 * t));
    }
}

void waterSplash(Canvas& cell, const FrameInput& in, bool once) {
    float t = once ? in.once() : in.loop();
    Affine tr = unit(cell);
    Dice d(5);
    // A single splash rises from 0 to full height and back to 0. The looping one swings between
    // 0.2 and 1 and has the same value at t = 0 and t = 1, so the loop closes.
    float rise = once ? std::sin(kPi * t) : 0.6f + 0.4f * std::sin(2 * kPi * t);
    for (int i = 0; i < 12; ++i) {
        float x = 0.5f + d.uniform(-0.3f, 0.3f);
        float h = d.uniform(0.15f, 0.4f) * rise;
        float wob = std::sin(2 * kPi * (t + float(i) * 0.13f)) * 0.02f;
        Path p(tr);
        // The tip leans away from the middle in proportion to the jet's offset: a jet at x = 0.8
        // leans 0.12 to the right, before the small sway.
        p.capsule({x, 0.75f}, {x + wob + (x - 0.5f) * 0.4f, 0.75f - h}, 0.03f, 0.012f);
        cell.fill(p, Color::hex("#e8f4ff").withAlpha(0.85f));
    }
    // Filled after the jets so that it covers their feet at 0.75.
    Path foam(tr);
    foam.ellipse({0.5f, 0.77f}, 0.35f * (0.6f + 0.4f * rise), 0.05f);
    cell.fill(foam, Color::hex("#ffffff").withAlpha(0.9f));
}

void exclamationMark(Canvas& cell, const FrameInput& in) {
    float pop = std::min(1.0f, float(in.index + 1) / 4.0f);
    // The bubble's scale over the frames is about 0.29, 0.58, 0.86 and then 1 from the fourth on.
    float s = pop < 1 ? pop * 1.15f : 1.0f;
    // Moves the cell's middle to the origin, scales there and moves back, so the mark grows around
    // the middle and not from the corner. The step to pixels must come last, as the offsets are
    // cell fractions.
    Affine t = Affine::translate(-0.5f, -0.5f).then(Affine::scale(s, s)).then(Affine::translate(0.5f, 0.5f)).then(unit(cell));
    Path bubble(t);
    bubble.circle({0.5f, 0.45f}, 0.3f);
    bubble.polygon({{0.4f, 0.68f}, {0.5f, 0.9f}, {0.56f, 0.68f}});
    cell.fill(bubble, Color::hex("#fff6d6"));
    Path bar(t);
    bar.capsule({0.5f, 0.28f}, {0.5f, 0.5f}, 0.06f, 0.035f);
    bar.circle({0.5f, 0.62f}, 0.05f);
    cell.fill(bar, Color::hex("#e0281e"));
    // Must follow the fills, because it rims whatever the cell holds by then. The rim is a
    // fiftieth of the width, but at least one pixel for cells under 50 pixels.
    cell.outline(std::max(1.0f, float(cell.width()) / 50), Color::hex("#1a1010"));
}

// The player is hit: the scope's glass cracks and blood spatters over it, growing
// over the four frames (the last one stays).
void hurtFlash(Canvas& cell, const FrameInput& in) {
    float w = float(cell.width());
    // Runs 0.25, 0.5, 0.75, 1 for indexes 0 to 3. It is not clamped, so a longer animation would
    // go on growing past these sizes.
    float g = float(in.index + 1) / 4.0f;
    Affine tr = unit(cell);
    Vec2 hit{0.56f, 0.44f};
    Path glow(tr);
    glow.circle({0.5f, 0.5f}, 0.48f);
    // The path is in cell fractions but the gradient needs pixels, hence the factors of w. The
    // middle stays nearly clear and the red gathers at the rim.
    cell.fill(glow, Paint::radial({w / 2, w / 2}, w * 0.48f, hex("#ff2020").withAlpha(0.05f), hex("#900000").withAlpha(0.55f * g)));
    Path cracks(tr);
    Dice d(23);
    for (int k = 0; k < 9; ++k) {
        float a = 2 * kPi * float(k) / 9 + d.uniform(-0.2f, 0.2f);
        Vec2 p = hit;
        float len = d.uniform(0.2f, 0.42f) * g;
        for (int seg = 0; seg < 3; ++seg) {
            // The turn adds up over the three segments, so each crack wanders. Only the length
            // depends on g, so a crack lengthens along the same bends from frame to frame.
            a += d.uniform(-0.35f, 0.35f);
            Vec2 q = p + Vec2{std::cos(a), std::sin(a)} * (len / 3);
            cracks.capsule(p, q, 0.006f, 0.003f);
            p = q;
        }
    }
    cracks.ring(hit, 0.05f * g + 0.02f, 0.05f * g + 0.03f);
    cell.fill(cracks, hex("#f0f6ff").withAlpha(0.85f));
    for (int i = 0; i < 7; ++i) {
        float a = d.uniform(0, 2 * kPi), dist = d.uniform(0.05f, 0.3f) * g;
        Vec2 c = hit + Vec2{std::cos(a) * dist, std::sin(a) * dist};
        // The seed is the spot's number, so each spot has its own outline and keeps it through the
        // frames.
        cell.fill(blob(tr, c, d.uniform(0.03f, 0.08f) * (0.5f + g * 0.5f), 1, 0.35f, uint32_t(i)), kBlood.withAlpha(0.9f));
    }
    cell.fill(blob(tr, hit, 0.06f + 0.06f * g, 1, 0.3f, 99), kBlood);
}

}  // namespace

// Position and size are in pixels, so it can be painted anywhere on a larger canvas. One dice
// feeds smoke, fire and sparks in turn: changing the count or draws of one loop reshuffles the
// loops after it.
void EffectArt::explosion(Canvas& canvas, Vec2 c, float w, float t, uint32_t seed) {
    Dice d(seed);
    // Growth is steep and ends early: about 0.78 at t = 0.25 and full from t = 0.625. The inner
    // min keeps the base of the power from going negative.
    float grow = 1 - std::pow(1 - std::min(1.0f, t * 1.6f), 3.0f);
    float fade = t < 0.55f ? 1.0f : std::max(0.0f, 1 - (t - 0.55f) / 0.45f);
    // Smoke puffs, then the fire, then the white-hot core early on.
    for (int i = 0; i < 14; ++i) {
        float a = d.uniform(0, 2 * kPi), dist = d.uniform(0.05f, 0.3f) * grow * w;
        float r = d.uniform(0.1f, 0.2f) * w * (0.4f + 0.8f * grow);
        Vec2 p = c + Vec2{std::cos(a) * dist, std::sin(a) * dist - 0.12f * w * t};
        Path puff;
        puff.circle(p, r);
        Color smoke = Color::hex("#3a3634").mix(Color::hex("#77706a"), d.uniform(0, 1));
        // Smoke fades in over the first quarter, so it does not hide the flash, holds until t =
        // 0.55 and is gone at t = 1.
        canvas.fill(puff, smoke.withAlpha(0.8f * fade * std::min(1.0f, t * 4)));
    }
    float fire = std::max(0.0f, 1 - t / 0.7f);
    for (int i = 0; i < 12; ++i) {
        float a = d.uniform(0, 2 * kPi), dist = d.uniform(0, 0.22f) * grow * w;
        float r = d.uniform(0.07f, 0.16f) * w * (0.3f + grow);
        Vec2 p = c + Vec2{std::cos(a) * dist, std::sin(a) * dist};
        Path ball;
        ball.circle(p, r);
        canvas.fill(ball, Paint::radial(p, r, Color::hex("#ffe37a").withAlpha(fire), Color::hex("#e2481a").withAlpha(0.9f * fire)));
    }
    // The core's alpha 1 - 4t reaches 0 at this limit. The block takes nothing from the dice, so
    // the sparks keep their paths once it is skipped.
    if (t < 0.25f) {
        Path core;
        core.circle(c, w * 0.16f * (0.6f + grow));
        canvas.fill(core, Paint::radial(c, w * 0.2f, Color::hex("#ffffff").withAlpha(1 - t * 4), Color::hex("#fff2a0").withAlpha(0)));
    }
    // Sparks and debris thrown out.
    for (int i = 0; i < 10; ++i) {
        float a = d.uniform(0, 2 * kPi), dist = (0.1f + 0.35f * grow) * w * d.uniform(0.7f, 1.1f);
        // The t * t term makes the sparks fall ever faster, ending 0.2 w lower. They have faded
        // out by t = 0.83, which is why the alpha needs its clamp at 0.
        Vec2 p = c + Vec2{std::cos(a) * dist, std::sin(a) * dist + 0.2f * w * t * t};
        Path s;
        s.circle(p, w * 0.012f);
        canvas.fill(s, (i % 2 ? Color::hex("#ffcf4a") : Color::hex("#2a2420")).withAlpha(std::max(0.0f, 1 - t * 1.2f)));
    }
}

void EffectArt::car(Canvas& cell, const Color& body, float tilt, float smoke, bool convertible) {
    float w = float(cell.width());
    // Tilts the car around (0.5, 0.7), inside the hull. Both axes are scaled by the width, so the
    // wheels stay round in a cell of any height.
    Affine t = Affine::translate(-0.5f, -0.7f)
                   .then(Affine::rotate(tilt))
                   .then(Affine::translate(0.5f, 0.7f))
                   .then(Affine::scale(w, w));
    // The shadow has a transform without the tilt, so it stays flat on the ground while the car
    // rocks.
    Path shadow(Affine::scale(w, w));
    shadow.ellipse({0.5f, 0.83f}, 0.44f, 0.03f);
    cell.fill(shadow, Color::hex("#000000").withAlpha(0.35f));
    Path hull(t);
    hull.roundedRect(0.06f, 0.58f, 0.94f, 0.76f, 0.05f);
    // The gradient ends match the hull's top and bottom edges at zero tilt; they are pixels and do
    // not turn with the body.
    cell.fill(hull, Paint::linear({0, 0.58f * w}, body.scaled(1.15f), {0, 0.76f * w}, body.scaled(0.7f)));
    if (!convertible) {
        Path cabin(t);
        cabin.polygon({{0.26f, 0.59f}, {0.34f, 0.45f}, {0.66f, 0.45f}, {0.78f, 0.59f}});
        cell.fill(cabin, body.scaled(0.9f));
        Path glass(t);
        glass.polygon({{0.3f, 0.585f}, {0.36f, 0.48f}, {0.49f, 0.48f}, {0.49f, 0.585f}});
        glass.polygon({{0.52f, 0.585f}, {0.52f, 0.48f}, {0.64f, 0.48f}, {0.73f, 0.585f}});
        cell.fill(glass, Color::hex("#9cc2d8"));
    } else {
        Path screen(t);
        screen.polygon({{0.7f, 0.585f}, {0.74f, 0.5f}, {0.76f, 0.5f}, {0.74f, 0.585f}});
        cell.fill(screen, Color::hex("#9cc2d8").withAlpha(0.8f));
    }
    Path trim(t);
    trim.capsule({0.1f, 0.66f}, {0.9f, 0.66f}, 0.006f);
    trim.rect(0.88f, 0.6f, 0.94f, 0.64f);
    cell.fill(trim, Color::hex("#d8d8d0"));
    Path lamp(t);
    lamp.circle({0.92f, 0.62f}, 0.018f);
    cell.fill(lamp, Color::hex("#fff3b0"));
    for (float x : {0.24f, 0.76f}) {
        Path wheel(t);
        wheel.circle({x, 0.77f}, 0.075f);
        cell.fill(wheel, Color::hex("#141414"));
        Path hub(t);
        hub.circle({x, 0.77f}, 0.035f);
        cell.fill(hub, Color::hex("#9a9a9a"));
    }
    // The strength sets rise, size and opacity together. At 1 the sixth puff sits at y = 0.1 with
    // radius 0.14; at 0.5 it sits at 0.3 with radius 0.09.
    if (smoke > 0) {
        Dice d(3);
        for (int i = 0; i < 6; ++i) {
            Path puff(t);
            puff.circle({0.85f + d.uniform(-0.05f, 0.05f), 0.5f - 0.08f * float(i) * smoke}, 0.04f + 0.02f * float(i) * smoke);
            cell.fill(puff, Color::hex("#4a4a4a").withAlpha(0.5f * smoke));
        }
    }
}

// Matches the name against one case after another and returns at the first hit. The style matters
// only for the car's driver. The anim must be a JSON object: value() falls back to the default for
// a missing key but throws on any other kind of JSON.
void EffectArt::drawCell(Canvas& cell, const std::string& art, const Style& st, const FrameInput& in,
                         const nlohmann::json& anim) {
    float w = float(cell.width());
    if (art == "blood_pool") return bloodPool(cell, in);
    if (art == "blood_wall") return bloodSplatter(cell, in, true);
    if (art == "head_burst") return bloodSplatter(cell, in, false);
    if (art == "muzzle_light") return muzzleLight(cell, in.index, 1.0f);
    if (art == "muzzle_light_ak") return muzzleLight(cell, in.index, 1.7f);
    if (art == "hurt_flash") return hurtFlash(cell, in);
    if (art == "kill_circle") return ringMarker(cell, Color::hex("#ff3030").withAlpha(0.9f), true);
    if (art == "scope_marker") return ringMarker(cell, Color::hex("#58ff6a"), true);
    if (art == "map_dot") {
        Path p;
        p.circle({w / 2, w / 2}, w * 0.3f);
        cell.fill(p, Paint::radial({w / 2, w / 2}, w * 0.3f, Color::hex("#ff8a7a"), Color::hex("#d01010")));
        return;
    }
    if (art == "map_bg") {
        Path p;
        p.roundedRect(w * 0.04f, w * 0.04f, w * 0.96f, w * 0.96f, w * 0.08f);
        cell.fill(p, Color::hex("#0c2a14").withAlpha(0.75f));
        Path grid;
        // Five lines each way, the third at the exact middle, each 1.2 pixels wide whatever the
        // cell size. They share one path, so the translucent green is laid down once, even at the
        // crossings.
        for (int i = 1; i < 6; ++i) {
            float x = w * (0.04f + 0.92f * float(i) / 6);
            grid.rect(x - 0.6f, w * 0.06f, x + 0.6f, w * 0.94f);
            grid.rect(w * 0.06f, x - 0.6f, w * 0.94f, x + 0.6f);
        }
        cell.fill(grid, Color::hex("#3cff6a").withAlpha(0.35f));
        return;
    }
    // A fixed frame input replaces the caller's, so this art looks the same on every frame.
    if (art == "splatter") return bloodSplatter(cell, FrameInput{1, 2}, false);
    if (art == "explosion") return explosion(cell, {w / 2, w / 2}, w * anim.value("extent", 0.95f), in.once(), 21);
    if (art == "sand_puff") return sandPuff(cell, in, anim.value("seed", 1));
    if (art == "splash") return waterSplash(cell, in, false);
    if (art == "splash_once") return waterSplash(cell, in, true);
    if (art == "exclamation") return exclamationMark(cell, in);
    if (art == "smoke") {
        float t = in.loop();
        Path p;
        p.circle({w / 2, w * (0.7f - 0.4f * t)}, w * (0.1f + 0.25f * t));
        // The puff fades out as it rises and widens, so the jump back to a small, low puff at the
        // loop's restart hardly shows.
        cell.fill(p, Color::hex("#5a5a5a").withAlpha(0.6f * (1 - t)));
        return;
    }
    if (art == "car") {
        // A car with somebody at the wheel: the first frame drives, the others show the shot
        // driver slumping and the car swerving off.
        float t = in.once();
        bool shot = anim.value("shot", true) && in.index > 0;
        Color body = Color::hex(anim.value("colour", std::string("#2a3d6a")));
        bool open = anim.value("convertible", false);
        // The swerve swings both ways and dies down: about 0.042 radians at t = 1/6, -0.025 at t =
        // 1/2 and 0 at the end.
        float tilt = shot ? 0.05f * std::sin(kPi * t * 3) * (1 - t) : 0;
        Pose p;
        p.pelvis = {0, 0.5f};
        p.arm[1] = {1.3f, 0.3f};
        p.arm[0] = {1.2f, 0.3f};
        p.leg[0] = p.leg[1] = {1.5f, 1.5f};
        p.scale = 0.55f;
        p.shift = {0.05f, 0.45f};
        if (shot) {
            p.torso = 0.9f * smooth(t * 2);
            p.head = 0.4f * smooth(t * 2);
            p.arm[1] = {0.3f, 0.2f};
            p.eyes = 0;
        }
        // The pose blocks apply in order and later ones win: waving replaces the arm set for a
        // shot driver, and ducking replaces torso, head and both arms.
        if (anim.value("waving", false)) {
            // Two full waves per loop; a whole number is needed for the arm to end where it began.
            float wv = std::sin(2 * kPi * in.loop() * 2);
            p.arm[1] = {2.6f, 0.4f + 0.4f * wv};
            p.mouth = 0.6f;
        }
        if (anim.value("ducking", false)) {
            p.torso = 0.7f + 0.1f * std::sin(float(in.index));
            p.head = 0.3f;
            p.arm[1] = p.arm[0] = {2.4f, 0.6f};
        }
        // The person gets a canvas of their own so that they can be laid into the cell as one
        // picture with one opacity, without overlapping limbs showing through each other.
        Canvas person(cell.width(), cell.height());
        Figure::draw(person, st, p);
        // The body of the car hides the person's legs; drawn after, the cabin's glass over them.
        if (!open) {
            car(cell, body, tilt, shot ? t : 0, open);
            cell.draw(person, 0, 0, 1, 0.9f);
        } else {
            // In an open car the person goes down first, so the hull painted afterwards covers
            // whatever is below its upper edge.
            cell.draw(person, 0, 0);
            car(cell, body, tilt, shot ? t : 0, open);
        }
        return;
    }
    // Leaves the cell as it was handed in; without this case the name would fall through to the
    // magenta marker.
    if (art == "blank") return;
    // Unknown kinds draw a visible marker so they are noticed on the contact sheet.
    Path p;
    p.rect(w * 0.2f, w * 0.2f, w * 0.8f, w * 0.8f);
    cell.fill(p, Color::hex("#ff00ff").withAlpha(0.6f));
}

}  // namespace qm::assetgen
