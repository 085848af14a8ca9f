/*
 * Paints pictures of single objects on a square canvas and hands the result to the output as a
 * texture. PropArt::make reads which prop the JSON entry asks for, calls the matching painter and
 * writes the texture only if one matched. The painters measure in fractions of the canvas width,
 * with y growing downwards, so a picture keeps its proportions at other texture sizes. Parts are
 * laid from back to front, and the outline comes last, since it is given no path and can only
 * follow what is already on the canvas.
 */
#include "PropArt.h"

#include <cmath>

#include "EffectArt.h"
#include "Figure.h"

namespace qm::assetgen {
namespace {

Color hex(const char* s) { return Color::hex(s); }

// The markings go on a second canvas, deco, which is cut to the shell before it is laid over it;
// drawn straight onto c they would spill past the curved edge. A radioactive egg ignores pattern:
// it has a fixed green shell and three dark blades instead of bands.
void egg(Canvas& c, int pattern, bool radioactive) {
    float w = float(c.width());
    Vec2 ctr{w / 2, w * 0.54f};
    Path shell;
    shell.moveTo({ctr.x, w * 0.08f})
        .cubicTo({w * 0.78f, w * 0.08f}, {w * 0.86f, w * 0.62f}, {w * 0.78f, w * 0.78f})
        .cubicTo({w * 0.68f, w * 0.98f}, {w * 0.32f, w * 0.98f}, {w * 0.22f, w * 0.78f})
        .cubicTo({w * 0.14f, w * 0.62f}, {w * 0.22f, w * 0.08f}, {ctr.x, w * 0.08f})
        .close();
    static const char* bases[] = {"#7ad0f0", "#f28ab0", "#f2d05a", "#9ae07a", "#c89af0", "#f0a060", "#6ae0c8", "#f06a6a"};
    // The index wraps at the eight colours, so pattern 9 gives the same shell as pattern 1.
    Color base = radioactive ? hex("#8aff3a") : Color::hex(bases[pattern % 8]);
    c.fill(shell, Paint::radial({w * 0.4f, w * 0.35f}, w * 0.6f, base.scaled(1.35f), base.scaled(0.75f)));
    Canvas deco(c.width(), c.height());
    if (radioactive) {
        for (int i = 0; i < 3; ++i) {
            Path blade;
            // The blades are centred on 90, 210 and 330 degrees. Each is 1 radian wide, about 57
            // degrees, which leaves gaps of about 63.
            float a0 = kPi / 2 + 2 * kPi * float(i) / 3;
            blade.arcBand(ctr, w * 0.06f, w * 0.22f, a0 - 0.5f, a0 + 0.5f);
            deco.fill(blade, hex("#1a1a1a"));
        }
        Path dot;
        dot.circle(ctr, w * 0.04f);
        deco.fill(dot, hex("#1a1a1a"));
    } else {
        for (int k = 0; k < 3; ++k) {
            float y = w * (0.35f + 0.17f * float(k));
            Path band;
            // Zigzag and plain bands alternate down the egg, and an odd pattern starts with a
            // zigzag. Pattern 1 gives zigzag, plain, zigzag; pattern 2 gives plain, zigzag, plain.
            if ((pattern + k) % 2)
                for (int z = 0; z < 8; ++z) band.polygon({{w * (0.1f + 0.1f * float(z)), y}, {w * (0.15f + 0.1f * float(z)), y - w * 0.05f}, {w * (0.2f + 0.1f * float(z)), y}});
            else
                band.rect(0, y - w * 0.025f, w, y + w * 0.025f);
            // The band colours lie 3, 4 and 5 places after the shell's in the list, so a band
            // never takes the shell's own colour: pattern 6 has shell colour 6 and bands 1, 2 and
            // 3.
            deco.fill(band, Color::hex(bases[(pattern + k + 3) % 8]).scaled(0.8f));
            for (int d = 0; d < 5; ++d) {
                Path dot;
                dot.circle({w * (0.25f + 0.12f * float(d)), y + w * 0.08f}, w * 0.018f);
                deco.fill(dot, hex("#ffffff"));
            }
        }
    }
    // Only what lies on the shell.
    std::vector<float> cover = c.coverage(shell);
    for (int y = 0; y < c.height(); ++y)
        for (int x = 0; x < c.width(); ++x) {
            float k = cover[size_t(y) * c.width() + x];
            float* p = deco.pixel(x, y);
            // Colour and alpha are scaled by the same share, so a marking on the shell's edge
            // fades out with the edge instead of changing its tint.
            for (int i = 0; i < 4; ++i) p[i] *= k;
        }
    c.draw(deco, 0, 0);
    c.outline(w / 60, hex("#2a2020"));
}

void gift(Canvas& c) {
    float w = float(c.width());
    Path box;
    box.rect(w * 0.15f, w * 0.35f, w * 0.85f, w * 0.9f);
    c.fill(box, Paint::linear({0, w * 0.35f}, hex("#e04040"), {0, w * 0.9f}, hex("#a02020")));
    Path lid;
    lid.rect(w * 0.1f, w * 0.25f, w * 0.9f, w * 0.38f);
    c.fill(lid, hex("#c83030"));
    Path ribbon;
    ribbon.rect(w * 0.45f, w * 0.25f, w * 0.55f, w * 0.9f);
    // The two tilted ellipses are the loops of the bow. They share a path with the strip, so one
    // fill paints the whole ribbon.
    ribbon.ellipse({w * 0.38f, w * 0.2f}, w * 0.12f, w * 0.07f, -0.4f);
    ribbon.ellipse({w * 0.62f, w * 0.2f}, w * 0.12f, w * 0.07f, 0.4f);
    c.fill(ribbon, hex("#f2d040"));
    c.outline(w / 60, hex("#2a1a1a"));
}

void boombox(Canvas& c) {
    float w = float(c.width());
    Path body;
    body.roundedRect(w * 0.05f, w * 0.35f, w * 0.95f, w * 0.8f, w * 0.05f);
    c.fill(body, Paint::linear({0, w * 0.35f}, hex("#4a4a52"), {0, w * 0.8f}, hex("#22222a")));
    Path handle;
    handle.capsule({w * 0.2f, w * 0.3f}, {w * 0.8f, w * 0.3f}, w * 0.025f);
    // The handle's legs run down to 0.38, past the body's top edge at 0.35, so no gap shows
    // between the two.
    handle.capsule({w * 0.2f, w * 0.3f}, {w * 0.2f, w * 0.38f}, w * 0.025f);
    handle.capsule({w * 0.8f, w * 0.3f}, {w * 0.8f, w * 0.38f}, w * 0.025f);
    c.fill(handle, hex("#1a1a1a"));
    for (float x : {0.25f, 0.75f}) {
        Path spk;
        spk.circle({w * x, w * 0.58f}, w * 0.15f);
        c.fill(spk, hex("#111111"));
        Path cone;
        cone.circle({w * x, w * 0.58f}, w * 0.07f);
        c.fill(cone, hex("#5a5a60"));
    }
    Path panel;
    panel.rect(w * 0.42f, w * 0.45f, w * 0.58f, w * 0.55f);
    c.fill(panel, hex("#40e0ff"));
    c.outline(w / 80, hex("#000000"));
}

void usedParachute(Canvas& c) {
    float w = float(c.width());
    Path cloth;
    cloth.moveTo({w * 0.05f, w * 0.85f})
        .cubicTo({w * 0.2f, w * 0.55f}, {w * 0.45f, w * 0.75f}, {w * 0.55f, w * 0.6f})
        .cubicTo({w * 0.7f, w * 0.45f}, {w * 0.9f, w * 0.7f}, {w * 0.95f, w * 0.85f})
        .close();
    c.fill(cloth, Paint::linear({0, w * 0.5f}, hex("#f26a3a"), {0, w * 0.85f}, hex("#b2402a")));
    Path stripe;
    stripe.moveTo({w * 0.4f, w * 0.85f}).cubicTo({w * 0.45f, w * 0.7f}, {w * 0.5f, w * 0.68f}, {w * 0.55f, w * 0.62f}).lineTo({w * 0.6f, w * 0.85f}).close();
    c.fill(stripe, hex("#f4e8d0"));
    Path lines;
    // Five cords start at x 0.2 to 0.8 and meet at one point just below the cloth's lower edge.
    for (int i = 0; i < 5; ++i) lines.capsule({w * (0.2f + 0.15f * float(i)), w * 0.8f}, {w * 0.5f, w * 0.88f}, w * 0.003f);
    c.fill(lines, hex("#3a3a3a"));
    c.outline(w / 100, hex("#2a1a1a"));
}

// One picture of the sleigh; frame k of its sheet bobs it (standing) or lifts
// it off with a growing trail of stars (flying).
void sleighPicture(Canvas& c, bool flying, int k) {
    float w = float(c.width());
    const float phase = float(k) / 16.0f;
    // Standing, the sine makes one full bob over the 16 frames, so frame 15 leads back to frame 0.
    // Flying, each frame rises by 0.012 of the width, which makes 0.18 at frame 15; negative is
    // up.
    const float dy = flying ? -w * 0.012f * float(k) : w * 0.015f * std::sin(2 * kPi * phase);
    auto at = [&](float x, float y) { return Vec2{w * x, w * y + dy}; };
    Path body;
    body.moveTo(at(0.25f, 0.45f)).lineTo(at(0.75f, 0.45f)).cubicTo(at(0.85f, 0.45f), at(0.85f, 0.7f), at(0.7f, 0.7f))
        .lineTo(at(0.3f, 0.7f)).cubicTo(at(0.2f, 0.7f), at(0.15f, 0.55f), at(0.25f, 0.45f)).close();
    c.fill(body, Paint::linear(at(0, 0.45f), hex("#d83030"), at(0, 0.7f), hex("#8a1a1a")));
    Path runner;
    runner.capsule(at(0.2f, 0.78f), at(0.8f, 0.78f), w * 0.012f);
    runner.capsule(at(0.8f, 0.78f), at(0.88f, 0.7f), w * 0.012f);
    runner.capsule(at(0.35f, 0.7f), at(0.35f, 0.78f), w * 0.01f);
    runner.capsule(at(0.65f, 0.7f), at(0.65f, 0.78f), w * 0.01f);
    c.fill(runner, hex("#e8c040"));
    // The sack of presents.
    Path sack;
    sack.ellipse(at(0.38f, 0.4f), w * 0.12f, w * 0.1f);
    c.fill(sack, hex("#8a6a3a"));
    if (flying) {
        // The trail grows by one star every third frame: 2 at frame 0, 5 at frame 9. The stars
        // take half of the sleigh's rise, so they fall behind it.
        for (int i = 0; i < 2 + k / 3; ++i) {
            Path star;
            star.circle({w * (0.1f + 0.05f * float(i % 6)), w * (0.82f + 0.02f * float(i % 2)) + dy * 0.5f}, w * 0.01f);
            c.fill(star, hex("#fff4a0"));
        }
    }
    c.outline(w / 100, hex("#1a1010"));
}

// The sleigh sheets: sixteen frames on a 4 x 4 grid from the upper left, each
// cell 250/1024 of the texture wide and high, a cell every 251/1024.
void sleigh(Canvas& c, bool flying) {
    const float w = float(c.width());
    const int cell = int(w * 250.0f / 1024.0f);
    const float step = w * 251.0f / 1024.0f;
    for (int k = 0; k < 16; ++k) {
        // Each frame is painted on a canvas of its own, so nothing runs into the neighbouring cell
        // and the outline follows this one sleigh. On a 1024 texture a cell is 250 pixels and the
        // step 251, which leaves one pixel between frames.
        Canvas one(cell, cell);
        sleighPicture(one, flying, k);
        c.draw(one, float(k % 4) * step, float(k / 4) * step);
    }
}

void boat(Canvas& c) {
    float w = float(c.width());
    // A small motor boat, bow to the left (west).
    Path hull;
    hull.polygon({{w * 0.05f, w * 0.5f}, {w * 0.95f, w * 0.5f}, {w * 0.88f, w * 0.68f}, {w * 0.22f, w * 0.68f}});
    c.fill(hull, Paint::linear({0, w * 0.5f}, hex("#f4f4f0"), {0, w * 0.68f}, hex("#a8b0b8")));
    Path stripe;
    stripe.polygon({{w * 0.1f, w * 0.56f}, {w * 0.93f, w * 0.56f}, {w * 0.92f, w * 0.6f}, {w * 0.14f, w * 0.6f}});
    c.fill(stripe, hex("#2a5aa8"));
    Path cabin;
    cabin.polygon({{w * 0.4f, w * 0.5f}, {w * 0.48f, w * 0.36f}, {w * 0.8f, w * 0.36f}, {w * 0.8f, w * 0.5f}});
    c.fill(cabin, hex("#e8e8e4"));
    Path glass;
    glass.polygon({{w * 0.46f, w * 0.48f}, {w * 0.51f, w * 0.39f}, {w * 0.62f, w * 0.39f}, {w * 0.62f, w * 0.48f}});
    c.fill(glass, hex("#6a8aa8"));
    c.outline(w / 120, hex("#202830"));
}

// The mask uses the same body and wheel shapes in plain white, without number or outline, so that
// it lies exactly over the painted car.
void raceCar(Canvas& c, bool mask) {
    float w = float(c.width());
    Path body;
    body.polygon({{w * 0.05f, w * 0.62f}, {w * 0.1f, w * 0.52f}, {w * 0.35f, w * 0.5f}, {w * 0.45f, w * 0.42f},
                  {w * 0.6f, w * 0.42f}, {w * 0.7f, w * 0.5f}, {w * 0.95f, w * 0.55f}, {w * 0.95f, w * 0.64f}});
    c.fill(body, mask ? hex("#ffffff") : Color::hex("#e0302a"));
    for (float x : {0.22f, 0.8f}) {
        Path wheel;
        wheel.circle({w * x, w * 0.64f}, w * 0.07f);
        c.fill(wheel, mask ? hex("#ffffff") : hex("#141414"));
    }
    if (!mask) {
        Path num;
        num.circle({w * 0.55f, w * 0.55f}, w * 0.04f);
        c.fill(num, hex("#ffffff"));
        c.outline(w / 120, hex("#1a1010"));
    }
}

}  // namespace

// An unknown or absent prop sets the message, if the caller passed a string for it, and returns
// false before a texture is written. The other keys fall back to the defaults given here, but
// nlohmann's value throws if a key is there with the wrong type.
bool PropArt::make(const Output& out, const std::string& name, const nlohmann::json& entry, std::string* error) {
    const int size = Output::textureSize(entry);
    Canvas c(size, size);
    std::string prop = entry.value("prop", std::string());
    float w = float(size);
    if (prop == "egg") egg(c, entry.value("pattern", 1), entry.value("radioactive", false));
    else if (prop == "gift") gift(c);
    else if (prop == "radio") boombox(c);
    else if (prop == "used_parachute") usedParachute(c);
    else if (prop == "sleigh") sleigh(c, entry.value("flying", false));
    else if (prop == "boat") boat(c);
    else if (prop == "racecar") raceCar(c, entry.value("mask", false));
    else if (prop == "glow") {
        Path p;
        p.circle({w / 2, w / 2}, w / 2);
        // The rim colour has alpha 0, so the glow runs out at the circle's edge without a visible
        // border.
        c.fill(p, Paint::radial({w / 2, w / 2}, w / 2, hex("#ffffff"), hex("#ffe8a0").withAlpha(0)));
    } else if (prop == "flat") {
        c.clear(Color::hex(entry.value("colour", std::string("#c81e1e"))));
    } else if (prop == "shield") {
        Path p;
        p.polygon({{w * 0.5f, w * 0.05f}, {w * 0.9f, w * 0.2f}, {w * 0.85f, w * 0.6f}, {w * 0.5f, w * 0.95f}, {w * 0.15f, w * 0.6f}, {w * 0.1f, w * 0.2f}});
        c.fill(p, Paint::linear({0, 0}, hex("#80c8ff").withAlpha(0.8f), {0, w}, hex("#2060c0").withAlpha(0.8f)));
        c.outline(w / 60, hex("#e8f4ff"));
    } else {
        if (error) *error = "no drawing for prop \"" + prop + "\"";
        return false;
    }
    return out.texture(name, entry, c, error);
}

}  // namespace qm::assetgen
