/*
 * Draws the user interface pictures procedurally: wheels, buttons, icons, weapons, cards,
 * backdrops and posters. UiArt::make reads the kind from a JSON entry, creates a canvas of the
 * requested or default size, calls the matching helper and hands the result to Output::image under
 * the given name. The helpers keep no state between calls and lay shapes out as fractions of the
 * canvas or in a scaled unit, so one drawing serves several sizes. Shapes are painted back to
 * front, which makes the order of the fills part of each picture. Where a tint or outline must
 * touch only one element, that element gets its own canvas first.
 */
#include "UiArt.h"

#include <algorithm>
#include <cmath>

#include "Figure.h"
#include "Poses.h"
#include "SheetArt.h"
#include "Text.h"

namespace qm::assetgen {
namespace {

Color hex(const char* s) { return Color::hex(s); }

// Ten corners 36 degrees apart alternate between the full radius and 0.42 of it. The walk starts
// at -90 degrees, which is up because y grows downwards, so the first outer point stands at the
// top.
void star(Canvas& c, Vec2 o, float r, const Paint& paint) {
    std::vector<Vec2> pts;
    for (int i = 0; i < 10; ++i) {
        float a = -kPi / 2 + kPi * float(i) / 5;
        float rr = i % 2 ? r * 0.42f : r;
        pts.push_back(o + Vec2{std::cos(a), std::sin(a)} * rr);
    }
    Path p;
    p.polygon(pts);
    c.fill(p, paint);
}

// Everything is a fraction of w, so the canvas is expected to be square. The variant changes only
// the length of the piece under the barrel: variants 0, 1 and 2 end at 0.62, 0.65 and 0.68 of w,
// and 3 repeats 0.
void rifle(Canvas& c, float w, const Color& metal, const Color& wood, int variant) {
    Path stock, barrel, scope;
    stock.polygon({{w * 0.1f, w * 0.52f}, {w * 0.38f, w * 0.5f}, {w * 0.42f, w * 0.6f}, {w * 0.12f, w * 0.66f}});
    barrel.rect(w * 0.38f, w * 0.48f, w * 0.92f, w * 0.53f);
    barrel.rect(w * 0.45f, w * 0.53f, w * 0.5f, w * (0.62f + 0.03f * float(variant % 3)));
    scope.roundedRect(w * 0.45f, w * 0.4f, w * 0.7f, w * 0.46f, w * 0.03f);
    c.fill(stock, wood);
    c.fill(barrel, metal);
    c.fill(scope, metal.scaled(0.7f));
}

// A weapon's picture for the shop cards and offers, side on, the muzzle to the right. The
// manifest's look gives what sets each gun apart: its metal and furniture colours, the barrel's
// length, the scope (none, short, long, big, night), a silencer, a box or drum magazine, a
// bipod, a second barrel, a glow, or a launcher tube instead of a rifle.
void weaponPicture(Canvas& c, const nlohmann::json& look) {
    const float w = float(c.width()), h = float(c.height());
    // Drawn on a 300 x 100 grid whose band y = 20 to 90 holds the gun, centred on the canvas.
    const float u = std::min(w / 300, h / 70);
    // Subtracting 20 * u moves the band's top edge to the canvas: at 300 x 70, oy is -20, so grid
    // y = 20 lands on pixel 0 and y = 90 on pixel 70.
    const float ox = (w - 300 * u) / 2, oy = (h - 70 * u) / 2 - 20 * u;
    float shift = 0;  // a short gun is moved right to stand in the middle
    // The lambda holds shift by reference, so a later change to it moves whatever is drawn
    // afterwards. Shapes drawn before shift is set would not line up with the rest.
    auto X = [&](float x) { return ox + (x + shift) * u; };
    auto Y = [&](float y) { return oy + y * u; };
    const Color metal = hex(look.value("metal", std::string("#3a3e46")).c_str());
    const Color wood = hex(look.value("wood", std::string("#7a4a26")).c_str());
    const Color shine = hex("#ffffff").withAlpha(0.18f);
    const std::string scope = look.value("scope", std::string("long"));
    // This branch returns early. A launcher uses only the metal and wood colours; the keys for
    // barrel, scope, stock, magazine, silencer, bipod, second barrel and glow have no effect on
    // it.
    if (look.value("tube", false)) {
        // A launcher: one wide tube on the shoulder, a grip and a sight, the warhead at its mouth.
        Path tube;
        tube.roundedRect(X(20), Y(38), X(250), Y(62), 4 * u);
        c.fill(tube, Paint::linear({0, Y(38)}, metal.scaled(1.4f), {0, Y(62)}, metal.scaled(0.7f)));
        Path bands;
        bands.rect(X(60), Y(36), X(70), Y(64)).rect(X(200), Y(36), X(210), Y(64));
        c.fill(bands, metal.scaled(0.5f));
        Path warhead;
        warhead.moveTo({X(250), Y(40)}).lineTo({X(268), Y(40)}).quadTo({X(292), Y(50)}, {X(268), Y(60)}).lineTo({X(250), Y(60)}).close();
        c.fill(warhead, Paint::linear({0, Y(40)}, hex("#9aa86a"), {0, Y(60)}, hex("#4a5a2a")));
        Path grip;
        grip.polygon({{X(110), Y(62)}, {X(124), Y(62)}, {X(120), Y(84)}, {X(106), Y(84)}});
        grip.polygon({{X(150), Y(62)}, {X(162), Y(62)}, {X(160), Y(78)}, {X(148), Y(78)}});
        c.fill(grip, wood);
        Path sight;
        sight.roundedRect(X(120), Y(24), X(170), Y(36), 3 * u);
        c.fill(sight, metal.scaled(0.6f));
        Path gleam;
        gleam.rect(X(24), Y(41), X(246), Y(45));
        c.fill(gleam, shine);
        return;
    }
    // The barrel value is clamped to 0..1 and mapped to grid x 150..280, so the default 0.7 ends
    // at 241.
    const float barrelEnd = 150 + 130 * std::clamp(look.value("barrel", 0.7f), 0.0f, 1.0f);
    const float muzzle = barrelEnd + (look.value("silencer", false) ? 30 : 0);
    // Half the space left before x = 288, less 4, and never negative. A muzzle at 241 gives (288 -
    // 241) / 2 - 4 = 19.5 units to the right; one at 280 gives 0. The silencer counts towards the
    // muzzle, so a silenced gun moves less.
    shift = std::max(0.0f, (300 - 12 - muzzle) / 2 - 4);
    // Stock and grip.
    Path stock;
    // Only "skeleton" selects the open frame; any other value gets the solid stock.
    if (look.value("stock", std::string("wood")) == "skeleton") {
        stock.polygon({{X(14), Y(40)}, {X(80), Y(46)}, {X(80), Y(54)}, {X(22), Y(52)}, {X(22), Y(62)}, {X(14), Y(66)}});
        stock.polygon({{X(14), Y(62)}, {X(82), Y(56)}, {X(82), Y(62)}, {X(18), Y(70)}});
    } else {
        stock.polygon({{X(12), Y(42)}, {X(84), Y(46)}, {X(96), Y(62)}, {X(70), Y(60)}, {X(16), Y(72)}});
    }
    // The grip joins the stock's path, so one gradient from y = 42 to y = 80 shades both as the
    // same material.
    stock.polygon({{X(96), Y(56)}, {X(112), Y(56)}, {X(106), Y(80)}, {X(92), Y(80)}});
    c.fill(stock, Paint::linear({0, Y(42)}, wood.scaled(1.25f), {0, Y(80)}, wood.scaled(0.75f)));
    // Receiver and barrel (two, one over the other, for a shotgun).
    Path body;
    body.roundedRect(X(80), Y(44), X(160), Y(58), 3 * u);
    const bool twin = look.value("double", false);
    // A single barrel fills y 47 to 53. Twin barrels take 44 to 50 and 51 to 57, and the one-unit
    // gap between them makes them read as two.
    body.rect(X(158), Y(twin ? 44 : 47), X(barrelEnd), Y(twin ? 50 : 53));
    if (twin) body.rect(X(158), Y(51), X(barrelEnd), Y(57));
    c.fill(body, Paint::linear({0, Y(44)}, metal.scaled(1.35f), {0, Y(58)}, metal.scaled(0.75f)));
    Path fore;
    // The fore-end stops at x = 210 or 12 units before the barrel's end, whichever comes first. A
    // barrel of 0.2 ends at 176, so the wood ends at 164 and the muzzle stays bare.
    fore.roundedRect(X(160), Y(53), X(std::min(210.0f, barrelEnd - 12)), Y(61), 3 * u);
    c.fill(fore, wood.scaled(0.9f));
    Path trigger;
    trigger.ring({X(118), Y(62)}, 4 * u, 6 * u);
    c.fill(trigger, metal.scaled(0.6f));
    if (look.value("silencer", false)) {
        Path can;
        // The can overlaps the barrel by 4 units so no gap shows, and reaches 30 beyond it. That
        // 30 must match the allowance in muzzle, or the centring goes off.
        can.roundedRect(X(barrelEnd - 4), Y(44), X(barrelEnd + 30), Y(56), 4 * u);
        c.fill(can, Paint::linear({0, Y(44)}, hex("#5a5e66"), {0, Y(56)}, hex("#1e2024")));
    } else {
        Path muzzle;
        muzzle.rect(X(barrelEnd - 8), Y(45), X(barrelEnd), Y(55));
        c.fill(muzzle, metal.scaled(0.55f));
    }
    // Values other than "drum" and "box" draw no magazine at all.
    const std::string magazine = look.value("magazine", std::string("box"));
    if (magazine == "drum") {
        Path drum;
        drum.circle({X(134), Y(70)}, 12 * u);
        c.fill(drum, Paint::radial({X(130), Y(66)}, 14 * u, metal.scaled(1.3f), metal.scaled(0.6f)));
    } else if (magazine == "box") {
        Path box;
        box.polygon({{X(126), Y(58)}, {X(140), Y(58)}, {X(144), Y(78)}, {X(132), Y(80)}});
        c.fill(box, metal.scaled(0.7f));
    }
    if (look.value("bipod", false)) {
        Path legs;
        legs.stroke({{X(196), Y(60)}, {X(184), Y(88)}}, 1.6f * u);
        legs.stroke({{X(198), Y(60)}, {X(212), Y(88)}}, 1.6f * u);
        c.fill(legs, metal.scaled(0.6f));
    }
    // The scope on its mounts.
    if (scope != "none") {
        // Only "big" and "short" change the measurements. "night", "long" and any unknown name
        // share the standard tube, x 92 to 168 and y 28 to 40.
        const bool big = scope == "big", shortOne = scope == "short";
        const float x0 = shortOne ? 104 : 92, x1 = shortOne ? 150 : (big ? 176 : 168);
        const float y0 = big ? 22 : 28, y1 = 40;
        Path mounts;
        // The mounts run from the tube's lower edge at 40 down to 45, one unit into the receiver,
        // whose top is at 44, so the scope doesn't float.
        mounts.rect(X(x0 + 10), Y(y1), X(x0 + 16), Y(45)).rect(X(x1 - 16), Y(y1), X(x1 - 10), Y(45));
        c.fill(mounts, metal.scaled(0.5f));
        Path tube;
        // A slim middle tube and two thicker ends form one path. The front end is a unit taller on
        // both sides, for the larger lens.
        tube.roundedRect(X(x0 + 8), Y(y0 + 3), X(x1 - 8), Y(y1 - 3), 3 * u);
        tube.roundedRect(X(x0), Y(y0), X(x0 + 14), Y(y1), 3 * u);
        tube.roundedRect(X(x1 - 16), Y(y0 - 1), X(x1), Y(y1 + 1), 3 * u);
        c.fill(tube, Paint::linear({0, Y(y0)}, hex("#4a4e58"), {0, Y(y1)}, hex("#14161a")));
        if (scope == "night") {
            Path lens;
            lens.ellipse({X(x1), Y((y0 + y1) / 2)}, 2.5f * u, (y1 - y0) / 2 * u);
            c.fill(lens, hex("#40ff70"));
            Path box;
            // The box's top is y0 - 8 = 20, the upper limit of the visible band. Raising it would
            // cut it off on a canvas that the band fills exactly.
            box.roundedRect(X(x0 + 22), Y(y0 - 8), X(x0 + 44), Y(y0 + 2), 2 * u);
            c.fill(box, hex("#2a3a2a"));
        } else {
            Path lens;
            lens.ellipse({X(x1), Y((y0 + y1) / 2)}, 2 * u, (y1 - y0) / 2 * u);
            c.fill(lens, hex("#7ac0ff").withAlpha(0.8f));
        }
    }
    Path gleam;
    gleam.rect(X(84), Y(45), X(barrelEnd - 10), Y(47));
    c.fill(gleam, shine);
    // The key's presence turns the mark on, and its value is the colour; there is no separate
    // switch.
    if (look.contains("glow")) {
        // The premium guns' mark: a coloured band on the receiver and a light at the muzzle.
        const Color glow = hex(look.value("glow", std::string("#ffd040")).c_str());
        Path band;
        band.rect(X(88), Y(49), X(156), Y(53));
        c.fill(band, glow);
        Path light;
        light.circle({X(barrelEnd + (look.value("silencer", false) ? 34 : 4)), Y(50)}, 6 * u);
        c.fill(light, Paint::radial({X(barrelEnd + 4), Y(50)}, 8 * u, glow.withAlpha(0.9f), glow.withAlpha(0.0f)));
    }
}

// A shop card: a dark panel with a thin light edge and small corners, nothing drawn where the
// card's heading, picture and texts go.
void card(Canvas& c, const char* top, const char* bottom) {
    const float w = float(c.width()), h = float(c.height());
    const float r = std::min(w, h) * 0.07f;
    Path edge;
    edge.roundedRect(0, 0, w, h, r);
    c.fill(edge, hex("#8a9aae").withAlpha(0.55f));
    Path body;
    // The border is what remains visible between two nested shapes. At 460 x 130 it is 1.56 pixels
    // wide, and it never drops below 1. The inner radius is reduced by the same t, which keeps the
    // two corner curves concentric.
    const float t = std::max(1.0f, std::min(w, h) * 0.012f);
    body.roundedRect(t, t, w - t, h - t, r - t);
    c.fill(body, Paint::linear({0, 0}, hex(top), {0, h}, hex(bottom)));
}

// Coordinates use the width alone, so the canvas should be square. The names are tested in order,
// and a name that matches none gets a small rifle instead of an error, so a misspelt icon shows up
// only in the picture. The caller adds any tint or outline.
void icon(Canvas& c, const std::string& name) {
    float w = float(c.width());
    Vec2 o{w / 2, w / 2};
    if (name == "star") {
        star(c, o, w * 0.3f, Paint::radial(o, w * 0.3f, hex("#fff2a0"), hex("#e0a020")));
    } else if (name == "continue") {
        Path heart;
        // Two curves meet at the bottom tip and the top notch. The second mirrors the first about
        // the middle, with its control points in reverse order because it is travelled from top to
        // bottom.
        heart.moveTo({o.x, w * 0.75f})
            .cubicTo({w * 0.1f, w * 0.5f}, {w * 0.25f, w * 0.2f}, {o.x, w * 0.35f})
            .cubicTo({w * 0.75f, w * 0.2f}, {w * 0.9f, w * 0.5f}, {o.x, w * 0.75f})
            .close();
        c.fill(heart, Paint::radial({w * 0.4f, w * 0.4f}, w * 0.4f, hex("#ff8a8a"), hex("#c01a2a")));
    } else if (name == "fastreload") {
        Path bullet;
        bullet.roundedRect(w * 0.42f, w * 0.35f, w * 0.58f, w * 0.75f, w * 0.02f);
        bullet.ellipse({o.x, w * 0.35f}, w * 0.08f, w * 0.12f);
        c.fill(bullet, Paint::linear({w * 0.42f, 0}, hex("#f0c860"), {w * 0.58f, 0}, hex("#a07020")));
        Path arrow;
        // The band covers 0.3 to 5.0 radians, leaving a gap of about 73 degrees at the upper
        // right. The triangle sits on the end at 0.3 and turns the band into an arrow.
        arrow.arcBand(o, w * 0.3f, w * 0.35f, 0.3f, 5.0f);
        arrow.polygon({{o.x + w * 0.36f, o.y + w * 0.02f}, {o.x + w * 0.26f, o.y + w * 0.14f}, {o.x + w * 0.44f, o.y + w * 0.14f}});
        c.fill(arrow, hex("#40b0ff"));
    } else if (name == "unlockchapter") {
        Path shackle;
        // The angles pi to 2 pi trace the upper half circle. Its centre is 0.08 w off to the right
        // and its ends stop at 0.38 w, above the body's top at 0.42 w, so the lock looks open.
        shackle.arcBand({o.x + w * 0.08f, w * 0.38f}, w * 0.12f, w * 0.17f, kPi, 2 * kPi);
        c.fill(shackle, hex("#b8bcc4"));
        Path body;
        body.roundedRect(w * 0.26f, w * 0.42f, w * 0.74f, w * 0.78f, w * 0.06f);
        c.fill(body, Paint::linear({0, w * 0.42f}, hex("#f2c84a"), {0, w * 0.78f}, hex("#b08020")));
        Path hole;
        hole.circle({o.x, w * 0.58f}, w * 0.05f);
        c.fill(hole, hex("#3a2a10"));
    } else if (name == "lock") {
        // Closed: the shackle sits down in the body.
        Path shackle;
        shackle.arcBand({o.x, w * 0.4f}, w * 0.13f, w * 0.19f, kPi, 2 * kPi);
        c.fill(shackle, hex("#c8ccd4"));
        Path body;
        body.roundedRect(w * 0.24f, w * 0.4f, w * 0.76f, w * 0.82f, w * 0.07f);
        c.fill(body, Paint::linear({0, w * 0.4f}, hex("#f2c84a"), {0, w * 0.82f}, hex("#9a6a14")));
        Path hole;
        hole.circle({o.x, w * 0.58f}, w * 0.06f);
        hole.rect(o.x - w * 0.025f, w * 0.58f, o.x + w * 0.025f, w * 0.7f);
        c.fill(hole, hex("#3a2a10"));
    } else if (name.rfind("talk-", 0) == 0) {
        // A speech bubble in the presence colour of the chat rows.
        const char* top = name == "talk-blue" ? "#7ac0ff" : name == "talk-red" ? "#ff8a80" : "#ffe36a";
        const char* bottom = name == "talk-blue" ? "#1f6fd0" : name == "talk-red" ? "#c0282d" : "#d8a010";
        Path bubble;
        bubble.roundedRect(w * 0.12f, w * 0.16f, w * 0.88f, w * 0.7f, w * 0.16f);
        bubble.polygon({{w * 0.28f, w * 0.66f}, {w * 0.46f, w * 0.66f}, {w * 0.24f, w * 0.88f}});
        c.fill(bubble, Paint::linear({0, w * 0.16f}, hex(top), {0, w * 0.88f}, hex(bottom)));
        Path dots;
        for (int i = 0; i < 3; ++i) dots.circle({w * (0.32f + 0.18f * float(i)), w * 0.43f}, w * 0.055f);
        c.fill(dots, hex("#ffffff"));
    } else if (name == "trophy") {
        // A cup on a stem and a foot, its handles a band on each side.
        const Paint gold = Paint::linear({w * 0.2f, 0}, hex("#ffe27a"), {w * 0.8f, 0}, hex("#c88a14"));
        Path handles;
        // The left handle is the half circle from 90 to 270 degrees and the right one from -90 to
        // 90, so both bulge outwards and their open sides are covered by the cup.
        handles.arcBand({w * 0.3f, w * 0.36f}, w * 0.09f, w * 0.14f, kPi * 0.5f, kPi * 1.5f);
        handles.arcBand({w * 0.7f, w * 0.36f}, w * 0.09f, w * 0.14f, -kPi * 0.5f, kPi * 0.5f);
        c.fill(handles, gold);
        Path cup;
        cup.moveTo({w * 0.26f, w * 0.2f}).lineTo({w * 0.74f, w * 0.2f}).cubicTo({w * 0.74f, w * 0.5f}, {w * 0.62f, w * 0.58f}, {o.x, w * 0.6f})
            .cubicTo({w * 0.38f, w * 0.58f}, {w * 0.26f, w * 0.5f}, {w * 0.26f, w * 0.2f}).close();
        cup.rect(w * 0.45f, w * 0.58f, w * 0.55f, w * 0.72f);
        cup.roundedRect(w * 0.3f, w * 0.72f, w * 0.7f, w * 0.82f, w * 0.03f);
        c.fill(cup, gold);
    } else if (name == "diamond") {
        // A cut gem: a flat crown over a pointed pavilion, the crown lighter.
        Path crown;
        // The crown's lower edge and the pavilion's upper edge share both corners at 0.4 w. Moving
        // one without the other opens a seam.
        crown.polygon({{w * 0.3f, w * 0.22f}, {w * 0.7f, w * 0.22f}, {w * 0.86f, w * 0.4f}, {w * 0.14f, w * 0.4f}});
        c.fill(crown, Paint::linear({0, w * 0.22f}, hex("#d8f6ff"), {0, w * 0.4f}, hex("#6fd6f5")));
        Path pavilion;
        pavilion.polygon({{w * 0.14f, w * 0.4f}, {w * 0.86f, w * 0.4f}, {o.x, w * 0.84f}});
        c.fill(pavilion, Paint::linear({0, w * 0.4f}, hex("#4fc4ec"), {0, w * 0.84f}, hex("#1a7fb8")));
    } else if (name == "buck") {
        // A banknote with a round seal in its middle.
        Path note;
        note.roundedRect(w * 0.08f, w * 0.28f, w * 0.92f, w * 0.72f, w * 0.06f);
        c.fill(note, Paint::linear({0, w * 0.28f}, hex("#9ee27e"), {0, w * 0.72f}, hex("#3f9a2e")));
        Path seal;
        seal.ring(o, w * 0.1f, w * 0.15f);
        c.fill(seal, hex("#e8f8d8"));
    } else if (name == "tick") {
        // A white check mark on a green disc.
        Path disc;
        disc.circle(o, w * 0.44f);
        c.fill(disc, Paint::radial({w * 0.4f, w * 0.38f}, w * 0.5f, hex("#7ed67f"), hex("#2e8b34")));
        Path mark;
        mark.stroke({{w * 0.28f, w * 0.52f}, {w * 0.44f, w * 0.68f}, {w * 0.74f, w * 0.34f}}, w * 0.06f);
        c.fill(mark, hex("#ffffff"));
    } else if (name == "face") {
        // The avatar placeholder: a head and shoulders on a grey card.
        Path card;
        card.roundedRect(w * 0.04f, w * 0.04f, w * 0.96f, w * 0.96f, w * 0.1f);
        c.fill(card, Paint::linear({0, 0}, hex("#c9c6c2"), {0, w}, hex("#9a968f")));
        Path person;
        person.circle({o.x, w * 0.4f}, w * 0.17f);
        person.ellipse({o.x, w * 0.9f}, w * 0.32f, w * 0.26f);
        c.fill(person, hex("#f4f2ee"));
    } else {
        // The name's hash picks one of five metal colours and is also passed as the variant, so
        // different unknown names can look different. The modulus must equal the number of entries
        // in metals.
        int v = int(hashName(name) % 5);
        static const char* metals[] = {"#3a3e46", "#4a4a3a", "#2a2a30", "#5a4a3a", "#30403a"};
        rifle(c, w, Color::hex(metals[v]), hex("#7a4a26"), v);
    }
}

// State 1 is the locked look: grey disc and rim, darkened icon and a padlock. State 3 adds a tick
// on a green badge. Every other value gives the plain coloured version. Both marks use the lower
// right corner, which works because the states exclude each other.
void reward(Canvas& c, const std::string& name, int state) {
    float w = float(c.width());
    Vec2 o{w / 2, w / 2};
    Path disc;
    disc.circle(o, w * 0.46f);
    Color rim = state == 1 ? hex("#6a6a70") : hex("#e8b830");
    c.fill(disc, Paint::radial(o + Vec2{-w * 0.1f, -w * 0.1f}, w * 0.6f, state == 1 ? hex("#4a4a52") : hex("#3a6ab8"),
                               state == 1 ? hex("#22222a") : hex("#1a2a58")));
    Path ring;
    ring.ring(o, w * 0.42f, w * 0.47f);
    c.fill(ring, rim);
    // The icon gets a canvas of its own, so the tint and the outline below act on its shape and
    // leave the disc and the rim alone.
    Canvas pic(c.width(), c.height());
    icon(pic, name);
    if (state == 1) {
        pic.tint({0.45f, 0.45f, 0.48f, 1});
    }
    pic.outline(w / 70, hex("#101018"));
    c.draw(pic, 0, 0);
    if (state == 3) {
        Path check;
        // The tick is built before the badge but filled after it; swapping the two fills would
        // hide it.
        check.stroke({{w * 0.62f, w * 0.74f}, {w * 0.7f, w * 0.82f}, {w * 0.86f, w * 0.62f}}, w * 0.035f);
        Path badge;
        badge.circle({w * 0.74f, w * 0.74f}, w * 0.15f);
        c.fill(badge, hex("#2aa84a"));
        c.fill(check, hex("#ffffff"));
    }
    if (state == 1) {
        Path lock;
        lock.roundedRect(w * 0.64f, w * 0.66f, w * 0.86f, w * 0.86f, w * 0.03f);
        lock.arcBand({w * 0.75f, w * 0.66f}, w * 0.05f, w * 0.08f, kPi, 2 * kPi);
        c.fill(lock, hex("#c8c8d0"));
    }
}

// A round button of the game screen: a magnifier (zoom) or goggles (night vision), lit when on.
void hudButton(Canvas& c, const std::string& name, bool on) {
    float w = float(c.width());
    Vec2 o{w / 2, w / 2};
    Path disc;
    disc.circle(o, w * 0.46f);
    c.fill(disc, Paint::radial(o, w * 0.46f, on ? hex("#3a8a4a").withAlpha(0.85f) : hex("#3a3e46").withAlpha(0.75f),
                               on ? hex("#1a4a2a").withAlpha(0.85f) : hex("#1a1c22").withAlpha(0.75f)));
    Path ring;
    ring.ring(o, w * 0.42f, w * 0.47f);
    c.fill(ring, on ? hex("#8aff9a") : hex("#b0b4bc"));
    Color ink = on ? hex("#eaffea") : hex("#d8dae0");
    if (name == "zoom") {
        Path lens;
        lens.ring({w * 0.44f, w * 0.44f}, w * 0.14f, w * 0.19f);
        lens.capsule({w * 0.57f, w * 0.57f}, {w * 0.72f, w * 0.72f}, w * 0.05f);
        c.fill(lens, ink);
        Path sign;
        sign.rect(w * 0.37f, w * 0.425f, w * 0.51f, w * 0.455f);
        // The bar alone is a minus. The upright turns it into a plus while zoom is off, so the
        // sign shows what a press would do next.
        if (!on) sign.rect(w * 0.425f, w * 0.37f, w * 0.455f, w * 0.51f);
        c.fill(sign, ink);
    } else {
        Path goggles;
        goggles.circle({w * 0.35f, w * 0.5f}, w * 0.13f);
        goggles.circle({w * 0.65f, w * 0.5f}, w * 0.13f);
        goggles.rect(w * 0.35f, w * 0.46f, w * 0.65f, w * 0.54f);
        c.fill(goggles, ink);
        // The glasses are smaller circles on the same centres, filled after the frame, which
        // leaves a 0.05 w rim around each.
        Path glass;
        glass.circle({w * 0.35f, w * 0.5f}, w * 0.08f);
        glass.circle({w * 0.65f, w * 0.5f}, w * 0.08f);
        c.fill(glass, on ? hex("#40ff60") : hex("#30343a"));
    }
}

// Built in four layers: shadow, body, shine and label. The shadow reaches 0.98 h while the body
// ends at 0.9 h, so it shows mainly along the bottom edge.
void button(Canvas& c, const std::string& label, const char* top = "#f0b84a", const char* bottom = "#b06a18") {
    float w = float(c.width()), h = float(c.height());
    Path shadow;
    shadow.roundedRect(w * 0.03f, h * 0.1f, w * 0.97f, h * 0.98f, h * 0.3f);
    c.fill(shadow, hex("#000000").withAlpha(0.4f));
    Path body;
    body.roundedRect(w * 0.02f, h * 0.04f, w * 0.98f, h * 0.9f, h * 0.3f);
    c.fill(body, Paint::linear({0, h * 0.04f}, hex(top), {0, h * 0.9f}, hex(bottom)));
    Path shine;
    shine.roundedRect(w * 0.06f, h * 0.08f, w * 0.94f, h * 0.42f, h * 0.2f);
    c.fill(shine, hex("#ffffff").withAlpha(0.25f));
    // 0.47 h is the middle of the body, which spans 0.04 h to 0.9 h, not the middle of the canvas.
    // A long label is shrunk to 85 percent of the width.
    Text::drawCentred(c, label, w / 2, h * 0.47f, h * 0.42f, hex("#ffffff"), w * 0.85f, Text::Face::SansBold, h * 0.04f,
                      hex("#5a3000"));
}

// The title picture: a dusk city seen from a rooftop, a scope's ring over one
// lit window, and the game's name. Wider pictures show more of the same city.
void titlePicture(Canvas& c) {
    const float w = float(c.width()), h = float(c.height());
    // A 480 x 320 canvas gives u = 1, and 568 x 320 does too because the height is the tighter
    // side. The extra width is then filled with more buildings, not larger ones.
    const float u = std::min(h / 320, w / 480);  // laid out in points of the smallest phone screen
    Path sky;
    sky.rect(0, 0, w, h);
    c.fill(sky, Paint::linear({0, 0}, hex("#0b1a33"), {0, h * 0.75f}, hex("#c8643c")));
    Path sun;
    sun.circle({w * 0.86f, h * 0.5f}, 40 * u);
    c.fill(sun, Paint::radial({w * 0.86f, h * 0.5f}, 40 * u, hex("#ffd58a"), hex("#f08a4a")));
    // Two rows of buildings, the far one paler; the same seed gives the same skyline.
    for (int row = 0; row < 2; ++row) {
        // Each row has its own generator, so the windows drawn for the near row don't disturb the
        // far one. Row 0 is the far row, and it is painted first so the near row can cover its
        // feet.
        Dice dice(row ? 97u : 41u);
        const float base = h * (row ? 1.0f : 0.86f);
        const Color body = row ? hex("#121722") : hex("#2b2f45");
        for (float x = -10 * u; x < w;) {
            // The order of the draws fixes the skyline: width, height, windows, then the gap.
            // Adding, removing or reordering a draw changes every building after it in that row.
            const float bw = dice.uniform(26, 58) * u, bh = dice.uniform(row ? 70 : 90, row ? 150 : 190) * u;
            Path b;
            b.rect(x, base - bh, x + bw, base);
            c.fill(b, body);
            if (row == 1) {
                for (float wy = base - bh + 10 * u; wy < base - 12 * u; wy += 16 * u)
                    for (float wx = x + 6 * u; wx < x + bw - 8 * u; wx += 12 * u) {
                        // A draw above 0.28 leaves the window dark. Each window uses one draw
                        // whether lit or not.
                        if (dice.uniform() > 0.28f) continue;
                        Path lit;
                        lit.rect(wx, wy, wx + 5 * u, wy + 7 * u);
                        c.fill(lit, hex("#ffd980").withAlpha(0.85f));
                    }
            }
            x += bw + dice.uniform(2, 10) * u;
        }
    }
    // The scope over the city.
    const Vec2 o{w * 0.13f, h * 0.5f};
    Path ring;
    ring.ring(o, 44 * u, 50 * u);
    c.fill(ring, hex("#101010").withAlpha(0.85f));
    Path cross;
    // The hairlines reach 40 units from the centre and the ring starts at 44, so a small gap stays
    // between them.
    cross.rect(o.x - 40 * u, o.y - 1.2f * u, o.x + 40 * u, o.y + 1.2f * u);
    cross.rect(o.x - 1.2f * u, o.y - 40 * u, o.x + 1.2f * u, o.y + 40 * u);
    c.fill(cross, hex("#101010").withAlpha(0.85f));
    Text::drawCentred(c, "QUIET MERIDIAN", w / 2, h * 0.19f, 46 * u, hex("#f4ead0"), w * 0.9f, Text::Face::SerifBold, 3 * u,
                      hex("#1a0f08"));
    Text::drawCentred(c, "a sniper's city at dusk", w / 2, h * 0.19f + 42 * u, 15 * u, hex("#f4ead0"), w * 0.8f, Text::Face::Sans);
}

// A quiet backdrop behind the options, the credits and the map: a dark panel
// with a faint grid and a scope ring at one side.
void backdrop(Canvas& c, const std::string& mood) {
    const float w = float(c.width()), h = float(c.height());
    // The scale follows the height alone. At 320 high the grid step is 32 pixels, and a width of
    // 568 gets 18 upright lines; a wider canvas gets more lines at the same spacing.
    const float u = h / 320;
    const bool map = mood == "map";
    Path back;
    back.rect(0, 0, w, h);
    // "map" and "credits" have their own top colours; any other mood falls back to the options
    // look.
    c.fill(back, Paint::linear({0, 0}, hex(map ? "#2f4a34" : mood == "credits" ? "#141c2a" : "#1a2a36"), {0, h},
                               hex(map ? "#15261a" : "#0a0f16")));
    Path grid;
    for (float x = 0; x < w; x += 32 * u) grid.rect(x, 0, x + 1 * u, h);
    for (float y = 0; y < h; y += 32 * u) grid.rect(0, y, w, y + 1 * u);
    c.fill(grid, hex("#ffffff").withAlpha(map ? 0.06f : 0.04f));
    if (map) {
        // Roads and a river, as a map would have them.
        Path river;
        // The river is filled before the roads, so the roads pass over it.
        river.stroke({{0, h * 0.7f}, {w * 0.3f, h * 0.6f}, {w * 0.6f, h * 0.75f}, {w, h * 0.62f}}, 10 * u);
        c.fill(river, hex("#3a6a8a").withAlpha(0.8f));
        Path roads;
        roads.stroke({{w * 0.15f, 0}, {w * 0.25f, h}}, 2 * u);
        roads.stroke({{0, h * 0.3f}, {w, h * 0.35f}}, 2 * u);
        roads.stroke({{w * 0.8f, 0}, {w * 0.7f, h}}, 2 * u);
        c.fill(roads, hex("#d8c890").withAlpha(0.35f));
    }
    // The ring stands on the right for the credits and on the left otherwise. Its outer radius is
    // 96 units, so at 568 x 320 the left one, centred at x = 68, is partly cut by the edge.
    const Vec2 o{mood == "credits" ? w * 0.88f : w * 0.12f, h * 0.5f};
    Path ring;
    ring.ring(o, 90 * u, 96 * u);
    c.fill(ring, hex("#ffffff").withAlpha(0.07f));
}

// An on/off switch of the options.
void switchButton(Canvas& c, bool on) {
    const float w = float(c.width()), h = float(c.height());
    Path track;
    track.roundedRect(w * 0.02f, h * 0.06f, w * 0.98f, h * 0.94f, h * 0.44f);
    c.fill(track, on ? Paint::linear({0, 0}, hex("#4cc46a"), {0, h}, hex("#23803c"))
                     : Paint::linear({0, 0}, hex("#6a6e78"), {0, h}, hex("#3a3e46")));
    Path knob;
    // The knob's centre is half a height from the end it rests on: on an 80 x 36 switch, x = 62
    // when on and x = 18 when off.
    knob.circle({on ? w - h / 2 : h / 2, h / 2}, h * 0.38f);
    c.fill(knob, Paint::radial({on ? w - h / 2 : h / 2, h * 0.4f}, h * 0.4f, hex("#ffffff"), hex("#c8ccd4")));
    // The label takes the side the knob leaves free: at 80 x 36 it is centred at x = 25.6 for ON
    // and 54.4 for OFF.
    Text::drawCentred(c, on ? "ON" : "OFF", on ? (w - h) / 2 + h * 0.1f : w / 2 + h * 0.4f, h / 2, h * 0.42f,
                      hex("#ffffff"), w * 0.5f);
}

// The game's own poster for the house ads: a dusk skyline seen through a
// scope, the title and a line that invites the player to the store page.
void poster(Canvas& c, const std::string& title, const std::string& line) {
    const float w = float(c.width()), h = float(c.height());
    Path sky;
    sky.rect(0, 0, w, h);
    c.fill(sky, Paint::linear({0, 0}, hex("#1a2448"), {0, h}, hex("#e0784a")));
    Path sun;
    sun.circle({w * 0.7f, h * 0.62f}, h * 0.16f);
    c.fill(sun, Paint::radial({w * 0.7f, h * 0.62f}, h * 0.16f, hex("#ffe0a0"), hex("#f0a050")));
    Path skyline;
    // Each value is a roof's distance from the top as a fraction of the height, so a smaller
    // number is a taller building. The count comes from the array, so adding a roof narrows all
    // the bars and still fills the width.
    const float roofs[] = {0.55f, 0.42f, 0.6f, 0.35f, 0.5f, 0.64f, 0.4f, 0.58f, 0.47f, 0.62f, 0.38f, 0.54f};
    const int count = int(sizeof(roofs) / sizeof(roofs[0]));
    // Each bar is one pixel wider than its share and overlaps its neighbour, which keeps rounding
    // from leaving thin lines of sky between buildings.
    for (int i = 0; i < count; ++i)
        skyline.rect(w * float(i) / float(count), h * roofs[i], w * float(i + 1) / float(count) + 1, h);
    c.fill(skyline, hex("#141420"));
    const Vec2 aim{w * 0.7f, h * 0.56f};
    Path reticle;
    // The ring and the arms are measured in h on both axes, so the ring stays round at any aspect
    // ratio. The arms start 0.04 h from the centre, leaving the aim point open, and run to 0.28 h,
    // past the ring.
    reticle.ring(aim, h * 0.2f, h * 0.215f);
    reticle.rect(aim.x - h * 0.28f, aim.y - h * 0.004f, aim.x - h * 0.04f, aim.y + h * 0.004f);
    reticle.rect(aim.x + h * 0.04f, aim.y - h * 0.004f, aim.x + h * 0.28f, aim.y + h * 0.004f);
    reticle.rect(aim.x - h * 0.004f, aim.y - h * 0.28f, aim.x + h * 0.004f, aim.y - h * 0.04f);
    reticle.rect(aim.x - h * 0.004f, aim.y + h * 0.04f, aim.x + h * 0.004f, aim.y + h * 0.28f);
    c.fill(reticle, hex("#101010"));
    // Centred at 0.32 w and at most 0.58 w wide, the text stays between 0.03 w and 0.61 w unless
    // it reaches the minimum text height.
    Text::drawCentred(c, title, w * 0.32f, h * 0.3f, h * 0.12f, hex("#ffffff"), w * 0.58f, Text::Face::SerifBold,
                      h * 0.01f, hex("#202030"));
    Text::drawCentred(c, line, w * 0.32f, h * 0.44f, h * 0.06f, hex("#ffe6b0"), w * 0.58f, Text::Face::SansBold,
                      h * 0.006f, hex("#202030"));
}

// The prize wheel: six wide prize sectors in two alternating colours, six
// narrow losing sectors between them (13 degrees, dark red), rim and hub.
void prizeWheel(Canvas& c) {
    const float w = float(c.width()), r = w * 0.5f;
    const Vec2 o{r, r};
    Path rim;
    rim.circle(o, r * 0.99f);
    c.fill(rim, Paint::radial(o, r, hex("#f6d27a"), hex("#8a5a10")));
    // Converts degrees clockwise from the top into canvas radians: 0 becomes -pi / 2, which is up,
    // and 90 becomes 0, which is to the right.
    auto at = [](float degrees) { return -kPi / 2 + degrees * kPi / 180; };
    for (int k = 0; k < 6; ++k) {
        // A prize sector spans 47 degrees and a losing one 13, together the step of 60. For k = 0
        // the prize runs from -23.5 to 23.5 and the loss to 36.5, exactly where the next prize
        // begins at 60 - 23.5. A change to one width needs the other to follow.
        const float centre = 60.0f * float(k);
        Path prize;
        prize.arcBand(o, r * 0.16f, r * 0.92f, at(centre - 23.5f), at(centre + 23.5f));
        c.fill(prize, Paint::radial(o, r, hex(k % 2 ? "#3d7fc4" : "#f0f0f0"), hex(k % 2 ? "#1f4f8a" : "#b8c2cc")));
        Path lose;
        lose.arcBand(o, r * 0.16f, r * 0.92f, at(centre + 23.5f), at(centre + 36.5f));
        c.fill(lose, hex("#7a1010"));
    }
    Path hub;
    // The hub has the sectors' inner radius, 0.16 r, so it closes the hole they leave.
    hub.circle(o, r * 0.16f);
    c.fill(hub, Paint::radial(o, r * 0.16f, hex("#fff0b0"), hex("#b07818")));
}

// A prize on its sector, upright at the top of a wheel-sized square; lit when won.
void wheelPrize(Canvas& c, const std::string& label, const std::string& colour, bool lit) {
    const float w = float(c.width()), r = w * 0.5f;
    const Vec2 o{r, r};
    if (lit) {
        Path glow;
        // 0.41 radians is about 23.5 degrees, half a prize sector of prizeWheel, and the outer
        // radius matches as well. At equal sizes the glow therefore covers the sector at the top
        // of that wheel.
        glow.arcBand(o, r * 0.3f, r * 0.92f, -kPi / 2 - 0.41f, -kPi / 2 + 0.41f);
        c.fill(glow, hex("#ffe040").withAlpha(0.85f));
    }
    Path badge;
    badge.circle({o.x, o.y - r * 0.72f}, r * 0.1f);
    c.fill(badge, hex(colour.c_str()));
    Text::drawCentred(c, label, o.x, o.y - r * 0.5f, r * 0.1f, hex(lit ? "#5a1000" : "#20242c"), r * 0.5f,
                      Text::Face::SansBold);
}

// The bonus round's discount wheel: four prize sectors (50, 40, 50, 40 % off)
// between plain ones; lit names the sector drawn bright ("50a", "40a", "50b", "40b").
void discountWheel(Canvas& c, const std::string& lit) {
    const float w = float(c.width()), r = w * 0.5f;
    const Vec2 o{r, r};
    Path rim;
    rim.circle(o, r * 0.99f);
    c.fill(rim, Paint::radial(o, r, hex("#f6d27a"), hex("#8a5a10")));
    // A stop at fraction p of a turn shows the part drawn p of a turn anticlockwise from the top.
    auto at = [](float p) { return -kPi / 2 - p * 2 * kPi; };
    Path plain;
    // The whole ring is painted plain first and the prize sectors go over it, so the gaps between
    // them need no shapes of their own.
    plain.arcBand(o, r * 0.16f, r * 0.92f, 0, 2 * kPi);
    c.fill(plain, hex("#34404c"));
    // The positions are fractions of a turn, each sector a tenth, or 36 degrees. The name tells
    // apart two sectors with the same label.
    struct Sector {
        float from, to;
        const char *label, *name;
    } sectors[] = {{0.05f, 0.15f, "50%", "50a"}, {0.25f, 0.35f, "40%", "40a"}, {0.55f, 0.65f, "50%", "50b"},
                   {0.75f, 0.85f, "40%", "40b"}};
    for (const Sector& s : sectors) {
        const bool on = lit == s.name;
        Path band;
        // at() falls as p grows, so the ends are swapped to pass the smaller angle first. For the
        // first sector that is -144 to -108 degrees.
        band.arcBand(o, r * 0.16f, r * 0.92f, at(s.to), at(s.from));
        // The label's first character chooses the unlit colour: '5' is red, anything else blue. A
        // lit value that matches no name leaves all four in these colours.
        c.fill(band, hex(on ? "#ffe040" : (s.label[0] == '5' ? "#c0392b" : "#2e7bc4")));
        const float mid = at((s.from + s.to) / 2);
        // The label is placed at 0.6 r along the sector's middle angle but is not turned with it,
        // so it reads upright.
        Text::drawCentred(c, s.label, o.x + std::cos(mid) * r * 0.6f, o.y + std::sin(mid) * r * 0.6f, r * 0.16f,
                          hex(on ? "#5a1000" : "#ffffff"), r * 0.5f, Text::Face::SansBold);
    }
    Path hub;
    hub.circle(o, r * 0.16f);
    c.fill(hub, Paint::radial(o, r * 0.16f, hex("#fff0b0"), hex("#b07818")));
}

}  // namespace

// Each branch fills in defaults for absent keys and returns what Output::image reports, passing
// the error pointer on. The entry must be a JSON object: nlohmann's value() throws if it isn't, or
// if a key holds the wrong type, so such input doesn't arrive as a false result.
bool UiArt::make(const Output& out, const std::string& name, const nlohmann::json& entry, std::string* error) {
    std::string kind = entry.value("kind", std::string());
    if (kind == "reward") {
        Canvas c(entry.value("size", 160), entry.value("size", 160));
        // Without a "state" key the reward comes out locked, since the default is 1.
        reward(c, entry.value("icon", std::string("star")), entry.value("state", 1));
        return out.image(name, c, error);
    }
    if (kind == "wheel") {
        Canvas c(entry.value("size", 236), entry.value("size", 236));
        prizeWheel(c);
        return out.image(name, c, error);
    }
    if (kind == "discountwheel") {
        Canvas c(entry.value("size", 236), entry.value("size", 236));
        discountWheel(c, entry.value("lit", std::string()));
        return out.image(name, c, error);
    }
    if (kind == "wheelprize") {
        Canvas c(entry.value("size", 236), entry.value("size", 236));
        wheelPrize(c, entry.value("label", std::string()), entry.value("colour", std::string("#f0b84a")),
                   entry.value("lit", false));
        return out.image(name, c, error);
    }
    if (kind == "button") {
        Canvas c(entry.value("width", 200), entry.value("height", 64));
        // The colours are kept in named strings because button takes raw pointers, which must stay
        // valid through the call.
        const std::string top = entry.value("top", std::string("#f0b84a"));
        const std::string bottom = entry.value("bottom", std::string("#b06a18"));
        button(c, entry.value("label", std::string()), top.c_str(), bottom.c_str());
        return out.image(name, c, error);
    }
    if (kind == "bubble") {
        // One piece of a chat bubble: the stretchable middle, or the rounded left or right end.
        Canvas c(entry.value("width", 24), entry.value("height", 30));
        const float w = float(c.width()), h = float(c.height());
        const std::string part = entry.value("part", std::string("middle"));
        const Paint paint = Paint::linear({0, 0}, hex(entry.value("top", std::string("#ffc070")).c_str()), {0, h},
                                          hex(entry.value("bottom", std::string("#f08a20")).c_str()));
        // Each end is a rounded shape twice the canvas width, placed so that its far half falls
        // outside; only the corners of the wanted side appear. All pieces use the same vertical
        // gradient, so pieces of equal height and colours join without a visible step.
        Path shape;
        if (part == "left")
            shape.roundedRect(0, 0, w * 2, h, w);
        else if (part == "right")
            shape.roundedRect(-w, 0, w, h, w);
        else
            shape.rect(0, 0, w, h);
        c.fill(shape, paint);
        return out.image(name, c, error);
    }
    if (kind == "firework") {
        // One frame of a burst that opens and fades over the frames of its cycle.
        Canvas c(entry.value("size", 96), entry.value("size", 96));
        const float w = float(c.width());
        const int frame = entry.value("frame", 1), frames = entry.value("frames", 18);
        // t is the share of the cycle done, with frames counted from 1. At frame 9 of 18 on a 96
        // pixel canvas, t = 0.5: the sparks are 21.6 pixels out, about 2.4 in radius and 0.6
        // opaque. At the last frame they are still 0.2 opaque.
        const float t = float(frame) / float(frames);
        const Vec2 o{w / 2, w / 2};
        for (int i = 0; i < 12; ++i) {
            // Twelve sparks stand 30 degrees apart and alternate between two colours.
            const float a = 2 * kPi * float(i) / 12;
            Path spark;
            spark.circle({o.x + std::cos(a) * w * 0.45f * t, o.y + std::sin(a) * w * 0.45f * t}, w * 0.035f * (1.2f - t));
            c.fill(spark, hex(i % 2 ? "#ffd040" : "#ff5a40").withAlpha(1.0f - t * 0.8f));
        }
        return out.image(name, c, error);
    }
    if (kind == "title") {
        Canvas c(entry.value("width", 480), entry.value("height", 320));
        titlePicture(c);
        return out.image(name, c, error);
    }
    if (kind == "backdrop") {
        Canvas c(entry.value("width", 568), entry.value("height", 320));
        backdrop(c, entry.value("mood", std::string("options")));
        return out.image(name, c, error);
    }
    if (kind == "switch") {
        Canvas c(entry.value("width", 80), entry.value("height", 36));
        switchButton(c, entry.value("on", false));
        return out.image(name, c, error);
    }
    if (kind == "poster") {
        Canvas c(entry.value("width", 568), entry.value("height", 320));
        poster(c, entry.value("title", std::string()), entry.value("line", std::string()));
        return out.image(name, c, error);
    }
    if (kind == "hud") {
        Canvas c(entry.value("size", 64), entry.value("size", 64));
        hudButton(c, entry.value("icon", std::string("zoom")), entry.value("on", false));
        return out.image(name, c, error);
    }
    if (kind == "weapon") {
        Canvas c(entry.value("width", 300), entry.value("height", 70));
        weaponPicture(c, entry.value("look", nlohmann::json::object()));
        // The outline is added once the gun is complete, so it follows the whole silhouette and
        // not each part. At the default height of 70 it is about 1.2 pixels wide.
        c.outline(float(c.height()) / 60, hex("#101018"));
        return out.image(name, c, error);
    }
    if (kind == "card") {
        Canvas c(entry.value("width", 460), entry.value("height", 130));
        // The temporary strings behind these pointers live until the end of the statement, which
        // is long enough because card uses them only during the call.
        card(c, entry.value("top", std::string("#2a3440")).c_str(), entry.value("bottom", std::string("#161c24")).c_str());
        return out.image(name, c, error);
    }
    if (kind == "icon") {
        Canvas c(entry.value("size", 128), entry.value("size", 128));
        icon(c, entry.value("icon", std::string("star")));
        // Dimming comes before the outline, so the outline keeps its own dark colour in both
        // states.
        if (entry.value("dim", false)) c.tint({0.45f, 0.45f, 0.48f, 1});  // an unlit state
        c.outline(float(c.width()) / 70, hex("#101018"));
        return out.image(name, c, error);
    }
    if (kind == "portrait") {
        // A briefing's picture of a person: the figure of a manifest style in a pose, on a plain card.
        Canvas c(entry.value("size", 256), entry.value("size", 256));
        const float w = float(c.width()), h = float(c.height());
        Path card;
        card.roundedRect(w * 0.02f, h * 0.02f, w * 0.98f, h * 0.98f, w * 0.06f);
        c.fill(card, Paint::linear({0, 0}, hex(entry.value("top", std::string("#e8dcc8")).c_str()), {0, h},
                                   hex(entry.value("bottom", std::string("#a89878")).c_str())));
        // The figure is drawn on a separate canvas of the same size and then laid over the card at
        // the origin, so its drawing code never works on the background.
        Canvas figure(c.width(), c.height());
        const Style style = SheetArt::style(out.manifest(), entry.value("style", std::string("plain")));
        // A default FrameInput stands in for animation data, since a portrait is a single still.
        Pose pose = Poses::make(entry.value("pose", std::string("stand")), FrameInput{});
        Figure::draw(figure, style, pose);
        c.draw(figure, 0, 0);
        return out.image(name, c, error);
    }
    // Reached when "kind" is absent or unknown. No image is handed to the output, and the caller
    // may pass a null error if it needs only the result.
    if (error) *error = "no drawing for image kind \"" + kind + "\"";
    return false;
}

}  // namespace qm::assetgen
