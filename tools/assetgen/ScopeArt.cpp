/*
 * Paints the square textures of the sniper's view: either the window frame around the scene, or a
 * scope part, which is a tick bar, a slice of the warning ring, or a lens with its reticle on top.
 * make() picks the branch from the entry, and both branches end in one Output::texture call whose
 * result it returns. Sizes are mostly fractions of the picture's width, so a design keeps its
 * proportions at other texture sizes.
 */
#include "ScopeArt.h"

#include <algorithm>
#include <cmath>

#include "Text.h"

namespace qm::assetgen {
namespace {

Color hex(const char* s) { return Color::hex(s); }

// The lens: clear glass inside a black rim, dark beyond it to the corners.
void lens(Canvas& c, const Color& rim, const std::string& tint) {
    float w = float(c.width());
    Vec2 ctr{w / 2, w / 2};
    float r = w * 0.5f;
    Path outside;
    outside.rect(0, 0, w, w);
    // The hole at 0.985 r lies inside the ring's outer edge at 0.99 r, and the glass at 0.935 r
    // reaches over its inner edge at 0.93 r, so no gap shows at the seams.
    outside.circle(ctr, r * 0.985f).hole();
    c.fill(outside, hex("#050505"));
    Path ring;
    ring.ring(ctr, r * 0.93f, r * 0.99f);
    c.fill(ring, Paint::radial(ctr, r, rim.scaled(1.4f), rim));
    // A soft vignette inside the glass and the tint of special scopes.
    Path glass;
    glass.circle(ctr, r * 0.935f);
    c.fill(glass, Paint::radial(ctr, r * 0.935f, hex("#000000").withAlpha(0), hex("#000000").withAlpha(0.45f)));
    // Here "nv" is a keyword for green glass; any other tint that isn't empty is read as a colour.
    if (tint == "nv")
        c.fill(glass, Paint::radial(ctr, r, hex("#40ff60").withAlpha(0.12f), hex("#10a020").withAlpha(0.3f)));
    else if (!tint.empty())
        c.fill(glass, Color::hex(tint).withAlpha(0.06f));
}

void line(Canvas& c, Vec2 a, Vec2 b, float width, const Color& col) {
    Path p;
    p.capsule(a, b, width / 2);
    c.fill(p, col);
}

// The cases are separate tests, so a kind can collect several layers: gauss gets the shared cross,
// ring and dot, then a larger ring of its own. An unknown kind draws nothing and leaves a bare
// lens.
void reticle(Canvas& c, const std::string& kind, const Color& ink, const std::string& tint) {
    float w = float(c.width());
    Vec2 o{w / 2, w / 2};
    float r = w * 0.46f;
    Color accent = tint.empty() || tint == "nv" ? ink : Color::hex(tint);
    Color thin = tint == "nv" ? hex("#60ff70") : ink;
    // The unit of line width, never under 1.5 pixels: 2.5 at a width of 1000, but 1.5 and not 1.28
    // at 512.
    float t = std::max(1.5f, w / 400);
    // Each arm is thick from the rim to 0.45 r and thin from there to gap; a gap of 0 lets the
    // arms meet in the middle.
    auto cross = [&](float gap, float thick, float thinW) {
        for (int s = -1; s <= 1; s += 2) {
            line(c, o + Vec2{float(s) * r, 0}, o + Vec2{float(s) * r * 0.45f, 0}, thick, thin);
            line(c, o + Vec2{0, float(s) * r}, o + Vec2{0, float(s) * r * 0.45f}, thick, thin);
            line(c, o + Vec2{float(s) * r * 0.45f, 0}, o + Vec2{float(s) * gap, 0}, thinW, thin);
            line(c, o + Vec2{0, float(s) * r * 0.45f}, o + Vec2{0, float(s) * gap}, thinW, thin);
        }
    };
    if (kind == "plain") cross(0, t * 2, t * 2);
    if (kind == "duplex") cross(w * 0.01f, t * 6, t * 1.6f);
    if (kind == "mildot" || kind == "fast") {
        cross(0, t * 5, t * 1.4f);
        // Four dots each way, 0.1 r apart. The last sits at 0.4 r, still on the thin part of the
        // arm.
        for (int i = 1; i <= 4; ++i)
            for (int s = -1; s <= 1; s += 2) {
                Path d;
                d.circle(o + Vec2{float(s) * r * 0.1f * float(i), 0}, t * 3);
                d.circle(o + Vec2{0, float(s) * r * 0.1f * float(i)}, t * 3);
                c.fill(d, accent);
            }
    }
    if (kind == "chevron" || kind == "german") {
        cross(w * 0.02f, t * 7, t * 1.4f);
        Path chev;
        // Both shapes have their tip exactly on the centre and spread downwards from it.
        if (kind == "chevron")
            chev.polygon({o + Vec2{0, 0}, o + Vec2{-w * 0.03f, w * 0.05f}, o + Vec2{0, w * 0.035f}, o + Vec2{w * 0.03f, w * 0.05f}});
        else
            chev.polygon({o + Vec2{-t * 3, r}, o + Vec2{0, 0}, o + Vec2{t * 3, r}});
        c.fill(chev, accent);
    }
    if (kind == "circle" || kind == "gauss" || kind == "magic" || kind == "rocket" || kind == "massive") {
        cross(w * 0.06f, t * 4, t * 1.4f);
        Path ring;
        ring.ring(o, w * 0.05f, w * 0.05f + t * 2);
        c.fill(ring, accent);
        Path dot;
        dot.circle(o, t * 2.5f);
        c.fill(dot, accent);
    }
    if (kind == "gauss") {
        Path ring;
        ring.ring(o, r * 0.6f, r * 0.6f + t * 2);
        c.fill(ring, accent.withAlpha(0.7f));
    }
    if (kind == "magic") {
        for (int i = 0; i < 5; ++i) {
            // Starts at the top, since y grows downwards, and steps by 72 degrees. A star's points
            // alternate between 0.03 w and 0.012 w from its middle, 36 degrees apart, and its
            // first tip points outwards.
            float a = 2 * kPi * float(i) / 5 - kPi / 2;
            Vec2 p = o + Vec2{std::cos(a), std::sin(a)} * (r * 0.55f);
            std::vector<Vec2> star;
            for (int k = 0; k < 10; ++k) {
                float b = a + kPi * float(k) / 5;
                float rr = (k % 2 ? 0.012f : 0.03f) * w;
                star.push_back(p + Vec2{std::cos(b), std::sin(b)} * rr);
            }
            Path s;
            s.polygon(star);
            c.fill(s, accent);
        }
    }
    if (kind == "rocket") {
        for (int i = 1; i <= 5; ++i) {
            // The bars get longer with depth: half widths go from 0.09 r on the first to 0.21 r on
            // the fifth, which lies 0.45 r below the centre.
            float y = o.y + r * 0.09f * float(i);
            line(c, {o.x - r * (0.06f + 0.03f * float(i)), y}, {o.x + r * (0.06f + 0.03f * float(i)), y}, t * 1.5f, accent);
        }
    }
    if (kind == "massive") {
        for (int i = 0; i < 12; ++i) {
            float a = 2 * kPi * float(i) / 12;
            line(c, o + Vec2{std::cos(a), std::sin(a)} * (r * 0.75f), o + Vec2{std::cos(a), std::sin(a)} * (r * 0.86f), t * 3, accent);
        }
    }
}

}  // namespace

bool ScopeArt::make(const Output& out, const std::string& name, const nlohmann::json& entry, std::string* error) {
    const int size = Output::textureSize(entry);
    Canvas c(size, size);
    std::string kind = entry.value("kind", std::string("scope"));
    float w = float(size);
    if (kind == "frame") {
        // The window the sniper aims through: a casing around a clear opening that
        // matches the background square (drawn 1.42 and 1.45 times its side).
        std::string look = entry.value("look", std::string("day"));
        bool massive = look.rfind("massive", 0) == 0;
        // Leaves an opening of 0.69 of the side. Drawn at 1.45 times the background's side that
        // comes to about 1.0, at 1.42 times to 0.98, so a change here breaks the match.
        float inset = 0.155f;
        Path casing;
        casing.rect(0, 0, w, w);
        casing.roundedRect(w * inset, w * inset, w * (1 - inset), w * (1 - inset), w * 0.01f).hole();
        Color wood = massive ? hex("#5a5a50") : hex("#6a4a30");
        c.fill(casing, Paint::linear({0, 0}, wood.scaled(1.2f), {w, w}, wood.scaled(0.7f)));
        Path inner;
        inner.rect(w * (inset - 0.025f), w * (inset - 0.025f), w * (1 - inset + 0.025f), w * (1 - inset + 0.025f));
        inner.roundedRect(w * inset, w * inset, w * (1 - inset), w * (1 - inset), w * 0.01f).hole();
        c.fill(inner, wood.scaled(0.55f));
        Path wall;
        wall.rect(0, 0, w, w * 0.06f);
        wall.rect(0, w * 0.94f, w, w);
        wall.rect(0, 0, w * 0.06f, w);
        wall.rect(w * 0.94f, 0, w, w);
        c.fill(wall, massive ? hex("#8a8070") : hex("#c8b898"));
        if (massive) {
            // Sandbags along the bottom of the lookout.
            for (int i = 0; i < 14; ++i) {
                Path bag;
                float x = w * (0.02f + 0.07f * float(i));
                bag.roundedRect(x, w * 0.84f, x + w * 0.072f, w * 0.9f, w * 0.02f);
                c.fill(bag, hex("#b8a070").scaled(0.9f + 0.05f * float(i % 3)));
            }
        }
        // Comes last so that wall, casing and sandbags all get the night look. The word may stand
        // anywhere in look, while "massive" has to be at its start.
        if (look.find("green") != std::string::npos) c.nightVision(hashName(name));
    } else {
        std::string reticleKind = entry.value("reticle", std::string("duplex"));
        Color ink = Color::hex(entry.value("colour", std::string("#101010")));
        std::string tint = entry.value("tint", std::string());
        if (reticleKind == "tick" || reticleKind == "tick_hor") {
            Path p;
            if (reticleKind == "tick")
                p.roundedRect(w * 0.4f, w * 0.05f, w * 0.6f, w * 0.95f, w * 0.08f);
            else
                p.roundedRect(w * 0.05f, w * 0.4f, w * 0.95f, w * 0.6f, w * 0.08f);
            c.fill(p, ink);
        } else if (reticleKind == "warning") {
            // One sixth of a warning ring; the scope draws it six times around.
            Path band;
            // The arc spans 0.84 radians, about 48 of the 60 degrees in a sixth, which leaves some
            // 12 degrees between neighbours. At the top the band reaches from 0.06 w to 0.14 w, so
            // the mark at 0.1 w sits in its middle.
            band.arcBand({w / 2, w / 2}, w * 0.36f, w * 0.44f, -kPi / 2 - 0.42f, -kPi / 2 + 0.42f);
            c.fill(band, ink.withAlpha(0.85f));
            Text::drawCentred(c, "!", w / 2, w * 0.1f, w * 0.09f, hex("#ffffff"));
        } else {
            lens(c, entry.value("tint", std::string()) == "nv" ? hex("#0a300a") : hex("#1a1a1c"), tint);
            reticle(c, reticleKind, ink, tint);
        }
    }
    return out.texture(name, entry, c, error);
}

}  // namespace qm::assetgen
