/*
 * Draws mission backgrounds, their front layers, masks and light overlays, and some atlases of
 * frames. SceneArt::make chooses by the entry's part: atlas parts paint each frame into its table
 * region, while other parts go through a SceneCanvas to the recipe named after the scene, or to a
 * generic street. Scene coordinates run from -H to H with y upwards. Dark variants run the drawing
 * twice, once whole and, after dimming, once for the lights alone, so a recipe must repeat itself
 * exactly; seeded Dice see to that. A part that leaves the canvas empty falls through to
 * scenePicture.
 */
#include "SceneArt.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>

#include "EffectArt.h"
#include "Figure.h"
#include "SceneCanvas.h"

namespace qm::assetgen {
namespace {

constexpr float H = 1.775f;  // half the background's side

Color hex(const char* s) { return Color::hex(s); }

struct Look {
    bool night = false;
    Color skyTop, skyLow;
};

// Takes the sky colours from the canvas's night flag. make sets that flag for the night, green and
// dark variants alike, so the three share these colours and differ only by what make does to the
// canvas afterwards.
Look lookFor(const SceneCanvas& s) {
    Look l;
    l.night = s.night();
    l.skyTop = l.night ? hex("#070b1e") : hex("#5d9ad8");
    l.skyLow = l.night ? hex("#1c2448") : hex("#cfe4f2");
    return l;
}

// Draws only in the back pass at night, while sun and clouds take the daytime case. A recipe can
// therefore call them together without testing the time of day. The LightScope marks the moon as a
// light, so that make's lights-only pass can paint it again over the dimmed picture.
void moon(SceneCanvas& s, Vec2 c, float r) {
    if (!s.back() || !s.night()) return;
    SceneCanvas::LightScope light(s);
    s.glow(c, r * 4, hex("#c8d4ff"), 0.5f);
    // The gradient is centred 0.3 r up and to the left of the disc, which gives the moon a lit
    // side. Paint works in pixels, so its point goes through at and its radius through px, while
    // the circle itself stays in scene units.
    s.circle(c, r, Paint::radial(s.at(c + Vec2{-r * 0.3f, r * 0.3f}), s.px(r * 1.2f), hex("#fffbe8"), hex("#d8d4c0")));
}

void sun(SceneCanvas& s, Vec2 c, float r) {
    if (!s.back() || s.night()) return;
    // The halo goes down first and fades to nothing at three radii; the solid disc then covers its
    // middle.
    s.circle(c, r * 3, Paint::radial(s.at(c), s.px(r * 3), hex("#fff6d0").withAlpha(0.6f), hex("#fff6d0").withAlpha(0)));
    s.circle(c, r, hex("#fff4c8"));
}

void clouds(SceneCanvas& s, float y, int n, uint32_t seed) {
    if (!s.back() || s.night()) return;
    // The clouds come from a Dice of their own, so the same seed gives the same sky on each run.
    // The order of the draws matters: one more uniform call in this loop would move all the clouds
    // after it.
    Dice d(seed);
    for (int i = 0; i < n; ++i) {
        Vec2 c{d.uniform(-H, H), y + d.uniform(-0.2f, 0.3f)};
        float w = d.uniform(0.2f, 0.45f);
        // Five overlapping puffs make a cloud, spaced 0.22 w apart and centred on c: for w = 0.4
        // they lie from -0.176 to 0.176. The sine lifts or lowers each a little, so that they do
        // not stand in a straight line.
        for (int k = 0; k < 5; ++k)
            s.circle(c + Vec2{(float(k) - 2) * w * 0.22f, std::sin(float(k)) * 0.02f}, w * d.uniform(0.18f, 0.3f),
                     hex("#ffffff").withAlpha(0.85f));
    }
}

// ---- Chapter one -----------------------------------------------------------

void hotel(SceneCanvas& s, const std::string& part) {
    Look l = lookFor(s);
    s.sky(l.skyTop, l.skyLow);
    s.stars(0.6f, 80);
    moon(s, {1.2f, 1.35f}, 0.1f);
    clouds(s, 1.3f, 4, 5);
    s.skyline(0.6f, 0.9f, l.night ? hex("#1a1f33") : hex("#9fb3c8"), 12, 9);
    // The hotel: a grand façade, stone columns, the entrance in the middle.
    s.building(-1.6f, 1.6f, -0.84f, 1.25f, hex("#d9c8a6"), hex("#6f8fa8"), 10, 5, 31);
    if (s.back()) {
        s.rect(-1.62f, 1.25f, 1.62f, 1.45f, hex("#b8a27e"));
        s.text("GRAND HOTEL", {0, 1.35f}, 0.13f, hex("#e8c65a"), 2.2f);
        s.rect(-0.42f, -0.84f, 0.42f, 0.0f, hex("#8a7a5e"));
        for (float x : {-0.4f, -0.2f, 0.2f, 0.4f}) s.rect(x - 0.035f, -0.84f, x + 0.035f, 0.02f, hex("#efe6d2"));
        // The inner columns at -0.2 and 0.2 are 0.035 wide to each side, which leaves the space
        // from -0.165 to 0.165 between them. The door fills it almost exactly, so widening either
        // one makes them overlap.
        s.door(-0.16f, -0.84f, 0.16f, -0.46f, hex("#5a3a22"));
        s.rect(-0.15f, -0.8f, 0.15f, -0.5f, Paint::linear(s.at({0, -0.42f}), hex("#d8e8f0").withAlpha(0.5f), s.at({0, -0.8f}), hex("#8aa0b0").withAlpha(0.4f)));
        s.awning(-0.5f, 0.5f, -0.12f, 0.14f, hex("#7a1a22"), hex("#a8262e"));
        s.text("HOTEL", {0, -0.2f}, 0.08f, hex("#f2d06a"), 0.6f);
        // Potted plants and brass posts beside the door.
        for (float x : {-0.62f, 0.95f}) {
            s.rect(x - 0.06f, -0.84f, x + 0.06f, -0.72f, hex("#6a4a30"));
            // The seed comes from the bush's position, so the two bushes differ. The 300 keeps the
            // number positive, since turning a negative float into an unsigned integer is
            // undefined in C++.
            s.bush({x, -0.7f}, 0.14f, 0.12f, hex("#3f7a3a"), uint32_t(x * 100 + 300));
        }
        for (float x : {-0.3f, 0.3f}) {
            s.rect(x - 0.01f, -0.84f, x + 0.01f, -0.68f, hex("#c8a040"));
            s.circle({x, -0.67f}, 0.018f, hex("#e8c060"));
        }
        s.pavement(-0.84f, -1.12f, hex("#b8b4ac"));
        s.road(-1.12f, -H);
        s.rect(-0.7f, -0.86f, 0.7f, -0.84f, hex("#8a1a22"));  // the red carpet's edge
    }
    // The lamps come after the back test, so a front layer gets them too, at the same spots as in
    // the background.
    s.lamp({-1.25f, -0.9f}, 0.55f, l.night);
    s.lamp({1.35f, -0.9f}, 0.55f, l.night);
    (void)part;
}

// The whole house front belongs to the back pass; a front layer gets only the lamp. The wall, the
// door and the pavement share the line y = -0.76, so a change to one of them needs the same change
// in the others.
void meetingWindow(SceneCanvas& s, const std::string& part) {
    Look l = lookFor(s);
    if (s.back()) {
        s.sky(l.skyTop, l.skyLow);
        s.skyline(0.8f, 0.8f, hex("#a8b8c8"), 10, 4);
        // A brick house front with a shop window; the pair meets on the pavement before it.
        s.bricks(-H, -0.76f, H, 1.3f, hex("#a4543a"), hex("#d8c8b0"), 0.12f, 0.05f);
        s.rect(-H, 1.3f, H, 1.4f, hex("#6a3a2a"));
        for (float x : {-1.3f, -0.3f, 0.7f}) s.window(x, 0.35f, x + 0.45f, 0.95f, hex("#f0ead8"), hex("#5a7a98"), l.night);
        s.rect(-1.5f, -0.7f, 0.3f, -0.05f, hex("#2a2a30"));
        // The glass lies 0.04 inside the dark rectangle before it, and what stays visible around
        // it serves as the frame. The pale triangle that follows is a reflection in the upper left
        // corner.
        s.rect(-1.46f, -0.66f, 0.26f, -0.09f, Paint::linear(s.at({-1.4f, -0.1f}), hex("#a8c8dc"), s.at({0.2f, -0.66f}), hex("#506a80")));
        s.poly({{-1.46f, -0.09f}, {-1.1f, -0.09f}, {-1.46f, -0.5f}}, hex("#ffffff").withAlpha(0.2f));
        s.text("PIZZERIA", {-0.6f, 0.08f}, 0.1f, hex("#f4e4b0"), 1.6f);
        s.awning(-1.55f, 0.35f, 0.0f, 0.1f, hex("#2a6a3a"), hex("#e8e0d0"));
        // A wide double door where the wall takes no blood.
        s.door(0.58f, -0.76f, 1.01f, -0.38f, hex("#3a4a6a"));
        s.pavement(-0.76f, -1.05f, hex("#aaa69e"));
        s.road(-1.05f, -H);
    }
    s.lamp({1.3f, -0.82f}, 0.6f, l.night);
    (void)part;
}

void graffiti(SceneCanvas& s, const std::string& part) {
    Look l = lookFor(s);
    if (s.back()) {
        s.sky(l.skyTop, l.skyLow);
        clouds(s, 1.2f, 5, 8);
        s.skyline(0.4f, 1.0f, hex("#8a9aae"), 9, 12);
        // A concrete wall covered in tags along RichGuys Street; it ends at x 0.05, where a
        // hedge and railings open the street, so a walker shot past it paints no wall.
        constexpr float kWallEnd = 0.05f;
        s.rect(-H, -0.76f, kWallEnd, 0.35f,
               Paint::linear(s.at({0, 0.35f}), hex("#a8a49c"), s.at({0, -0.76f}), hex("#7e7a72")));
        // Joints between the concrete slabs, one every half unit from the left edge. The loop
        // stops at kWallEnd, so the last one is at -0.275.
        for (float x = -H; x < kWallEnd; x += 0.5f) s.rect(x, -0.76f, x + 0.012f, 0.35f, hex("#6a665e"));
        s.rect(-H, 0.33f, kWallEnd, 0.4f, hex("#8e8a82"));
        s.rect(kWallEnd - 0.05f, -0.76f, kWallEnd, 0.42f, hex("#6a665e"));
        s.rect(kWallEnd, -0.76f, H, -0.42f, hex("#3f6a34"));
        for (float x = kWallEnd + 0.1f; x < H; x += 0.12f) s.rect(x, -0.42f, x + 0.015f, -0.1f, hex("#2a2a2e"));
        s.rect(kWallEnd, -0.13f, H, -0.1f, hex("#2a2a2e"));
        Dice d(44);
        const char* tags[] = {"RICH", "KRZ", "LOUIE", "ZOOM", "HEY!", "BRM", "OK"};
        const char* colours[] = {"#e8402a", "#2a8ae8", "#f2c230", "#3ab84a", "#d83ab8", "#f07a20", "#40d0d0"};
        for (int i = 0; i < 5; ++i) {
            Vec2 c{-1.55f + 0.36f * float(i), d.uniform(-0.35f, 0.05f)};
            // The spray patch takes the colour three places after the tag's in a list of seven, so
            // a tag never has the colour of its own patch. The last patch is centred at x = -0.11
            // and reaches at most 0.04, just short of the wall's end at 0.05.
            s.circle(c, d.uniform(0.09f, 0.15f), Color::hex(colours[(i + 3) % 7]).withAlpha(0.55f));
            s.text(tags[i % 7], c, d.uniform(0.1f, 0.16f), Color::hex(colours[i % 7]), 0.5f);
        }
        s.pavement(-0.76f, -1.05f, hex("#b0aca4"));
        s.road(-1.05f, -H);
    }
    if (part == "layer") {
        // A bin and a hydrant at the front.
        s.rect(1.2f, -1.3f, 1.42f, -1.0f, hex("#3a5a3a"));
        s.rect(1.18f, -1.02f, 1.44f, -0.98f, hex("#2a4a2a"));
        s.rect(-1.4f, -1.25f, -1.3f, -1.05f, hex("#c8302a"));
        s.circle({-1.35f, -1.03f}, 0.05f, hex("#c8302a"));
    }
    s.lamp({0.9f, -0.82f}, 0.6f, l.night);
}

// Everything but the night lamp belongs to the back pass. By day another part therefore leaves the
// canvas empty here, and make turns to scenePicture for it.
void cafe(SceneCanvas& s, const std::string& part) {
    Look l = lookFor(s);
    if (s.back()) {
        s.sky(l.skyTop, l.skyLow);
        s.stars(0.8f, 60);
        moon(s, {-1.2f, 1.3f}, 0.09f);
        s.building(-H, -0.75f, -0.46f, 1.1f, hex("#c0a888"), hex("#5a7a90"), 3, 4, 61);
        s.building(0.85f, H, -0.46f, 1.3f, hex("#9aa6b0"), hex("#5a7a90"), 3, 4, 62);
        // Pop's Cafe: a warm shop front with big windows and a striped awning.
        s.rect(-0.75f, -0.46f, 0.85f, 0.75f, hex("#e8d8b8"));
        s.rect(-0.75f, 0.55f, 0.85f, 0.75f, hex("#7a2a1a"));
        s.text("POP'S CAFE", {0.05f, 0.65f}, 0.12f, hex("#f8e0a0"), 1.5f);
        s.window(-0.65f, -0.3f, -0.1f, 0.3f, hex("#5a3a2a"), hex("#7a98a8"), l.night);
        s.window(0.3f, -0.3f, 0.75f, 0.3f, hex("#5a3a2a"), hex("#7a98a8"), l.night);
        s.door(0.0f, -0.46f, 0.22f, -0.04f, hex("#6a3a22"));
        s.awning(-0.78f, 0.88f, 0.5f, 0.14f, hex("#c8302a"), hex("#f4ece0"));
        // The terrace: a floor of tiles with a table between the two talkers.
        s.rect(-H, -H, H, -0.46f, Paint::linear(s.at({0, -0.46f}), hex("#b89878"), s.at({0, -H}), hex("#7a5a40")));
        Path tiles = s.path();
        for (float x = -H; x < H; x += 0.18f) tiles.rect(x, -H, x + 0.008f, -0.46f);
        for (float y = -0.6f; y > -H; y -= 0.16f) tiles.rect(-H, y, H, y + 0.006f);
        // The joints of both directions are gathered in one path and filled once at half strength.
        // Filled line by line, they would show darker spots at the crossings.
        s.fill(tiles, hex("#6a4a30"), Blend::Over, 0.5f);
        s.rect(-1.6f, -0.46f, -0.9f, -0.3f, hex("#d8d0c0"));
        for (float x : {1.1f, -1.3f}) {
            s.rect(x - 0.01f, -0.62f, x + 0.01f, -0.42f, hex("#3a3a3a"));
            s.poly({{x - 0.12f, -0.42f}, {x + 0.12f, -0.42f}, {x + 0.1f, -0.4f}, {x - 0.1f, -0.4f}}, hex("#e8e0d0"));
            s.rect(x - 0.06f, -0.64f, x + 0.06f, -0.62f, hex("#3a3a3a"));
        }
        s.rect(0.02f, -0.58f, 0.08f, -0.4f, hex("#3a3a3a"));
        s.poly({{-0.08f, -0.4f}, {0.18f, -0.4f}, {0.16f, -0.38f}, {-0.06f, -0.38f}}, hex("#efe8d8"));
        s.circle({0.05f, -0.36f}, 0.02f, hex("#f0f0f0"));
    }
    if (s.night()) s.lamp({-0.85f, -0.5f}, 0.55f, true);
    (void)part;
}

// The part names decide what is drawn: "back" has only sky, trees and lawn, "bg" adds the plaza
// and the front greenery, "layer" has that greenery alone and "tree" a single tree. The hedge and
// side trees use the same places and seeds in "bg" and "layer", so the layer fits exactly over the
// background.
void park(SceneCanvas& s, const std::string& part) {
    Look l = lookFor(s);
    if (part == "bg" || part == "back") {
        s.sky(l.skyTop, l.skyLow);
        sun(s, {-1.2f, 1.3f}, 0.1f);
        clouds(s, 1.2f, 5, 3);
        s.skyline(0.05f, 0.9f, hex("#a8b8c8"), 14, 21);
        // Far trees, the lawn, then the plaza where the crowd dances.
        for (int i = 0; i < 12; ++i) s.tree({-1.7f + 0.31f * float(i), -0.3f}, 0.55f + 0.1f * float(i % 3), hex("#4f8a3a"), uint32_t(50 + i));
        // The lawn is painted after the far trees and starts at their feet, y = -0.3. The plaza
        // then covers a strip of it.
        s.vgrad(-H, -0.3f, H, -H, hex("#6aa84a"), hex("#3f7a2f"));
    }
    if (part == "bg") {
        s.poly({{-H, -0.4f}, {H, -0.4f}, {H, -0.88f}, {-H, -0.88f}}, Paint::linear(s.at({0, -0.4f}), hex("#cdbb96"), s.at({0, -0.88f}), hex("#b09a72")));
        Path stones = s.path();
        for (float x = -H; x < H; x += 0.14f) stones.rect(x, -0.88f, x + 0.006f, -0.4f);
        s.fill(stones, hex("#9a8662"), Blend::Over, 0.5f);
        s.bench({-1.2f, -0.42f}, 0.32f);
        s.bench({1.35f, -0.42f}, 0.32f);
        s.lamp({-0.9f, -0.4f}, 0.55f, l.night);
        s.lamp({1.0f, -0.4f}, 0.55f, l.night);
        // A fountain at the back of the plaza.
        s.poly({{-0.25f, -0.4f}, {0.25f, -0.4f}, {0.2f, -0.3f}, {-0.2f, -0.3f}}, hex("#a8a8a8"));
        s.rect(-0.03f, -0.3f, 0.03f, -0.1f, hex("#b8b8b8"));
        s.circle({0, -0.1f}, 0.05f, hex("#9ad0f0").withAlpha(0.8f));
    }
    if (part == "layer" || part == "bg") {
        // Hedges along the front and the trunks at the sides frame the dance.
        for (int i = 0; i < 9; ++i) s.bush({-1.7f + 0.42f * float(i), -1.45f}, 0.5f, 0.35f, hex("#3f7a35"), uint32_t(80 + i));
        s.tree({-1.6f, -1.4f}, 1.6f, hex("#3a7030"), 91);
        s.tree({1.62f, -1.4f}, 1.5f, hex("#3a7030"), 92);
    }
    if (part == "tree") s.tree({0, -1.5f}, 3.0f, hex("#3f7a35"), 93);
}

// ---- Other streets and places -------------------------------------------------

// A street of houses: most of the city missions differ only in its numbers.
struct StreetLook {
    // The height of the line where houses meet the pavement. Doors, sign, pavement, road and lamps
    // are all placed relative to it, so a street moves up or down by this one number.
    float ground = -0.8f;
    Color wallA = hex("#c8b090"), wallB = hex("#9aa8b4"), wallC = hex("#b07860");
    Color pavement = hex("#aca89f");
    // Null means that the street has no sign; otherwise the text is centred over the houses.
    const char* sign = nullptr;
    bool road = true;
    bool lamps = true;
    uint32_t seed = 1;
};

// Fills the width with houses of random size and then lays the sign and the ground over them. The
// one seed in the look feeds the clouds, the skyline, the houses and their windows through
// different offsets. The same look thus always gives the same street, and a new seed changes all
// of it.
void street(SceneCanvas& s, const StreetLook& k) {
    Look l = lookFor(s);
    if (s.back()) {
        s.sky(l.skyTop, l.skyLow);
        s.stars(0.7f, 70);
        moon(s, {1.1f, 1.4f}, 0.09f);
        clouds(s, 1.3f, 4, k.seed);
        s.skyline(0.5f, 1.0f, l.night ? hex("#151a2c") : hex("#a4b4c6"), 12, k.seed + 1);
        Dice d(k.seed + 2);
        // The row starts a little outside the left edge and goes on until it passes the right one,
        // so no gap is left at either side; the last house may be cut off.
        float x = -H - 0.05f;
        const Color walls[3] = {k.wallA, k.wallB, k.wallC};
        int i = 0;
        while (x < H) {
            float w = d.uniform(0.7f, 1.1f);
            float top = k.ground + d.uniform(1.4f, 2.3f);
            // Windows are about 0.28 apart across and 0.36 apart upwards: a house 0.9 wide and 1.9
            // high gets 3 columns and 5 rows. Houses are at least 0.7 by 1.4, which already gives
            // 2 and 3; the limits matter if the ranges above are made smaller.
            s.building(x, x + w, k.ground, top, walls[i % 3], hex("#5f7f98"), std::max(2, int(w / 0.28f)),
                       std::max(3, int((top - k.ground) / 0.36f)), k.seed * 7 + uint32_t(i));
            // The door stands in the middle fifth of the front, in a darker shade of the next wall
            // colour in the cycle, so that it stands out from its own wall.
            s.door(x + w * 0.4f, k.ground, x + w * 0.6f, k.ground + 0.32f, walls[(i + 1) % 3].scaled(0.6f));
            x += w + 0.02f;
            ++i;
        }
        if (k.sign) s.text(k.sign, {0, k.ground + 0.45f}, 0.12f, hex("#f4e0a0"), 2.0f);
        s.pavement(k.ground, k.ground - 0.3f, k.pavement);
        if (k.road) s.road(k.ground - 0.3f, -H);
    }
    if (k.lamps) {
        s.lamp({-1.1f, k.ground - 0.05f}, 0.6f, l.night);
        s.lamp({1.2f, k.ground - 0.05f}, 0.6f, l.night);
    }
}

// The façade, its steps and the road are background; the car and the post box exist only in
// "layer", to be laid in front. The lamp at the end is drawn for both.
void bank(SceneCanvas& s, const std::string& part) {
    Look l = lookFor(s);
    if (s.back()) {
        s.sky(l.skyTop, l.skyLow);
        s.stars(0.7f, 70);
        moon(s, {-1.3f, 1.4f}, 0.09f);
        s.skyline(0.9f, 0.7f, l.night ? hex("#151a2c") : hex("#a4b4c6"), 10, 71);
        // A columned bank front with steps.
        s.rect(-1.5f, -0.6f, 1.5f, 1.0f, hex("#e4dccb"));
        s.poly({{-1.6f, 1.0f}, {1.6f, 1.0f}, {0, 1.45f}}, hex("#d8cfbc"));
        s.poly({{-1.35f, 1.05f}, {1.35f, 1.05f}, {0, 1.36f}}, hex("#c8bea8"));
        s.text("BANK", {0, 1.15f}, 0.14f, hex("#6a5a3a"), 1.0f);
        // Six columns stand half a unit apart from -1.25 to 1.25. The middle pair leaves the space
        // from -0.18 to 0.18 between them, which is just the width of the door.
        for (int i = 0; i < 6; ++i) {
            float x = -1.25f + 0.5f * float(i);
            s.rect(x - 0.07f, -0.6f, x + 0.07f, 0.9f, Paint::linear(s.at({x - 0.07f, 0}), hex("#f4efe4"), s.at({x + 0.07f, 0}), hex("#c4bca8")));
            s.rect(x - 0.09f, 0.85f, x + 0.09f, 0.93f, hex("#d0c8b4"));
        }
        s.door(-0.18f, -0.6f, 0.18f, 0.0f, hex("#4a3a2a"));
        for (float x : {-0.75f, 0.75f}) s.window(x - 0.15f, -0.35f, x + 0.15f, 0.25f, hex("#8a8270"), hex("#5a6a7a"), l.night);
        // Each step lies 0.06 below the one before it and is 4 percent darker, from full colour
        // down to 0.88, so that the edges can be told apart.
        for (int i = 0; i < 4; ++i) s.rect(-1.7f + 0.05f * float(i), -0.6f - 0.06f * float(i), 1.7f - 0.05f * float(i), -0.54f - 0.06f * float(i), hex("#d0c8b8").scaled(1 - 0.04f * float(i)));
        s.pavement(-0.84f, -1.1f, hex("#aaa69e"));
        s.road(-1.1f, -H);
    }
    if (part == "layer") {
        // A parked car and a post box in front of the bank.
        s.car({-1.1f, -1.3f}, 0.8f, hex("#2a4a7a"));
        s.rect(1.2f, -1.3f, 1.36f, -1.0f, hex("#2a4ab0"));
    }
    s.lamp({1.5f, -0.9f}, 0.6f, l.night);
}

// "bg" is the whole view, "mask" the quay alone and "light" the water view with a warm glow but
// without the quay. The quay's numbers are shared by "bg" and "mask", so the mask covers just what
// the background shows there.
void harbour(SceneCanvas& s, const std::string& part) {
    Look l = lookFor(s);
    if (part == "bg" || part == "light") {
        s.sky(l.skyTop, l.skyLow);
        sun(s, {1.1f, 1.0f}, 0.1f);
        clouds(s, 1.2f, 5, 14);
        s.skyline(-0.15f, 0.9f, hex("#7a8aa0"), 18, 15);
        s.water(-0.15f, -H, hex("#1a4a6a"), hex("#5a8ab0"));
        // Piers and a ferry far off.
        s.rect(-H, -0.2f, -0.9f, -0.12f, hex("#5a4a3a"));
        for (float x = -1.7f; x < -0.9f; x += 0.12f) s.rect(x, -0.32f, x + 0.025f, -0.12f, hex("#4a3a2a"));
    }
    if (part == "mask" || part == "bg") {
        // The quay at the front: stone edge, bollards, a crate.
        s.rect(-H, -H, H, -1.25f, hex("#8a8478"));
        s.rect(-H, -1.27f, H, -1.22f, hex("#6a6458"));
        for (float x : {-1.2f, 0.1f, 1.3f}) {
            s.rect(x - 0.04f, -1.22f, x + 0.04f, -1.12f, hex("#2a2a2a"));
            s.circle({x, -1.12f}, 0.05f, hex("#2a2a2a"));
        }
        s.rect(0.6f, -1.25f, 0.9f, -1.0f, hex("#9a6a3a"));
    }
    if (part == "light") s.glow({0.5f, 0.2f}, 0.6f, hex("#ffe0a0"), 1);
}

// Sky, four ridges and a sandbag wall can be had together as "bg" or one at a time as layers.
// Something that moves between two layers then seems to pass behind one ridge and in front of the
// next.
void mountains(SceneCanvas& s, const std::string& part) {
    bool green = s.night();
    // A ridge: its crest of peaks and, in the background, the land below it down to the foot of the
    // picture; as a mask laid over the intruders only a band under the crest, so that the valley shows
    // through and an intruder is hidden only while he passes behind the ridge.
    const bool mask = part != "bg";
    // Each call starts a fresh Dice from its seed, so the crest in a layer matches the one in the
    // background point for point. An extra draw made in only one of the two cases would pull them
    // apart.
    auto range = [&](float base, float height, const Color& c, uint32_t seed, int peaks) {
        Dice d(seed);
        std::vector<Vec2> crest;
        for (int i = 0; i <= peaks; ++i) {
            float x = -H + 2 * H * float(i) / float(peaks);
            // Each step gives a peak and, 0.15 further right, a lower dip. With 7 peaks the steps
            // are about 0.51 apart, and the loop includes both ends, so the ridge runs from edge
            // to edge.
            crest.push_back({x - 0.1f, base + height * d.uniform(0.3f, 1.0f)});
            crest.push_back({x + 0.05f, base + height * d.uniform(0.1f, 0.5f)});
        }
        // The outline starts at the left, goes along the crest to the right and closes below. For
        // the background the lower corners lie outside the picture; for a mask they lie just under
        // the base line.
        std::vector<Vec2> pts{{-H - 0.1f, mask ? base - 0.05f : -H - 0.1f}, {-H - 0.1f, base}};
        pts.insert(pts.end(), crest.begin(), crest.end());
        pts.push_back({H + 0.1f, base});
        if (mask) {
            // Walks the crest backwards to close the band. Crest points lie at least a tenth of
            // the height above base, so min always picks base here and the underside is flat at
            // base - 0.05. For layer1, with base 0, the band ends at -0.05.
            for (auto it = crest.rbegin(); it != crest.rend(); ++it) pts.push_back({it->x, std::min(it->y, base) - 0.05f});
        } else {
            pts.push_back({H + 0.1f, -H - 0.1f});
        }
        s.poly(pts, Paint::linear(s.at({0, base + height}), c.scaled(1.15f), s.at({0, base - 0.4f}), c.scaled(0.75f)));
    };
    const Color skyTop = green ? hex("#0a0f22") : hex("#7fb0e0"), skyFoot = green ? hex("#2a3050") : hex("#f0e6d0");
    if (part == "bg") {
        s.vgrad(-H, H, H, -H, skyTop, skyFoot);
        sun(s, {0.8f, 1.2f}, 0.12f);
        s.stars(0.2f, 120);
    }
    if (part == "sky") {
        // Only the top of the sky, above every path: it frames the scene without hiding anyone.
        s.vgrad(-H, H, H, 1.66f, skyTop, skyTop.scaled(1.05f));
        s.stars(1.66f, 12);
    }
    // The ridges go from far to near, each lower than the last and painted over it. A layer must
    // keep the same base, height, seed and peaks as in "bg", which is why one call serves both.
    if (part == "bg" || part == "layer1") range(0.0f, 0.9f, hex("#8a94a8"), 1, 7);
    if (part == "bg" || part == "layer2") range(-0.3f, 0.7f, hex("#7a8a6a"), 2, 9);
    if (part == "bg" || part == "layer3") range(-0.6f, 0.5f, hex("#8a7a5a"), 3, 11);
    if (part == "bg" || part == "layer4") range(-0.9f, 0.35f, hex("#a08a62"), 4, 13);
    if (part == "wall" || part == "bg") {
        // A sandbag wall at the front, the sniper's cover.
        for (int row = 0; row < 3; ++row)
            for (int i = 0; i < 16; ++i) {
                // Odd rows are shifted by 0.11, about half a bag, so that the joints do not line
                // up. Sixteen bags reach beyond the right edge.
                float x = -H + 0.23f * float(i) + (row % 2) * 0.11f;
                float y = -1.55f + 0.1f * float(row);
                Path p = s.path();
                p.roundedRect(x, y, x + 0.22f, y + 0.11f, 0.04f);
                s.fill(p, hex("#b8a070").scaled(0.9f + 0.05f * float((i + row) % 3)));
            }
    }
    // Small far lights in the valley, inside a LightScope so that the lights-only pass keeps them
    // after the picture is dimmed.
    if (part == "lights") {
        SceneCanvas::LightScope light(s);
        Dice d(8);
        for (int i = 0; i < 14; ++i) s.glow({d.uniform(-1.6f, 1.6f), d.uniform(-0.8f, 0.2f)}, 0.05f, hex("#ffe080"), 1);
    }
}

// Serves the room itself and three sorts of light overlay. The overlays are chosen by how the part
// name begins, so numbered names such as "lightmask2" take the same branch as the plain one.
void hangar(SceneCanvas& s, const std::string& part) {
    Look l = lookFor(s);
    if (part == "bg" || part == "lightbg") {
        // Inside a hangar: ribbed walls, a small plane, crates, a gantry.
        s.vgrad(-H, H, H, -0.8f, hex("#6a7078"), hex("#8a9098"));
        for (float x = -H; x < H; x += 0.25f) s.rect(x, -0.8f, x + 0.03f, H, hex("#50565e"));
        s.poly({{-H, 1.2f}, {0, 1.7f}, {H, 1.2f}, {H, H}, {-H, H}}, hex("#3a3e44"));
        for (int i = -3; i <= 3; ++i) s.rect(float(i) * 0.5f - 0.2f, 0.9f, float(i) * 0.5f + 0.2f, 1.0f, l.night ? hex("#3a3a30") : hex("#f0f0d8"));
        s.rect(-H, -H, H, -0.8f, Paint::linear(s.at({0, -0.8f}), hex("#7a7a76"), s.at({0, -H}), hex("#4a4a48")));
        // The plane.
        Path plane = s.path();
        plane.ellipse({0.2f, -0.45f}, 0.75f, 0.14f);
        plane.polygon({{0.1f, -0.42f}, {-0.3f, -0.38f}, {-0.2f, 0.15f}, {0.05f, 0.15f}});
        plane.polygon({{-0.5f, -0.45f}, {-0.75f, -0.1f}, {-0.62f, -0.1f}, {-0.35f, -0.4f}});
        s.fill(plane, hex("#d8dce0"));
        s.rect(-0.1f, -0.75f, -0.06f, -0.55f, hex("#2a2a2a"));
        s.circle({-0.08f, -0.76f}, 0.05f, hex("#1a1a1a"));
        s.circle({0.7f, -0.5f}, 0.09f, hex("#a0a4a8"));
        for (float x : {-1.4f, -1.15f, 1.2f}) s.rect(x, -0.8f, x + 0.24f, -0.56f, hex("#9a6a3a"));
    }
    // Lit ceiling lamps belong to "bg" by night only. "lightbg" has the same room without these
    // glows.
    if (part == "bg" && l.night) {
        SceneCanvas::LightScope light(s);
        for (int i = -3; i <= 3; ++i) s.glow({float(i) * 0.5f, 0.85f}, 0.3f, hex("#fff0c0"), 0.5f);
    }
    if (part.rfind("lightmask", 0) == 0) {
        Path dark = s.path();
        dark.rect(-H, -H, H, H);
        s.fill(dark, hex("#000000").withAlpha(0.82f));
        for (float x : {-0.9f, 0.4f}) {
            Path hole = s.path();
            hole.circle({x, -0.4f}, 0.6f);
            // Erase takes darkness away by the paint's alpha: all of it at the centre and none at
            // the rim, so the pool of light fades softly into the dark. The sheet of darkness must
            // be filled first.
            s.canvas().fill(hole, Paint::radial(s.at({x, -0.4f}), s.px(0.6f), hex("#000000"), hex("#000000").withAlpha(0)), Blend::Erase);
        }
    }
    // Both overlays are beams that widen downwards. "lighteffect" fades out completely at its
    // foot, while the spots keep a little light there and add a round pool.
    if (part.rfind("lightspot", 0) == 0 || part == "lighteffect") {
        SceneCanvas::LightScope light(s);
        if (part == "lighteffect")
            s.poly({{-0.1f, 1.6f}, {0.1f, 1.6f}, {0.9f, -1.6f}, {-0.9f, -1.6f}},
                   Paint::linear(s.at({0, 1.6f}), hex("#fff4c8").withAlpha(0.55f), s.at({0, -1.6f}), hex("#fff4c8").withAlpha(0.0f)));
        else {
            // A beam hanging from the lamp at the top: it meets the ground two thirds of the
            // way down, where the band of light is a unit wide in the scene.
            s.poly({{-0.04f, 1.775f}, {0.04f, 1.775f}, {0.67f, -1.775f}, {-0.67f, -1.775f}},
                   Paint::linear(s.at({0, 1.775f}), hex("#fff8d8").withAlpha(0.6f), s.at({0, -1.775f}),
                                 hex("#fff8d8").withAlpha(0.15f)));
            // The pool lies at (1.775 + 0.606) / 3.55 = 0.67 of the way down. There the beam is
            // 0.04 + 0.63 * 0.67 = 0.46 wide to each side, close to the pool's radius of 0.45, so
            // the two fit together. Change the beam's width and this circle has to follow.
            s.circle({0, -0.606f}, 0.45f, Paint::radial(s.at({0, -0.606f}), s.px(0.45f), hex("#fff8d8").withAlpha(0.5f),
                                                       hex("#fff8d8").withAlpha(0)));
        }
    }
}

void interiorWindowScene(SceneCanvas& s, const std::string& part) { meetingWindow(s, part); }

// "bg" is the hall with its floor, and "mask" the floor alone, to be laid over whatever stands
// behind its edge.
void factory(SceneCanvas& s, const std::string& part) {
    if (part == "bg") {
        s.vgrad(-H, H, H, -H, hex("#8a7a6a"), hex("#5a4a3a"));
        for (float x = -H; x < H; x += 0.4f) s.rect(x, -H, x + 0.05f, H, hex("#6a5a4a"));
        for (float y = -1.2f; y < 1.5f; y += 0.9f) s.rect(-H, y, H, y + 0.05f, hex("#4a3e32"));
        // Pipes and the egg-painting machines.
        Path pipes = s.path();
        // The side pipes run down from the main one to y 0.7 and 0.3. The machines reach up to 0.7
        // and are painted afterwards, so they hide the lower end of the right pipe.
        pipes.capsule({-H, 1.3f}, {H, 1.3f}, 0.05f).capsule({-1.2f, 1.3f}, {-1.2f, 0.7f}, 0.04f).capsule({1.0f, 1.3f}, {1.0f, 0.3f}, 0.04f);
        s.fill(pipes, hex("#b8603a"));
        for (float x : {-1.2f, 1.0f}) {
            s.rect(x - 0.25f, 0.0f, x + 0.25f, 0.7f, hex("#3a6a8a"));
            s.circle({x, 0.45f}, 0.1f, hex("#f2d040"));
        }
    }
    if (part == "mask" || part == "bg") {
        s.rect(-H, -H, H, -1.3f, hex("#3a3028"));
        for (float x = -H; x < H; x += 0.3f) s.poly({{x, -1.3f}, {x + 0.15f, -1.3f}, {x + 0.05f, -1.4f}, {x - 0.1f, -1.4f}}, hex("#f2c030"));
    }
}

// Conveyor belt frames for the factory (a 3 x 3 grid of belt pictures, rolling).
void beltFrames(Canvas& c, const FrameTable& t) {
    // Each frame is drawn straight into its region of the texture. Path points are given in a unit
    // square, and the transform takes them to pixels. Heights are scaled by the canvas width too,
    // so the texture must be square.
    for (int i = 0; i < t.frames; ++i) {
        const Region& r = t.regions[size_t(i)];
        float w = float(c.width());
        Affine a = Affine::scale((r.u1 - r.u0) * w, (r.v1 - r.v0) * w).then(Affine::translate(r.u0 * w, r.v0 * w));
        Path body(a);
        body.roundedRect(0.02f, 0.4f, 0.98f, 0.6f, 0.1f);
        c.fill(body, hex("#2a2a2e"));
        Path rollers(a), marks(a);
        for (int k = 0; k < 8; ++k) rollers.circle({0.08f + 0.12f * float(k), 0.5f}, 0.07f);
        for (int k = 0; k < 10; ++k) {
            // Over all frames the marks move by 0.1, exactly the distance between two of them, so
            // the last frame leads back into the first. With 9 frames, frame 3 is shifted by about
            // 0.033. fmod brings a mark that passes the right end back in at the left. The rollers
            // do not move.
            float x = std::fmod(0.02f + 0.1f * float(k) + 0.1f * float(i) / float(t.frames), 1.0f);
            marks.rect(x, 0.41f, x + 0.02f, 0.44f);
        }
        c.fill(rollers, hex("#6a6a70"));
        c.fill(marks, hex("#d8c040"));
    }
}

void snowScene(SceneCanvas& s, const std::string& part, bool nightSky) {
    if (s.back() || part == "bg") {
        s.vgrad(-H, H, H, -0.5f, nightSky ? hex("#0a1030") : hex("#9ab8d8"), nightSky ? hex("#2a3a6a") : hex("#e8eef4"));
        s.stars(0.2f, 100);
        s.vgrad(-H, -0.5f, H, -H, hex("#f4f8fc"), hex("#c8d4e4"));
        for (int i = 0; i < 10; ++i) s.tree({-1.7f + 0.38f * float(i), -0.55f}, 0.5f, hex("#2a5a3a"), uint32_t(120 + i));
    }
    // The flakes have a Dice of their own with a fixed seed. "bg", "mask" and "trees" therefore
    // get the same 60 flakes, whether or not the land was drawn before them.
    Dice d(77);
    if (part == "bg" || part == "mask" || part == "trees")
        for (int i = 0; i < 60; ++i) s.circle({d.uniform(-H, H), d.uniform(-H, H)}, d.uniform(0.005f, 0.015f), hex("#ffffff").withAlpha(0.85f));
}

void fireworksScene(SceneCanvas& s, const std::string& part) {
    // The sky is the background's alone: the bursts are drawn over it, and the
    // dark and lit layers above them hold only the city and the waterfront.
    if (part == "bg") {
        s.vgrad(-H, H, H, -H, hex("#050818"), hex("#1a2048"));
        s.stars(0.0f, 120);
    }
    // All three parts build the city from the same seed, so its outline matches when one is laid
    // over another. "light" only gives it a warmer colour and adds the glow below.
    if (part == "bg" || part == "dark" || part == "light") {
        s.skyline(-0.9f, 1.1f, part == "light" ? hex("#3a3040") : hex("#0c0e18"), 16, 3);
        s.water(-0.9f, -H, hex("#05081a"), hex("#1a2450"));
    }
    if (part == "light") {
        SceneCanvas::LightScope light(s);
        s.glow({0, -0.7f}, 1.0f, hex("#ff8a40"), 0.5f);
    }
    if (part == "car") s.car({0, -1.2f}, 1.2f, hex("#c8302a"));
}

// One firework over the frames of a table: 24 trails, 15 degrees apart, fly out, sink and fade.
// Each frame is drawn on its own small canvas, so a long trail is cut at the cell's edge and does
// not reach the next frame.
void burstFrames(Canvas& c, const FrameTable& t, const Color& colour) {
    for (int i = 0; i < t.frames; ++i) {
        const Region& r = t.regions[size_t(i)];
        float w = float(c.width());
        Canvas cell(int((r.u1 - r.u0) * w), int((r.v1 - r.v0) * w));
        // Runs from 0 in the first frame to 1 in the last, so the table must have at least two
        // frames.
        float f = float(i) / float(t.frames - 1);
        float cw = float(cell.width());
        Vec2 ctr{cw / 2, cw / 2};
        for (int k = 0; k < 24; ++k) {
            float a = 2 * kPi * float(k) / 24;
            // The square root makes the burst open fast and then slow down: at a quarter of the
            // time the trails already have half of their reach.
            float rad = cw * 0.45f * std::sqrt(f);
            // The second term pulls the tips down, as y grows downwards in a cell. It grows with
            // the square of the time, like a fall, up to 0.08 of the width.
            Vec2 tip = ctr + Vec2{std::cos(a) * rad, std::sin(a) * rad + cw * 0.08f * f * f};
            Path trail;
            // Only the outer 40 percent of the way is drawn, thin at the inner end and thicker at
            // the tip, so that a trail looks as if it were flying.
            trail.capsule(lerp(ctr, tip, 0.6f), tip, cw * 0.005f, cw * 0.02f * (1 - f * 0.5f));
            cell.fill(trail, colour.mix(hex("#ffffff"), 0.3f).withAlpha(std::max(0.0f, 1 - f * 0.9f)));
        }
        // The corner is rounded to whole pixels, so that the cell is copied sharp and not spread
        // between pixels.
        c.draw(cell, std::round(r.u0 * w), std::round(r.v0 * w));
    }
}

void tvScene(SceneCanvas& s, const std::string& part) {
    // A house at night with a television and an antenna on its roof.
    if (part == "bg") {
        s.vgrad(-H, H, H, -H, hex("#080c20"), hex("#1c2448"));
        s.stars(0.0f, 90);
        s.rect(-1.2f, -H, 1.2f, 0.5f, hex("#6a5a4a"));
        s.poly({{-1.4f, 0.5f}, {1.4f, 0.5f}, {0, 1.2f}}, hex("#4a2a22"));
        s.rect(-H, -H, H, -1.0f, hex("#2a3a2a"));
    }
    // The two windows are lit in "bg" and "windows" and dark in "windowsOnly"; the last argument
    // decides it. Their places are the same in all three, so one picture can replace another.
    if (part == "windows" || part == "windowsOnly" || part == "bg")
        for (float x : {-0.8f, 0.3f}) s.window(x, -0.3f, x + 0.45f, 0.2f, hex("#3a2a20"), hex("#1a2a3a"), part != "windowsOnly");
    if (part == "TVon") {
        SceneCanvas::LightScope light(s);
        // The glow sits near the middle of the left window, which runs from -0.8 to -0.35.
        s.glow({-0.55f, -0.05f}, 0.5f, hex("#9ac8ff"), 1);
    }
    if (part == "antenaOK" || part == "antenaCrash") {
        // The lean is an angle in radians away from upright, so the broken antenna tilts by about
        // 34 degrees to the right.
        float lean = part == "antenaCrash" ? 0.6f : 0;
        Path a = s.path();
        // The foot is at y 0.85, while the roof at x = 0.5 is 0.95 high, so the rod starts inside
        // the roof and does not seem to float. The rod stays 0.5 long at either angle.
        Vec2 base{0.5f, 0.85f}, top = base + Vec2{std::sin(lean) * 0.5f, std::cos(lean) * 0.5f};
        a.capsule(base, top, 0.012f);
        for (int k = 0; k < 4; ++k) {
            Vec2 c = lerp(base, top, 0.45f + 0.15f * float(k));
            a.capsule(c + Vec2{-0.12f, 0.0f}, c + Vec2{0.12f, 0.0f}, 0.008f);
        }
        s.fill(a, hex("#b0b4b8"));
    }
    if (part == "poste") s.lamp({1.4f, -1.1f}, 1.0f, true);
    if (part.rfind("noise", 0) == 0) {
        // The last character of the part name is the seed, so "noise1" and "noise2" give different
        // snow on the screen, and each is the same on every run.
        Dice d(uint32_t(part.back()));
        for (int i = 0; i < 1400; ++i) {
            float x = d.uniform(-H, H), y = d.uniform(-H, H);
            float g = d.uniform(0.3f, 1.0f);
            s.rect(x, y, x + 0.03f, y + 0.012f, Color{g, g, g, 0.8f});
        }
    }
}

void rooftop(SceneCanvas& s, const std::string& part, const nlohmann::json& e) {
    // The map squares and rooftops of the defence and duel missions: one look per map name.
    std::string map = e.value("map", std::string("a1"));
    // All that varies comes from the hash of the map's name, so a map looks the same each time and
    // another name gives another street.
    uint32_t seed = hashName(map);
    StreetLook k;
    k.seed = seed;
    // The remainder gives one of five heights from -0.9 to -0.7, so that the maps do not all share
    // one horizon.
    k.ground = -0.9f + 0.05f * float(seed % 5);
    // The first letter chooses the wall colour. An empty name is no problem here: reading index 0
    // of an empty std::string gives a null character, which leads to the last colour.
    k.wallA = Color::hex(map[0] == 'a' ? "#c0a080" : map[0] == 'b' ? "#8a9ab0" : "#b08870");
    if (part == "bg") street(s, k);
    if (part == "mask") {
        // The parapet of the sniper's roof.
        s.rect(-H, -H, H, -1.3f, hex("#6a6258"));
        s.rect(-H, -1.32f, H, -1.28f, hex("#4a443c"));
    }
}

// The duel arenas: rooftops at dusk, each layer a frame of the arena's sheet. A cell is drawn
// in its own canvas whose sides run from 0 to 1 (v upwards); the scene's drawing sizes each
// frame, so a roof line at the top of a cell stands where the duel puts its figures.
struct ArenaLook {
    // The order of these fields matters, because arenaLook fills them by position in braces. A new
    // colour put in the middle would shift all the later ones there without a compile error.
    Color skyTop, skyMid, horizon, sun, far, near, wall, wallDark, window, cover;
    bool night = false;
};

// otherSky counts only for arena 100, whose sheet holds two skies; the other arenas have one
// palette each. A number not listed gets the palette of arena 99.
ArenaLook arenaLook(int arena, bool otherSky) {
    ArenaLook k;
    k.window = hex("#3a4a60");
    k.cover = hex("#6e4a3a");
    switch (arena) {
        case 101:  // late dusk, lights coming on
            k = {hex("#0b1030"), hex("#2a2c5c"), hex("#c86a4a"), hex("#ffb060"), hex("#3a3458"), hex("#24203a"),
                 hex("#5a5468"), hex("#3a3648"), hex("#2a3048"), hex("#4a3a3a"), true};
            break;
        case 102:  // pink dusk over pale stone
            k = {hex("#3a3a78"), hex("#b86a8a"), hex("#ffc08a"), hex("#fff0c0"), hex("#8a6a88"), hex("#5a4a66"),
                 hex("#c8b4a0"), hex("#8a7a70"), hex("#4a5270"), hex("#7a5a4a"), false};
            break;
        case 100:
            if (otherSky)  // arena 103: a clear blue evening
                k = {hex("#1a3a78"), hex("#4a78b8"), hex("#f0c890"), hex("#fff4d8"), hex("#6a7898"), hex("#3a4660"),
                     hex("#a89a8a"), hex("#6a625a"), hex("#3a4a62"), hex("#5a4a40"), false};
            else  // purple sunset
                k = {hex("#2a1a48"), hex("#8a3a6a"), hex("#ff8a4a"), hex("#ffe08a"), hex("#6a4060"), hex("#3a2840"),
                     hex("#a08878"), hex("#6a5a54"), hex("#3a3a58"), hex("#5a3a34"), false};
            break;
        default:  // arena 99: orange dusk, brick roofs
            k = {hex("#2a3a6a"), hex("#c87a5a"), hex("#ffb86a"), hex("#fff0b0"), hex("#7a5a5a"), hex("#4a3638"),
                 hex("#b88a6a"), hex("#7a5a48"), hex("#3a4458"), hex("#6e4a3a"), false};
    }
    return k;
}

// Cell coordinates: u from 0 (left) to 1, v from 0 (bottom) to 1 (top).
struct Cell {
    // The canvas is held by reference, so a Cell can be passed by value and still paint on the
    // same picture. X and Y turn fractions into scene units: u = 0.5 gives 0 and v = 1 gives H. A
    // cell may be wider than high, so equal steps in u and v need not be equal in pixels.
    SceneCanvas& s;
    float X(float u) const { return -H + 2 * H * u; }
    float Y(float v) const { return -H + 2 * H * v; }
    void rect(float u0, float v0, float u1, float v1, const Paint& p, float opacity = 1) {
        s.rect(X(u0), Y(v0), X(u1), Y(v1), p, opacity);
    }
    // The lower colour comes first here, whereas the scenes above call SceneCanvas::vgrad with the
    // upper edge and its colour first.
    void vgrad(float u0, float v0, float u1, float v1, const Color& bottom, const Color& top) {
        s.rect(X(u0), Y(v0), X(u1), Y(v1), Paint::linear(s.at({0, Y(v0)}), bottom, s.at({0, Y(v1)}), top));
    }
};

void arenaSky(Cell c, const ArenaLook& k, uint32_t seed) {
    // The view sees the middle band of the sky: the horizon's glow sits low in it.
    c.vgrad(0, 0, 1, 0.41f, k.horizon, k.skyMid);  // the bands overlap: no seam between them
    c.vgrad(0, 0.4f, 1, 1, k.skyMid, k.skyTop);
    // The sun: round on screen though the cell is wider than high, with its glow.
    const Vec2 sun{c.X(0.62f), c.Y(0.36f)};
    const float cw = float(c.s.canvas().width()), ch = float(c.s.canvas().height());
    // Shrinks the horizontal radius by the cell's shape. In a cell of 800 by 400 pixels the
    // vertical radius is 0.05 of 400, or 20 pixels, and rx is half of ry in scene units, which
    // again makes 20 pixels.
    const float ry = c.Y(0.05f) - c.Y(0), rx = ry * ch / cw;
    const float glowPx = 0.3f * ch;
    // The glow is painted over the whole cell, but its gradient ends after 0.3 of the height, so
    // the rest of the sky stays as it was.
    c.rect(0, 0, 1, 1, Paint::radial(c.s.at(sun), glowPx, k.sun.withAlpha(0.45f), k.sun.withAlpha(0)));
    std::vector<Vec2> disc;
    for (int i = 0; i < 32; ++i) {
        const float a = 2 * kPi * float(i) / 32;
        disc.push_back({sun.x + rx * std::cos(a), sun.y + ry * std::sin(a)});
    }
    c.s.poly(disc, k.sun);
    Dice d(seed);
    for (int i = 0; i < 7; ++i) {
        // Long thin clouds lit from below.
        const float u = d.uniform(0.05f, 0.95f), v = d.uniform(0.42f, 0.8f), len = d.uniform(0.08f, 0.2f);
        // Nine faint discs in a row overlap into one streak, centred on u and len long. Their
        // colour leans towards the horizon's.
        for (int j = 0; j < 9; ++j) {
            const Vec2 p{c.X(u + len * (float(j) / 8 - 0.5f)), c.Y(v + d.uniform(-0.003f, 0.003f))};
            c.s.circle(p, c.Y(0.008f) - c.Y(0), k.skyMid.mix(k.horizon, 0.6f).withAlpha(0.3f));
        }
    }
    if (k.night)
        for (int i = 0; i < 60; ++i) {
            const Vec2 p{c.X(d.uniform(0, 1)), c.Y(d.uniform(0.55f, 1))};
            c.s.circle(p, 0.008f, hex("#f4f0ff").withAlpha(d.uniform(0.4f, 1.0f)));
        }
}

// Lit or dark windows in a grid over a façade.
void arenaWindows(Cell c, const ArenaLook& k, float u0, float v0, float u1, float v1, int cols, int rows, Dice& d,
                  float litShare) {
    // Splits the area into equal boxes and sets a pane in each, with a quarter of the width free
    // on both sides. One number is drawn per pane, lit or not, so a change of litShare alters
    // which panes are lit but not what the caller's Dice gives afterwards.
    const float cw = (u1 - u0) / float(cols), rh = (v1 - v0) / float(rows);
    for (int r = 0; r < rows; ++r)
        for (int col = 0; col < cols; ++col) {
            const bool lit = d.uniform() < litShare;
            const Color glass = lit ? hex("#ffd27a") : k.window;
            c.rect(u0 + cw * (float(col) + 0.25f), v0 + rh * (float(r) + 0.25f), u0 + cw * (float(col) + 0.75f),
                   v0 + rh * (float(r) + 0.8f), glass);
        }
}

// Far blocks of the city: two rows of roofs, transparent above them.
void arenaBackdrop(Cell c, const ArenaLook& k, uint32_t seed) {
    Dice d(seed);
    for (int layer = 0; layer < 2; ++layer) {
        const Color colour = layer == 0 ? k.far : k.near;
        // The far row is taller and goes down first; the near row, lower and in its own colour,
        // then covers its foot. The tops of the far roofs stay visible above it.
        const float low = layer == 0 ? 0.7f : 0.6f, high = layer == 0 ? 0.9f : 0.8f;
        for (float u = -0.02f; u < 1;) {
            const float w = d.uniform(0.02f, 0.06f), top = d.uniform(low, high);
            c.rect(u, 0, u + w, top, colour);
            // The test draws a number whether or not the aerial is built, so the following houses
            // do not depend on its result.
            if (d.uniform() < 0.25f) c.rect(u + w * 0.45f, top, u + w * 0.5f, top + 0.04f, colour);  // an aerial
            if (d.uniform() < 0.2f) c.rect(u + w * 0.2f, top, u + w * 0.5f, top + 0.02f, colour);    // a water tank
            for (int i = 0; i < 5; ++i) {
                const float wu = u + d.uniform(0.1f, 0.85f) * w, wv = d.uniform(0.1f, 0.95f) * top;
                // By night about 80 percent of these spots become lit windows, otherwise 35
                // percent. They are fainter in the far row.
                if (d.uniform() < (k.night ? 0.8f : 0.35f))
                    c.rect(wu, wv, wu + 0.004f, wv + 0.012f, hex("#ffd98a").withAlpha(layer == 0 ? 0.5f : 0.8f));
            }
            u += w;
        }
    }
}

// A tall building seen from the side of the lane, its inner edge at the left of the cell.
void arenaSide(Cell c, const ArenaLook& k, uint32_t seed) {
    // The roof line stands at 0.82, and the tank and the stair house rise above it into the part
    // of the cell that is left transparent.
    Dice d(seed);
    const float roof = 0.82f;
    c.rect(0.08f, 0, 1, roof, Paint::linear(c.s.at({c.X(0.08f), 0}), k.wall.scaled(0.9f), c.s.at({c.X(1), 0}), k.wallDark));
    c.rect(0.06f, roof - 0.015f, 1, roof + 0.01f, k.wallDark.scaled(0.8f));
    arenaWindows(c, k, 0.12f, 0.05f, 0.98f, roof - 0.04f, 5, 9, d, k.night ? 0.45f : 0.12f);
    // A water tank on its legs and a stair house on the roof.
    c.rect(0.55f, roof, 0.58f, roof + 0.05f, k.wallDark.scaled(0.6f));
    c.rect(0.78f, roof, 0.81f, roof + 0.05f, k.wallDark.scaled(0.6f));
    c.rect(0.52f, roof + 0.05f, 0.84f, roof + 0.13f, k.cover.scaled(0.8f));
    c.rect(0.2f, roof, 0.4f, roof + 0.07f, k.wall.scaled(0.8f));
}

// The opponent's building: its roof line is the top of the cell.
void arenaOpponentBuilding(Cell c, const ArenaLook& k, uint32_t seed) {
    Dice d(seed);
    c.rect(0.02f, 0, 0.98f, 0.985f, Paint::linear(c.s.at({c.X(0), 0}), k.wall, c.s.at({c.X(1), 0}), k.wallDark));
    c.rect(0, 0.985f, 1, 1, k.wallDark.scaled(0.7f));  // the parapet the figure stands behind
    c.rect(0, 0.975f, 1, 0.985f, k.wall.scaled(1.15f));
    // The windows stop at 0.96, below the ledge at 0.975, so that no pane runs into the roof line.
    arenaWindows(c, k, 0.06f, 0.02f, 0.94f, 0.96f, 6, 14, d, k.night ? 0.4f : 0.08f);
}

// The local player's cover: a brick chimney whose top is the shield; for arena 99 it stands
// on the near roof's parapet across the cell.
void arenaCover(Cell c, const ArenaLook& k, float u0, float u1, float vTop, bool parapet) {
    // The parapet is painted first, across the full cell, so that the chimney stands in front of
    // it.
    if (parapet) {
        c.rect(0, 0, 1, 0.75f, k.wallDark.scaled(0.75f));
        c.rect(0, 0.74f, 1, 0.76f, k.wall.scaled(0.9f));
    }
    c.rect(u0, 0, u1, vTop - 0.004f, Paint::linear(c.s.at({c.X(u0), 0}), k.cover.scaled(1.15f), c.s.at({c.X(u1), 0}), k.cover.scaled(0.7f)));
    // Courses of brick and a cap a little wider than the stack.
    for (float v = 0.004f; v < vTop - 0.01f; v += 0.006f) c.rect(u0, v, u1, v + 0.0012f, k.cover.scaled(0.55f), 0.6f);
    // The cap juts out by 6 percent of the stack's width on each side: 0.0105 for a stack from
    // 0.40 to 0.575. It ends exactly at vTop and covers the bare top of the bricks, so vTop is the
    // true upper edge of the cover.
    const float lip = (u1 - u0) * 0.06f;
    c.rect(u0 - lip, vTop - 0.012f, u1 + lip, vTop, k.wallDark.scaled(0.6f));
}

// The frames of one arena sheet, each drawn in its region by the kind its name tells.
void arenaPieces(Canvas& canvas, const FrameTable& t, const nlohmann::json& e) {
    const int arena = e.value("arena", 99);
    const float side = float(canvas.width());
    for (int i = 0; i < t.frames; ++i) {
        const Region& r = t.regions[size_t(i)];
        // A very small region could round to zero, so a cell is at least one pixel each way.
        Canvas cell(std::max(1, int(std::round((r.u1 - r.u0) * side))), std::max(1, int(std::round((r.v1 - r.v0) * side))));
        const std::string name = t.frameName(i);
        auto has = [&](const char* word) { return name.find(word) != std::string::npos; };
        // The palette is fetched anew for each frame, because in arena 100 one of the skies uses
        // another palette than the rest of the sheet.
        const ArenaLook k = arenaLook(arena, has("Sky_01") && arena == 100);
        SceneCanvas s(cell, true, k.night, hashName(name));
        Cell c{s};
        // The first word that matches decides, so the order of these tests counts for a name with
        // two of the words. A name with none of them leaves its cell transparent. The words are
        // case-sensitive.
        if (has("Sky")) arenaSky(c, k, hashName(name));
        else if (has("fundo") || has("background")) arenaBackdrop(c, k, hashName(name));
        else if (has("lateral") || has("laterais") || has("terceiro")) arenaSide(c, k, hashName(name));
        else if (has("oponente") || has("segundo")) arenaOpponentBuilding(c, k, hashName(name));
        else if (has("escudo")) arenaCover(c, k, 0.40f, 0.575f, 0.923f, true);
        else if (has("primeiro")) arenaCover(c, k, arena == 100 ? 0.25f : 0.155f, arena == 100 ? 0.75f : 0.845f, 1, false);
        canvas.draw(cell, std::round(r.u0 * side), std::round(r.v0 * side));
    }
}

const std::map<std::string, StreetLook>& streetLooks() {
    // The table is built once, at the first call, and then shared. One k is carried from entry to
    // entry and keeps what is not set again. "phonebooth", for example, changes only seed and sign
    // and has its ground and first wall from "construction" and its second wall from "house".
    // Moving or removing an entry can thus change the ones after it.
    static const std::map<std::string, StreetLook> looks = [] {
        std::map<std::string, StreetLook> m;
        StreetLook k;
        k.seed = 2;
        m["street"] = k;
        k.seed = 3, k.ground = -0.75f, k.wallA = hex("#b8a890"), k.sign = nullptr;
        m["corner"] = k;
        k.seed = 4, k.ground = -0.8f, k.wallA = hex("#8a6a5a"), k.wallB = hex("#6a5a50"), k.road = false;
        m["alley"] = k;
        // Starts afresh, or the missing road and dark walls of "alley" would carry on into the
        // streets below.
        k = StreetLook{};
        k.seed = 5, k.ground = -0.7f, k.wallA = hex("#e0d8c8"), k.wallB = hex("#d8c8b0");
        m["mansion"] = k;
        k.seed = 6, k.ground = -0.85f, k.wallA = hex("#9a7a6a"), k.wallB = hex("#7a6a5a");
        m["house"] = k;
        k.seed = 7, k.ground = -0.8f, k.wallA = hex("#c8b8a0"), k.sign = "UNDER CONSTRUCTION";
        m["construction"] = k;
        // The sign has to be cleared by hand, since it would otherwise stay for the following
        // scenes.
        k.seed = 8, k.sign = nullptr;
        m["phonebooth"] = k;
        k.seed = 9, k.ground = -0.6f;
        m["stairs"] = k;
        k.seed = 10, k.ground = -0.8f, k.wallA = hex("#b8c8c0"), k.sign = "BATES MOTEL";
        m["motel"] = k;
        k.seed = 11, k.sign = "CENTRAL STATION";
        m["station"] = k;
        k.seed = 12, k.sign = nullptr, k.ground = -0.9f;
        m["bridge"] = k;
        k.seed = 13, k.sign = "GRAND PRIX";
        m["racetrack"] = k;
        k.seed = 14, k.sign = nullptr;
        m["parade"] = k;
        k.seed = 15;
        m["statue"] = k;
        k.seed = 16, k.ground = -0.75f;
        m["heliport"] = k;
        k.seed = 17, k.ground = -0.7f, k.wallA = hex("#d8e0e8"), k.sign = "SECURITY";
        m["xray"] = k;
        k.seed = 18, k.sign = nullptr, k.wallA = hex("#f0d8e8");
        m["rabbithouse"] = k;
        k.seed = 19;
        m["rooftops"] = k;
        m["chimney"] = k;
        m["bells"] = k;
        m["xmaslights"] = k;
        m["moon"] = k;
        return m;
    }();
    return looks;
}

// Front parts of the generic streets: a row of parked cars and posts.
void streetFront(SceneCanvas& s, const StreetLook& k, const std::string& part) {
    // Only these names get a front part. Another name draws nothing, and make then tries
    // scenePicture on the empty canvas.
    if (part == "layer" || part == "layer2" || part == "mask" || part == "mask2" || part == "block" || part == "block2" ||
        part == "wall" || part == "curtain" || part == "front" || part == "crowd") {
        // The part's name goes into the seed, so "layer" and "layer2" of one street get different
        // cars and places.
        Dice d(k.seed + hashName(part));
        if (part == "curtain") {
            // Half-clear strips, 0.1 wide and 0.12 apart, each shaded from light to dark so that
            // they look like folds.
            for (float x = -H; x < H; x += 0.12f)
                s.rect(x, -H, x + 0.1f, H, Paint::linear(s.at({x, 0}), hex("#e8e0f0").withAlpha(0.8f), s.at({x + 0.1f, 0}), hex("#b8b0c8").withAlpha(0.8f)));
            return;
        }
        if (part == "crowd") {
            Style st;
            for (int i = 0; i < 14; ++i) {
                // Heads and shoulders of the crowd along the front.
                Vec2 c{-1.7f + 0.26f * float(i), -1.45f + d.uniform(-0.03f, 0.03f)};
                s.circle(c + Vec2{0, 0.16f}, 0.07f, Color::hex(i % 2 ? "#e2b48c" : "#8d5a3c"));
                Path body = s.path();
                body.roundedRect(c.x - 0.11f, c.y - 0.3f, c.x + 0.11f, c.y + 0.08f, 0.05f);
                s.fill(body, Color{d.uniform(0.2f, 0.8f), d.uniform(0.2f, 0.8f), d.uniform(0.2f, 0.8f), 1});
            }
            return;
        }
        s.car({d.uniform(-1.4f, -0.8f), -1.35f}, 0.85f, Color{d.uniform(0.1f, 0.8f), d.uniform(0.1f, 0.5f), d.uniform(0.2f, 0.7f), 1});
        s.rect(1.1f, -1.45f, 1.16f, -0.9f, hex("#2a2d33"));
        s.bush({0.4f, -1.5f}, 0.4f, 0.25f, hex("#3f7a35"), k.seed);
    }
}

// make comes here for scenes that have no recipe. A part that counts as background gives the whole
// street, and others give a front part. A name that is not in the table gets the standard street
// with a seed from its hash, so two unlisted scenes still look different.
void genericScene(SceneCanvas& s, const std::string& name, const std::string& part, const nlohmann::json& e) {
    auto it = streetLooks().find(name);
    StreetLook k = it != streetLooks().end() ? it->second : StreetLook{};
    if (it == streetLooks().end()) k.seed = hashName(name);
    bool whole = part == "bg" || part == "sky" || part == "far" || part == "street" || part == "back" || part == "lightbg";
    if (whole) street(s, k);
    else streetFront(s, k, part);
    (void)e;
}

// The prop atlases cut from some layer textures: each piece in its region of the manifest's table.
void pieceAtlas(Canvas& c, const FrameTable& t, const std::string& scene, bool night) {
    float w = float(c.width());
    for (int i = 0; i < t.frames; ++i) {
        const Region& r = t.regions[size_t(i)];
        // The cell is made at the region's size in pixels, so shapes that reach too far are cut
        // off at its border.
        Canvas cell(std::max(1, int((r.u1 - r.u0) * w)), std::max(1, int((r.v1 - r.v0) * w)));
        float cw = float(cell.width()), ch = float(cell.height());
        std::string n = t.frameName(i);
        // The piece's number is read from the last two characters of the frame's name: "07" gives
        // 7. The name must be at least two characters long, or substr throws. If the first of the
        // two is not a digit, blank or sign, atoi returns 0 and the piece gets a general look.
        int num = std::atoi(n.substr(n.size() - 2).c_str());
        // Shapes are given in a unit square with y downwards, unlike in the scenes, where y goes
        // up. The transform stretches them to the cell, so a circle becomes an oval in a cell that
        // is not square.
        Affine a = Affine::scale(cw, ch);
        auto fillRect = [&](float x0, float y0, float x1, float y1, const Color& col) {
            Path p(a);
            p.rect(x0, y0, x1, y1);
            cell.fill(p, col);
        };
        bool isCar = (scene == "cafe" && (num == 1 || num == 3 || num == 4 || num == 6)) || (scene == "alley" && num == 1);
        bool smallMark = (scene == "cafe" && !night && (num == 4)) || (scene == "cafe" && night && (num == 2 || num == 7));
        // This test has to come before the one for cars. Number 4 of "cafe" satisfies both by day
        // and is then a bullet mark; by night it is a car.
        if (smallMark) {
            Path hole(a);
            hole.circle({0.5f, 0.5f}, 0.18f);
            cell.fill(hole, hex("#101010"));
            Path cracks(a);
            for (int k = 0; k < 8; ++k) {
                float ang = 2 * kPi * float(k) / 8 + 0.3f;
                cracks.capsule({0.5f, 0.5f}, {0.5f + 0.45f * std::cos(ang), 0.5f + 0.45f * std::sin(ang)}, 0.02f, 0.005f);
            }
            cell.fill(cracks, hex("#e8f0f8").withAlpha(0.9f));
        } else if (isCar) {
            EffectArt::car(cell, Color::hex(num % 2 ? "#b02a2a" : "#2a4a8a"), 0, 0, false);
        } else if (scene == "cafe" && num == 5) {
            fillRect(0.3f, 0.45f, 0.75f, 0.6f, hex("#9cc2d8").withAlpha(0.5f));
        } else if (scene == "phonebooth" && num == 2) {
            fillRect(0.05f, 0.02f, 0.95f, 0.98f, hex("#c8302a"));
            fillRect(0.15f, 0.15f, 0.85f, 0.85f, hex("#a8c8e0").withAlpha(0.6f));
            fillRect(0.05f, 0.02f, 0.95f, 0.1f, hex("#f0e8d0"));
        } else if ((scene == "phonebooth" && num == 1) || (scene == "train" && num == 4) || (scene == "station" && num == 4) ||
                   (scene == "alley" && num == 3)) {
            fillRect(0.42f, 0.05f, 0.58f, 1.0f, hex("#2a2d33"));
            fillRect(0.3f, 0.0f, 0.7f, 0.06f, hex("#2a2d33"));
        } else if ((scene == "station" || scene == "train") && num == 1) {
            Path body(a);
            body.roundedRect(0.01f, 0.2f, 0.99f, 0.9f, 0.08f);
            cell.fill(body, hex("#c8c8c0"));
            for (int k = 0; k < 8; ++k) fillRect(0.05f + 0.12f * float(k), 0.3f, 0.13f + 0.12f * float(k), 0.55f, hex("#5a7a98"));
            fillRect(0.01f, 0.62f, 0.99f, 0.68f, hex("#c8302a"));
        } else if ((scene == "station" || scene == "train") && num == 3) {
            fillRect(0, 0.2f, 1, 1, hex("#8a8478"));
            fillRect(0, 0.2f, 1, 0.32f, hex("#f2d040"));
        } else if ((scene == "station" || scene == "train") && num == 5) {
            Path g(a);
            g.circle({0.5f, 0.5f}, 0.45f);
            // The circle goes through the transform, but the paint does not, so its centre and
            // radius are given in pixels of the cell.
            cell.fill(g, Paint::radial({cw / 2, ch / 2}, cw * 0.45f, hex("#fff6c0"), hex("#fff6c0").withAlpha(0)));
        } else if (scene == "alley" && num == 2) {
            fillRect(0.05f, 0.3f, 0.45f, 1, hex("#3a5a3a"));
            fillRect(0.55f, 0.35f, 0.95f, 1, hex("#4a4a52"));
        } else if (scene == "superman") {
            fillRect(0.1f, 0.02f, 0.9f, 0.98f, hex("#c8302a"));
            fillRect(0.2f, 0.15f, 0.8f, 0.85f, hex("#a8c8e0").withAlpha(0.5f));
        } else {
            // Ledges, railings and other pieces of the foreground.
            fillRect(0, 0.55f, 1, 1, hex("#7a7268"));
            fillRect(0, 0.5f, 1, 0.6f, hex("#5a544c"));
            // Posts from the handrail at the top of the cell down to the ledge in its lower half.
            for (float x = 0.05f; x < 1; x += 0.12f) fillRect(x, 0.0f, x + 0.03f, 0.55f, hex("#3a3a3a"));
            fillRect(0, 0.0f, 1, 0.06f, hex("#3a3a3a"));
        }
        // The cell is darkened here because make leaves atlas parts out of its own dimming step.
        if (night) cell.night(0.35f);
        c.draw(cell, std::round(r.u0 * w), std::round(r.v0 * w));
    }
}

// Single pictures some scenes keep on their own textures (bells, gifts, lights, a snowman...).
void scenePicture(SceneCanvas& s, const std::string& part) {
    // Looks for words in the part's name, and the first branch that fits wins: "glow" comes before
    // all the others, so a name with both "glow" and "bell" is a glow. Upper and lower case count,
    // which is why both spellings of yellow are tested.
    auto has = [&](const char* word) { return part.find(word) != std::string::npos; };
    SceneCanvas::LightScope light(s, has("glow") || has("light") || has("Yellow") || has("red") || has("yellow"));
    if (has("glow")) {
        s.circle({0, 0}, 1.6f, Paint::radial(s.at({0, 0}), s.px(1.6f), hex("#fff0b0").withAlpha(0.95f), hex("#ffb040").withAlpha(0)));
    } else if (has("bell")) {
        // "Left" and "Right" in the name move the piece 0.9 to that side; without either it hangs
        // in the middle.
        float x = has("Left") ? -0.9f : has("Right") ? 0.9f : 0.0f;
        s.poly({{x - 0.35f, -0.3f}, {x - 0.25f, 0.4f}, {x, 0.6f}, {x + 0.25f, 0.4f}, {x + 0.35f, -0.3f}},
               Paint::linear(s.at({x - 0.3f, 0}), hex("#f8d860"), s.at({x + 0.3f, 0}), hex("#b08020")));
        s.rect(x - 0.4f, -0.38f, x + 0.4f, -0.28f, hex("#a07018"));
        s.circle({x, -0.45f}, 0.08f, hex("#8a6010"));
        s.rect(x - 0.03f, 0.6f, x + 0.03f, 1.7f, hex("#6a4a2a"));
    } else if (has("gift")) {
        float x = has("Left") ? -0.9f : has("Right") ? 0.9f : 0.0f;
        s.rect(x - 0.3f, -0.5f, x + 0.3f, 0.1f, hex("#2a8a4a"));
        s.rect(x - 0.05f, -0.5f, x + 0.05f, 0.1f, hex("#f2d040"));
        s.rect(x - 0.3f, -0.25f, x + 0.3f, -0.15f, hex("#f2d040"));
        s.circle({x - 0.08f, 0.16f}, 0.08f, hex("#f2d040"));
        s.circle({x + 0.08f, 0.16f}, 0.08f, hex("#f2d040"));
    } else if (has("snowman")) {
        s.circle({0, -1.0f}, 0.45f, hex("#f8fbff"));
        s.circle({0, -0.3f}, 0.32f, hex("#f8fbff"));
        s.circle({0, 0.2f}, 0.22f, hex("#f8fbff"));
        s.poly({{0, 0.2f}, {0.25f, 0.17f}, {0, 0.14f}}, hex("#f07a20"));
        s.rect(-0.2f, 0.38f, 0.2f, 0.42f, hex("#1a1a1a"));
        s.rect(-0.13f, 0.42f, 0.13f, 0.7f, hex("#1a1a1a"));
    } else if (has("red") || has("yellow") || has("Yellow") || has("lightTree")) {
        Color c = has("red") ? hex("#ff4040") : has("lightTree") ? hex("#60ff80") : hex("#ffe060");
        // The name is the seed, so two sets of lights with different names do not share their
        // places.
        Dice d(hashName(part));
        for (int i = 0; i < 40; ++i) {
            Vec2 p{d.uniform(-1.6f, 1.6f), d.uniform(-1.0f, 1.4f)};
            s.circle(p, 0.025f, c);
            s.circle(p, 0.09f, Paint::radial(s.at(p), s.px(0.09f), c.withAlpha(0.6f), c.withAlpha(0)));
        }
    } else if (has("stars")) {
        Dice d(3);
        for (int i = 0; i < 50; ++i) s.circle({d.uniform(-H, H), d.uniform(0, H)}, d.uniform(0.005f, 0.02f), hex("#fffbe0"));
    } else if (has("trees")) {
        for (int i = 0; i < 7; ++i) s.tree({-1.6f + 0.53f * float(i), -1.5f}, 0.9f, hex("#2a5a3a"), uint32_t(i + 200));
    } else if (has("post")) {
        s.lamp({0.2f, -1.7f}, 2.4f, true);
    } else if (has("glass")) {
        for (float x : {-0.9f, 0.3f}) s.rect(x, -0.4f, x + 0.5f, 0.3f, hex("#a8d0f0").withAlpha(0.45f));
    } else if (has("car")) {
        s.car({0, -1.2f}, 1.3f, hex("#c8302a"));
    } else {
        // No word matched. The canvas stays empty and is written as a transparent texture, unless
        // one of make's light parts still adds something.
        return;
    }
}


// A night sky over the rooftops with a great moon (the werewolf's mission).
void moonScene(SceneCanvas& s, const std::string& part) {
    if (part == "bg") {
        s.vgrad(-H, H, H, -H, hex("#050a1e"), hex("#202a52"));
        s.stars(-0.5f, 160);
        // The scope lasts to the end of this block, so the moon's dark spots count as lights too.
        // Without them the lights-only pass would paint a bare disc over the spots.
        SceneCanvas::LightScope light(s);
        s.glow({0.4f, 0.7f}, 1.4f, hex("#b8c8ff"), 0.5f);
        s.circle({0.4f, 0.7f}, 0.55f, Paint::radial(s.at({0.25f, 0.85f}), s.px(0.7f), hex("#fffbe8"), hex("#cfcab0")));
        for (int i = 0; i < 6; ++i) {
            Dice d(uint32_t(i) + 40);
            s.circle({0.4f + d.uniform(-0.35f, 0.35f), 0.7f + d.uniform(-0.35f, 0.35f)}, d.uniform(0.03f, 0.08f), hex("#bdb89e"));
        }
    }
    // Rooftops, chimneys and aerials in silhouette: the front of the scene.
    Dice d(12);
    // The silhouettes do not depend on the part, so "bg" and the front layers get the same roofs
    // from the fixed seed above. The row ends once it passes the right edge.
    float x = -H;
    while (x < H) {
        float w = d.uniform(0.35f, 0.7f), top = d.uniform(-0.9f, -0.3f);
        s.poly({{x, -H}, {x, top}, {x + w * 0.5f, top + 0.22f}, {x + w, top}, {x + w, -H}}, hex("#0c0e18"));
        s.rect(x + w * 0.7f, top, x + w * 0.8f, top + 0.25f, hex("#0c0e18"));
        // About half of the houses get a lit window. The scope is opened only around it, so the
        // black roofs are not treated as lights.
        if (d.uniform() < 0.5f) {
            SceneCanvas::LightScope light(s);
            s.rect(x + w * 0.3f, top - 0.3f, x + w * 0.42f, top - 0.15f, hex("#ffd070"));
        }
        x += w;
    }
}

// The harbour with the statue on its island.
void statueScene(SceneCanvas& s, const std::string& part) {
    Look l = lookFor(s);
    if (part == "bg") {
        s.sky(l.skyTop, l.skyLow);
        clouds(s, 1.2f, 5, 31);
        s.water(-0.2f, -H, hex("#1a4a6a"), hex("#6a9ac0"));
        s.poly({{-0.9f, -0.2f}, {0.9f, -0.2f}, {0.6f, -0.05f}, {-0.6f, -0.05f}}, hex("#6a7a5a"));
        s.rect(-0.18f, -0.05f, 0.18f, 0.35f, hex("#9a9a8a"));
        Color copper = hex("#6fb8a0");
        s.poly({{-0.12f, 0.35f}, {0.12f, 0.35f}, {0.1f, 1.0f}, {-0.1f, 1.0f}}, copper);
        s.circle({0, 1.08f}, 0.08f, copper);
        for (int i = 0; i < 7; ++i) {
            // Seven rays fan out over the head from 27 to 153 degrees, in equal steps of 21.
            float a = kPi * (0.15f + 0.7f * float(i) / 6);
            s.poly({{0, 1.12f}, {std::cos(a) * 0.16f - 0.01f, 1.12f + std::sin(a) * 0.16f}, {std::cos(a) * 0.16f + 0.01f, 1.12f + std::sin(a) * 0.16f}}, copper);
        }
        Path arm = s.path();
        arm.capsule({0.08f, 0.9f}, {0.2f, 1.35f}, 0.035f);
        s.fill(arm, copper);
        s.circle({0.21f, 1.42f}, 0.05f, hex("#f2c040"));
    }
    // The quay and its railing are the front of the scene. They are drawn last in "bg" and alone
    // in "mask", in the same places.
    if (part == "mask" || part == "bg") {
        s.rect(-H, -H, H, -1.3f, hex("#7a7468"));
        for (float x = -1.7f; x < H; x += 0.2f) s.rect(x, -1.3f, x + 0.03f, -1.0f, hex("#3a3a3a"));
        s.rect(-H, -1.02f, H, -0.98f, hex("#3a3a3a"));
    }
}

// A snowy street lit for the holidays: the Christmas missions.
void snowyStreet(SceneCanvas& s, const std::string& part, uint32_t seed) {
    StreetLook k;
    k.seed = seed;
    k.wallA = hex("#a86a5a");
    k.wallB = hex("#7a8a9a");
    k.wallC = hex("#c8b088");
    // The order matters: the snow has to cover the pavement that street has just painted, and the
    // lights have to hang in front of everything.
    if (part == "bg") {
        street(s, k);
        // Snow on the pavement and the ledges.
        s.rect(-H, k.ground - 0.3f, H, k.ground + 0.01f, hex("#e8eef6"));
        Path ledges = s.path();
        // The lines of snow are 0.36 apart, the same step street uses to work out the rows of
        // windows.
        for (float y = k.ground + 0.36f; y < 1.6f; y += 0.36f) ledges.rect(-H, y - 0.01f, H, y + 0.012f);
        s.fill(ledges, hex("#f4f8ff"), Blend::Over, 0.8f);
        // Strings of coloured lights across the street.
        SceneCanvas::LightScope light(s);
        const char* bulbs[] = {"#ff4040", "#40ff60", "#ffe040", "#40a0ff"};
        for (int row = 0; row < 2; ++row)
            for (int i = 0; i < 36; ++i) {
                float x = -H + 0.1f * float(i);
                // The sine lets the cord sag between its fixings, with twelve bulbs to an arc.
                // Bulb 0 hangs at full height, bulb 6 is 0.12 lower and bulb 12 is up again. With
                // 36 bulbs each row has three arcs, at heights 0.5 and 1.0.
                float y = 0.5f + 0.5f * float(row) - 0.12f * std::sin(kPi * std::fmod(float(i) / 12.0f, 1.0f));
                s.circle({x, y}, 0.014f, Color::hex(bulbs[(i + row) % 4]));
                s.glow({x, y}, 0.05f, Color::hex(bulbs[(i + row) % 4]), 0.8f);
            }
    }
    if (part != "bg" && part != "mask") return;  // the other parts are single pictures
    Dice d(seed + 5);
    for (int i = 0; i < 120; ++i) s.circle({d.uniform(-H, H), d.uniform(-H, H)}, d.uniform(0.004f, 0.012f), hex("#ffffff").withAlpha(0.8f));
}

void raceTrack(SceneCanvas& s, const std::string& part) {
    Look l = lookFor(s);
    if (part == "bg") {
        s.sky(l.skyTop, l.skyLow);
        clouds(s, 1.3f, 4, 17);
        // The grandstand full of people, then the track with its kerbs.
        s.poly({{-H, -0.1f}, {H, -0.1f}, {H, 0.7f}, {-H, 0.4f}}, hex("#8a8a92"));
        Dice d(9);
        for (int i = 0; i < 260; ++i) {
            // t is the share of the way across, 0 at the left edge and 1 at the right.
            float x = d.uniform(-H, H), t = (x + H) / (2 * H);
            // The stand's upper edge climbs from 0.4 to 0.7, and the highest seat follows it from
            // 0.35 to 0.65, so no head is above the edge.
            float y = d.uniform(-0.05f, 0.35f + 0.3f * t);
            s.circle({x, y}, 0.022f, Color{d.uniform(0.3f, 1.0f), d.uniform(0.2f, 0.9f), d.uniform(0.2f, 0.9f), 1});
        }
        s.rect(-H, 0.45f, H, 0.55f, hex("#c8202a"));
        s.text("GRAND PRIX", {0, 0.82f}, 0.16f, hex("#ffffff"), 2.5f);
        s.rect(-H, -0.35f, H, -0.1f, hex("#3a3a3e"));
        s.vgrad(-H, -0.35f, H, -1.1f, hex("#50525a"), hex("#3a3c42"));
        Path kerb = s.path();
        for (float x = -H; x < H; x += 0.16f) kerb.rect(x, -1.15f, x + 0.08f, -1.1f);
        s.fill(kerb, hex("#e02020"));
        s.rect(-H, -H, H, -1.15f, hex("#4a8a3a"));
    }
    if (part == "layer" || part == "bg") {
        // The barrier of tyres and boards at the front.
        for (float x = -H; x < H; x += 0.16f) s.circle({x, -1.5f}, 0.08f, hex("#141414"));
        s.rect(-H, -1.45f, H, -1.35f, hex("#f0f0f0"));
    }
}

void station(SceneCanvas& s, const std::string& part) {
    Look l = lookFor(s);
    // Other parts are left empty, and make then looks in scenePicture for them.
    if (part != "bg") return;
    s.vgrad(-H, H, H, -H, hex("#6a6258"), hex("#4a443c"));
    // The station hall: arches, a clock, the platform and the rails.
    for (int i = 0; i < 4; ++i) {
        float x = -1.4f + 0.95f * float(i);
        Path arch = s.path();
        arch.arcBand({x, 0.6f}, 0.3f, 0.36f, 0, kPi);
        arch.rect(x - 0.36f, -0.5f, x - 0.3f, 0.6f);
        arch.rect(x + 0.3f, -0.5f, x + 0.36f, 0.6f);
        s.fill(arch, hex("#8a7a68"));
        s.rect(x - 0.3f, -0.5f, x + 0.3f, 0.6f, l.night ? hex("#1a2040") : hex("#9ab8d0"));
    }
    s.circle({0, 1.25f}, 0.18f, hex("#f0ead8"));
    Path hands = s.path();
    // The long hand points up and the short one to the right, so the clock shows three.
    hands.capsule({0, 1.25f}, {0, 1.38f}, 0.012f).capsule({0, 1.25f}, {0.1f, 1.25f}, 0.012f);
    s.fill(hands, hex("#1a1a1a"));
    s.text("CENTRAL STATION", {0, 0.92f}, 0.1f, hex("#f4e0a0"), 2.0f);
    s.rect(-H, -0.85f, H, -0.5f, hex("#a09a8e"));
    s.rect(-H, -0.55f, H, -0.5f, hex("#f2d040"));
    s.rect(-H, -H, H, -0.85f, hex("#3a342e"));
    Path rails = s.path();
    rails.rect(-H, -1.1f, H, -1.07f).rect(-H, -1.4f, H, -1.37f);
    // The sleepers are in the same path as the rails, so one fill gives both the same colour.
    for (float x = -H; x < H; x += 0.12f) rails.rect(x, -1.45f, x + 0.05f, -1.02f);
    s.fill(rails, hex("#8a8a8a"));
}

void bridgeScene(SceneCanvas& s, const std::string& part) {
    Look l = lookFor(s);
    if (part == "bg") {
        s.sky(l.skyTop, l.skyLow);
        s.stars(0.2f, 80);
        moon(s, {-1.2f, 1.3f}, 0.09f);
        clouds(s, 1.3f, 4, 23);
        s.skyline(-0.4f, 0.8f, l.night ? hex("#151a2c") : hex("#9aaac0"), 14, 24);
        s.water(-0.4f, -H, hex("#1a3a5a"), hex("#5a8ab0"));
        // A suspension bridge: towers, cables and the deck the people walk on.
        for (float x : {-1.1f, 1.1f}) s.rect(x - 0.07f, -0.9f, x + 0.07f, 1.1f, hex("#b8442a"));
        Path cable = s.path();
        std::vector<Vec2> pts;
        for (int i = 0; i <= 40; ++i) {
            float x = -H + 2 * H * float(i) / 40;
            float t = (x + 1.1f) / 2.2f;
            // Between the towers the cable is a parabola: t is 0 at the left tower and 1 at the
            // right, and the height falls from 1.05 at the towers to 0.2 in the middle. Outside it
            // drops straight by 0.6 per unit. Both forms give 1.05 at x = 1.1 and -1.1, so the
            // cable has no break there.
            float y = x < -1.1f ? 1.05f - 0.6f * (-1.1f - x) : x > 1.1f ? 1.05f - 0.6f * (x - 1.1f) : 0.2f + 0.85f * (2 * t - 1) * (2 * t - 1);
            pts.push_back({x, y});
        }
        cable.stroke(pts, 0.015f);
        // A hanger goes from every second point of the cable down to the deck at -0.55.
        for (size_t i = 0; i < pts.size(); i += 2) cable.rect(pts[i].x - 0.004f, -0.55f, pts[i].x + 0.004f, pts[i].y);
        s.fill(cable, hex("#c8583a"));
        s.rect(-H, -0.75f, H, -0.55f, hex("#5a5a62"));
        s.rect(-H, -0.58f, H, -0.55f, hex("#8a8a92"));
    }
    if (part == "layer" || part == "bg") {
        // The railing along the front of the deck.
        Path rail = s.path();
        rail.rect(-H, -0.98f, H, -0.95f);
        for (float x = -H; x < H; x += 0.1f) rail.rect(x, -1.2f, x + 0.015f, -0.95f);
        s.fill(rail, hex("#2a2d33"));
    }
    // The lamps do not depend on the part, so a front layer has them as well.
    s.lamp({-0.4f, -0.6f}, 0.6f, l.night);
    s.lamp({0.7f, -0.6f}, 0.6f, l.night);
}

void constructionScene(SceneCanvas& s, const std::string& part) {
    Look l = lookFor(s);
    if (part == "bg") {
        s.sky(l.skyTop, l.skyLow);
        clouds(s, 1.3f, 4, 27);
        s.skyline(0.2f, 0.9f, hex("#9aaac0"), 10, 28);
        // A concrete frame going up, scaffolding, a crane.
        for (int f = 0; f < 4; ++f) s.rect(-1.3f, -0.8f + 0.55f * float(f), 0.9f, -0.74f + 0.55f * float(f), hex("#a8a49c"));
        // Five posts, 0.55 apart, with the last at 0.9. The limit is a little higher, so that the
        // rounding of the added floats cannot drop that post.
        for (float x = -1.3f; x <= 0.95f; x += 0.55f) s.rect(x, -0.8f, x + 0.06f, 1.4f, hex("#b8b4ac"));
        Path scaffold = s.path();
        for (float x = 0.95f; x < 1.6f; x += 0.2f) scaffold.rect(x, -0.8f, x + 0.015f, 1.2f);
        for (float y = -0.8f; y < 1.2f; y += 0.3f) scaffold.rect(0.95f, y, 1.6f, y + 0.015f);
        s.fill(scaffold, hex("#5a6a7a"));
        Path crane = s.path();
        crane.rect(-1.62f, -0.8f, -1.55f, 1.6f).rect(-1.7f, 1.55f, 0.5f, 1.6f);
        crane.capsule({0.3f, 1.55f}, {0.3f, 0.9f}, 0.005f);
        s.fill(crane, hex("#e8b820"));
        s.rect(0.22f, 0.8f, 0.38f, 0.9f, hex("#6a4a2a"));
        s.pavement(-0.8f, -1.1f, hex("#9a9488"));
        s.rect(-H, -H, H, -1.1f, hex("#7a6a50"));
    }
    // The fence belongs to the front: "layer" has it alone, and "bg" has it over the building
    // site.
    if (part == "layer" || part == "bg") {
        // A fence of boards with warning stripes.
        for (float x = -H; x < H; x += 0.18f) s.rect(x, -1.55f, x + 0.16f, -1.15f, hex("#c89a5a"));
        Path stripes = s.path();
        for (float x = -H; x < H; x += 0.2f) stripes.polygon({{x, -1.25f}, {x + 0.1f, -1.25f}, {x + 0.2f, -1.15f}, {x + 0.1f, -1.15f}});
        s.fill(stripes, hex("#1a1a1a"));
    }
}

void alleyScene(SceneCanvas& s, const std::string& part) {
    if (part != "bg") return;
    Look l = lookFor(s);
    s.sky(l.skyTop, l.skyLow);
    s.stars(1.0f, 40);
    // Two brick walls close together, fire escapes, a lamp over a door.
    s.bricks(-H, -0.8f, -0.2f, H, hex("#8a4a34"), hex("#c8b8a0"), 0.14f, 0.06f);
    s.bricks(0.2f, -0.8f, H, H, hex("#7a4030"), hex("#b8a890"), 0.14f, 0.06f);
    // The gap between the walls gets darker towards the ground, which makes the alley look deep.
    s.rect(-0.2f, -0.8f, 0.2f, H, Paint::linear(s.at({0, H}), hex("#3a3a48"), s.at({0, -0.8f}), hex("#15151c")));
    // Four landings, 0.55 apart, each with a floor, bars and a handrail in one path, on the right
    // wall only.
    for (float y = -0.1f; y < 1.6f; y += 0.55f) {
        Path esc = s.path();
        esc.rect(0.3f, y, 1.2f, y + 0.03f);
        for (float x = 0.3f; x < 1.2f; x += 0.08f) esc.rect(x, y, x + 0.01f, y + 0.18f);
        esc.rect(0.3f, y + 0.18f, 1.2f, y + 0.2f);
        s.fill(esc, hex("#1e1e22"));
    }
    s.door(-1.2f, -0.8f, -0.8f, -0.15f, hex("#3a4a3a"));
    s.lamp({-1.5f, -0.85f}, 0.75f, l.night);
    s.pavement(-0.8f, -H, hex("#6a665e"));
}

void suburbanHouse(SceneCanvas& s, const std::string& part) {
    Look l = lookFor(s);
    if (part == "bg") {
        s.sky(l.skyTop, l.skyLow);
        s.stars(0.3f, 90);
        moon(s, {1.2f, 1.3f}, 0.1f);
        for (int i = 0; i < 6; ++i) s.tree({-1.7f + 0.7f * float(i), -0.4f}, 0.8f, hex("#2f5a2a"), uint32_t(150 + i));
        // A two-storey house with a porch.
        s.rect(-1.1f, -0.85f, 1.1f, 0.55f, hex("#d8c8a8"));
        s.poly({{-1.3f, 0.55f}, {1.3f, 0.55f}, {0, 1.25f}}, hex("#6a3a2a"));
        for (float x : {-0.85f, 0.45f}) {
            s.window(x, 0.0f, x + 0.4f, 0.4f, hex("#f4f0e8"), hex("#40506a"), l.night);
            s.window(x, -0.65f, x + 0.4f, -0.25f, hex("#f4f0e8"), hex("#40506a"), l.night);
        }
        s.door(-0.15f, -0.85f, 0.15f, -0.3f, hex("#7a2a22"));
        s.rect(-1.2f, -0.9f, 1.2f, -0.85f, hex("#b8a888"));
        s.vgrad(-H, -0.85f, H, -H, hex("#4a7a3a"), hex("#2a4a22"));
    }
    if (part == "layer" || part == "layer2" || part == "bg") {
        // A picket fence at the front.
        Path fence = s.path();
        // Each picket is a board with a pointed top. The crossbar after the loop joins them into
        // one shape.
        for (float x = -H; x < H; x += 0.12f) fence.polygon({{x, -1.5f}, {x + 0.08f, -1.5f}, {x + 0.08f, -1.2f}, {x + 0.04f, -1.16f}, {x, -1.2f}});
        fence.rect(-H, -1.35f, H, -1.31f);
        s.fill(fence, hex("#f0ece4"));
    }
}

void securityHall(SceneCanvas& s, const std::string& part) {
    // The airport's security check: a scanner arch, the belt and the X-ray screen.
    if (part == "bg") {
        s.vgrad(-H, H, H, -0.7f, hex("#c8d0d8"), hex("#e8eef2"));
        for (float x = -H; x < H; x += 0.6f) s.rect(x, 0.9f, x + 0.5f, 0.95f, hex("#f8fbff"));
        s.rect(-H, -H, H, -0.7f, Paint::linear(s.at({0, -0.7f}), hex("#a0a8b0"), s.at({0, -H}), hex("#70787e")));
        s.rect(-1.6f, -0.7f, -1.0f, 0.6f, hex("#5a6a7a"));
        s.rect(-1.5f, -0.7f, -1.1f, 0.45f, hex("#e8eef2"));
        s.rect(-0.9f, -0.45f, 1.6f, -0.3f, hex("#2a2a30"));
        s.rect(0.3f, -0.3f, 1.0f, 0.2f, hex("#8a9aaa"));
        s.text("SECURITY", {0.0f, 1.2f}, 0.12f, hex("#1a3a6a"), 2.0f);
    }
    if (part == "mask" || part == "mask2") {
        // The scanner's screen: what the X-ray shows lies in the middle.
        Path screen = s.path();
        screen.rect(-H, -H, H, H);
        // hole applies to the shape added just before it, so the frame has to come first and the
        // opening second. The middle stays transparent and shows the picture below.
        screen.roundedRect(-0.9f, -0.6f, 0.9f, 0.6f, 0.05f).hole();
        s.fill(screen, hex("#1a2230"));
        s.rect(-0.95f, -0.65f, 0.95f, -0.6f, hex("#40c0ff"));
    }
}

// The motel's back wall: its windows look into the rooms, the widest into the
// bathroom with the shower. The inside is the background, the wall with its
// openings the layer drawn over the people, the shower curtain in between.
void motel(SceneCanvas& s, const std::string& part) {
    Look l = lookFor(s);
    // The openings of the wall, left to right; the last is the bathroom's.
    struct Opening {
        float x0, y0, x1, y1;
    };
    // The one list serves the holes in the wall as well as the sills and lintels, so a window that
    // is moved here keeps its frame.
    const Opening openings[] = {{-0.85f, -0.5f, -0.52f, 0.12f}, {-0.38f, -0.5f, -0.08f, 0.12f}, {0.0f, -0.52f, 0.45f, 0.16f}};
    if (part == "bg") {
        s.sky(l.skyTop, l.skyLow);
        s.stars(0.4f, 100);
        moon(s, {-1.2f, 1.3f}, 0.09f);
        // The old house on the hill above the motel's roof.
        s.poly({{-H, 0.5f}, {-0.4f, 0.85f}, {0.4f, 0.6f}, {H, 0.45f}, {H, 0.3f}, {-H, 0.3f}}, hex("#3a4a32"));
        s.rect(0.6f, 0.7f, 1.2f, 1.3f, hex("#4a3e36"));
        s.poly({{0.55f, 1.3f}, {1.25f, 1.3f}, {0.9f, 1.6f}}, hex("#2a221e"));
        s.window(0.8f, 0.9f, 1.0f, 1.15f, hex("#2a221e"), hex("#1a1a20"), true);
        // Inside: the rooms' papered walls, then the tiled bathroom with its tub and shower.
        s.rect(-H, -0.8f, 0.0f, 0.3f, hex("#b8a888"));
        s.rect(0.0f, -0.8f, H, 0.3f, hex("#dfe6ea"));
        for (float y = -0.8f; y < 0.3f; y += 0.08f) s.rect(0.0f, y, H, y + 0.006f, hex("#b8c4cc"));
        for (float x = 0.0f; x < H; x += 0.08f) s.rect(x, -0.8f, x + 0.006f, 0.3f, hex("#b8c4cc"));
        s.rect(-0.05f, -0.5f, 0.5f, -0.36f, hex("#f4f6f8"));
        s.rect(0.3f, 0.1f, 0.34f, 0.2f, hex("#9aa4ac"));
        s.circle({0.32f, 0.09f}, 0.035f, hex("#9aa4ac"));
        s.pavement(-0.8f, -1.1f, hex("#9a968e"));
        s.road(-1.1f, -H);
    }
    if (part == "curtain") {
        // A half-clear shower curtain on its rail: the girl shows through it.
        s.rect(0.02f, 0.17f, 0.43f, 0.19f, hex("#8a9aa4"));
        // Seven strips, the last from 0.38 to 0.43. They all lie inside the bathroom window, which
        // goes from 0 to 0.45, so the wall layer hides none of the curtain's sides.
        for (float x = 0.02f; x < 0.43f; x += 0.06f)
            s.rect(x, -0.45f, x + 0.05f, 0.17f,
                   Paint::linear(s.at({x, 0}), hex("#b8d8e8").withAlpha(0.6f), s.at({x + 0.05f, 0}),
                                 hex("#7aa8c0").withAlpha(0.6f)));
    }
    if (part == "layer") {
        // The wall from the ground to the roof, open only at the windows.
        Path wall = s.path();
        wall.rect(-H, -0.8f, H, 0.3f);
        // Each opening is cut out right after it is added. The wall covers the same height as the
        // rooms in "bg", from -0.8 to 0.3, so the rooms show only through the windows.
        for (const Opening& o : openings) wall.rect(o.x0, o.y0, o.x1, o.y1).hole();
        s.fill(wall, hex("#c8b898"));
        s.rect(-H, 0.3f, H, 0.4f, hex("#6a3a2a"));
        for (const Opening& o : openings) {
            s.rect(o.x0 - 0.02f, o.y0 - 0.03f, o.x1 + 0.02f, o.y0, hex("#6a5a4a"));
            s.rect(o.x0 - 0.02f, o.y1, o.x1 + 0.02f, o.y1 + 0.02f, hex("#6a5a4a"));
        }
        for (float x : {-1.5f, 0.8f, 1.3f}) s.door(x, -0.8f, x + 0.22f, -0.3f, hex("#5a6a7a"));
        {
            // The inner block ends the scope after the sign, so that only the letters and their
            // glow count as lights.
            SceneCanvas::LightScope light(s);
            s.text("MOTEL", {-0.9f, 0.35f}, 0.16f, l.night ? hex("#ff4a6a") : hex("#c8202a"), 1.0f);
            s.glow({-0.9f, 0.35f}, 0.4f, hex("#ff4a6a"), 0.6f);
        }
    }
}

using Recipe = std::function<void(SceneCanvas&, const std::string&, const nlohmann::json&)>;

// Links scene names to their drawing functions under one signature. The lambdas drop the JSON
// entry where a scene does not need it; "rooftop" passes it on, to read the map's name. The four
// holiday scenes share snowyStreet and differ by their seed. A scene named here never reaches
// genericScene.
const std::map<std::string, Recipe>& recipes() {
    static const std::map<std::string, Recipe> r = {
        {"hotel", [](SceneCanvas& s, const std::string& p, const nlohmann::json&) { hotel(s, p); }},
        {"window", [](SceneCanvas& s, const std::string& p, const nlohmann::json&) { interiorWindowScene(s, p); }},
        {"graffiti", [](SceneCanvas& s, const std::string& p, const nlohmann::json&) { graffiti(s, p); }},
        {"cafe", [](SceneCanvas& s, const std::string& p, const nlohmann::json&) { cafe(s, p); }},
        {"park", [](SceneCanvas& s, const std::string& p, const nlohmann::json&) { park(s, p); }},
        {"bank", [](SceneCanvas& s, const std::string& p, const nlohmann::json&) { bank(s, p); }},
        {"harbour", [](SceneCanvas& s, const std::string& p, const nlohmann::json&) { harbour(s, p); }},
        {"mountains", [](SceneCanvas& s, const std::string& p, const nlohmann::json&) { mountains(s, p); }},
        {"hangar", [](SceneCanvas& s, const std::string& p, const nlohmann::json&) { hangar(s, p); }},
        {"factory", [](SceneCanvas& s, const std::string& p, const nlohmann::json&) { factory(s, p); }},
        {"lapland", [](SceneCanvas& s, const std::string& p, const nlohmann::json&) { snowScene(s, p, false); }},
        {"fireworks", [](SceneCanvas& s, const std::string& p, const nlohmann::json&) { fireworksScene(s, p); }},
        {"tv", [](SceneCanvas& s, const std::string& p, const nlohmann::json&) { tvScene(s, p); }},
        {"rooftop", [](SceneCanvas& s, const std::string& p, const nlohmann::json& e) { rooftop(s, p, e); }},
        {"moon", [](SceneCanvas& s, const std::string& p, const nlohmann::json&) { moonScene(s, p); }},
        {"statue", [](SceneCanvas& s, const std::string& p, const nlohmann::json&) { statueScene(s, p); }},
        {"racetrack", [](SceneCanvas& s, const std::string& p, const nlohmann::json&) { raceTrack(s, p); }},
        {"station", [](SceneCanvas& s, const std::string& p, const nlohmann::json&) { station(s, p); }},
        {"bridge", [](SceneCanvas& s, const std::string& p, const nlohmann::json&) { bridgeScene(s, p); }},
        {"construction", [](SceneCanvas& s, const std::string& p, const nlohmann::json&) { constructionScene(s, p); }},
        {"alley", [](SceneCanvas& s, const std::string& p, const nlohmann::json&) { alleyScene(s, p); }},
        {"house", [](SceneCanvas& s, const std::string& p, const nlohmann::json&) { suburbanHouse(s, p); }},
        {"xray", [](SceneCanvas& s, const std::string& p, const nlohmann::json&) { securityHall(s, p); }},
        {"motel", [](SceneCanvas& s, const std::string& p, const nlohmann::json&) { motel(s, p); }},
        {"xmaslights", [](SceneCanvas& s, const std::string& p, const nlohmann::json&) { snowyStreet(s, p, 41); }},
        {"bells", [](SceneCanvas& s, const std::string& p, const nlohmann::json&) { snowyStreet(s, p, 42); }},
        {"rooftops", [](SceneCanvas& s, const std::string& p, const nlohmann::json&) { snowyStreet(s, p, 43); }},
        {"chimney", [](SceneCanvas& s, const std::string& p, const nlohmann::json&) { snowyStreet(s, p, 44); }},
    };
    return r;
}

}  // namespace

// Night vision shows a lamp's light, not the darkness around it: the light
// mask's pools of light (where the darkness was cut away) become a soft glow,
// transparent elsewhere, so that it can be drawn over the people.
static void lightFromDarkness(Canvas& canvas) {
    // The deepest darkness on the canvas is the measure for all the rest, so the result does not
    // depend on how strong the mask was.
    float darkest = 0;
    for (int y = 0; y < canvas.height(); ++y)
        for (int x = 0; x < canvas.width(); ++x) darkest = std::max(darkest, canvas.pixel(x, y)[3]);
    // A canvas without any darkness has no pools to turn round, and the division below would have
    // a zero under it.
    if (darkest <= 0) return;
    for (int y = 0; y < canvas.height(); ++y) {
        for (int x = 0; x < canvas.width(); ++x) {
            float* p = canvas.pixel(x, y);
            // Full darkness becomes 0 and a spot cut completely clear becomes 0.14. With a darkest
            // alpha of 0.8, a pixel of 0.2 gives 0.14 * 0.75 = 0.105.
            const float light = 0.14f * std::clamp((darkest - p[3]) / darkest, 0.0f, 1.0f);
            p[0] = p[1] = p[2] = light;
            p[3] = light;
        }
    }
}

// Reads the entry, draws it, treats it for its variant and writes the texture, followed by an
// atlas if tables were used. Missing keys mean the daytime background of "street". It returns
// false if either write fails; if the texture fails, no atlas is written.
bool SceneArt::make(const Output& out, const std::string& name, const nlohmann::json& entry, std::string* error) {
    const int size = Output::textureSize(entry);
    Canvas canvas(size, size);
    std::string scene = entry.value("scene", std::string("street"));
    std::string part = entry.value("part", std::string("bg"));
    std::string variant = entry.value("variant", std::string("day"));
    // All three variants draw with night colours. They part later: "dark" is dimmed more strongly,
    // and "green" gets the night vision treatment at the end.
    bool dark = variant == "night" || variant == "green" || variant == "dark";
    uint32_t seed = hashName(scene);
    Atlas atlas;

    if (part == "pieces" || part == "belt" || part == "burst1" || part == "burst2" || part == "atlas") {
        // Several tables can share one texture. Each paints its own regions of the same canvas and
        // is then added to the atlas. Without a list the canvas stays empty and no atlas is
        // written.
        for (const auto& t : entry.value("tables", nlohmann::json::array())) {
            FrameTable table = FrameTable::fromManifest(out.manifest(), t.get<std::string>());
            if (part == "belt") beltFrames(canvas, table);
            else if (part == "burst1" || part == "burst2") burstFrames(canvas, table, Color::hex(part == "burst1" ? "#ff6a3a" : "#6ac8ff"));
            else if (part == "atlas") arenaPieces(canvas, table, entry);
            else pieceAtlas(canvas, table, scene, dark);
            atlas.addTable(table);
        }
    } else {
        // Tells the recipes whether this part shows the far scenery, since many of them test back
        // instead of the part's name. For "mountains" the separate ridges count as background too,
        // and for "fireworks" everything but the car.
        bool backPass = part == "bg" || part == "sky" || part == "far" || part == "street" || part == "back" ||
                        part == "lightbg" || (scene == "mountains" && part != "wall" && part != "lights") ||
                        (scene == "tv" && part == "bg") || (scene == "fireworks" && part != "car");
        SceneCanvas s(canvas, backPass, dark, seed);
        auto it = recipes().find(scene);
        // Kept as a lambda because dark variants run it twice. Both runs must place things alike,
        // or the second would paint lights beside the lamps they belong to. Random values in a
        // recipe should therefore come from a Dice with a fixed seed.
        auto draw = [&]() {
            if (it != recipes().end()) it->second(s, part, entry);
            else genericScene(s, scene, part, entry);
        };
        draw();
        // Nothing visible was drawn, so the part may be a single picture. This check has to come
        // before the steps below, which add to the canvas themselves.
        if (canvas.maxAlpha(0, 0, size, size) <= 0) scenePicture(s, part);
        // The finished picture is dimmed first, and then the lights alone are painted again at
        // full strength, so lamps and windows shine out of the dark. Light masks are left out,
        // since they are darkness already.
        if (dark && part != "lightmask" && part.rfind("lightmask", 0) != 0) {
            canvas.night(variant == "dark" ? 0.6f : 0.3f);
            s.setLightsOnly(true);
            draw();
            s.setLightsOnly(false);
        }
        if (part.rfind("lightmask", 0) == 0 && it == recipes().end()) {
            // Darkness with the lamps' pools of light cut out.
            Path darkness = s.path();
            darkness.rect(-H, -H, H, H);
            canvas.fill(darkness, hex("#000000").withAlpha(0.8f));
            // Two of the pools lie under the lamps of the generic street, at -1.1 and 1.2. The
            // light mask of "hangar" is made in its own recipe, so scenes with a recipe are left
            // out here.
            for (float x : {-1.1f, 0.2f, 1.2f}) {
                Path hole = s.path();
                hole.circle({x, -0.6f}, 0.55f);
                canvas.fill(hole, Paint::radial(s.at({x, -0.6f}), s.px(0.55f), hex("#000000"), hex("#000000").withAlpha(0)), Blend::Erase);
            }
        }
        // A round glow that fades to nothing at its rim, again only for scenes without a recipe;
        // "hangar" draws its own beams.
        if ((part.rfind("lightspot", 0) == 0 || part == "lighteffect") && it == recipes().end()) {
            Path spot = s.path();
            spot.circle({0, 0}, 1.7f);
            canvas.fill(spot, Paint::radial(s.at({0, 0}), s.px(1.7f), hex("#fff4d0").withAlpha(0.9f), hex("#fff4d0").withAlpha(0)));
        }
        if (part == "lightpost") {
            // A second SceneCanvas on the same pixels, with night on, so the post can be lit
            // whatever the variant is.
            SceneCanvas post(canvas, false, true, seed);
            post.lamp({0, -1.7f}, 2.6f, true);
        }
    }
    // This has to come before the night vision step, as it reads the alpha that the mask left on
    // the canvas.
    if (variant == "green" && part.rfind("lightmask", 0) == 0) lightFromDarkness(canvas);
    if (variant == "green") canvas.nightVision(seed);
    if (!out.texture(name, entry, canvas, error)) return false;
    // An empty atlas counts as success, because ordinary scenes have no frame tables.
    return atlas.empty() || out.atlas(name, atlas, error);
}

}  // namespace qm::assetgen
