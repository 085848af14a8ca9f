/*
 * Builds sprite sheets from manifest entries. For each animation make() looks up a frame table and
 * a style, has drawCell paint every wanted frame on a canvas of its own, and copies it to the
 * table's region on the sheet. drawCell chooses the painter by art name: a posed figure, the
 * trampoline, the hostage scene or EffectArt. The sheet's colour variant is applied once all cells
 * are in place, then the texture is written, and after it the atlas with the tables and times
 * collected on the way.
 */
#include "SheetArt.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "EffectArt.h"

namespace qm::assetgen {
namespace {

constexpr int kGrid = 8;

// Only keys present in e change s; the rest keep what an earlier call set, which lets style()
// stack a style on its bases. A colour that isn't a string is skipped, while another field of the
// wrong type makes value() throw.
void applyStyleFields(Style& s, const nlohmann::json& e) {
    auto colour = [&](const char* key, Color& c) {
        if (e.contains(key) && e[key].is_string()) c = Color::hex(e[key].get<std::string>());
    };
    colour("skin", s.skin);
    colour("hair", s.hair);
    colour("top", s.top);
    colour("bottom", s.bottom);
    colour("shoes", s.shoes);
    colour("hatColour", s.hatColour);
    colour("accent", s.accent);
    s.hat = e.value("hat", s.hat);
    s.hairStyle = e.value("hairStyle", s.hairStyle);
    s.top_ = e.value("clothes", s.top_);
    s.body = e.value("body", s.body);
    s.item = e.value("item", s.item);
    s.sunglasses = e.value("sunglasses", s.sunglasses);
    s.beard = e.value("beard", s.beard);
    s.moustache = e.value("moustache", s.moustache);
    s.tie = e.value("tie", s.tie);
    s.woman = e.value("woman", s.woman);
    s.mask = e.value("mask", s.mask);
    s.build = e.value("build", s.build);
    s.height = e.value("height", s.height);
}

// A parachute's canopy above the hanging person, its lines to the hands.
void drawCanopy(Canvas& cell, const FrameInput& in, float open, float sway) {
    float w = float(cell.width());
    Affine t = Affine::scale(w, w);
    Vec2 c{0.4f + sway * 0.05f, 0.2f};
    // The width shrinks faster than the height as the canopy closes: open 1 gives 0.36 by 0.16,
    // open 0.3 gives 0.108 by 0.093. Sway moves the canopy but not the hands, so the lines tilt.
    float rx = 0.36f * open, ry = 0.16f * (0.4f + 0.6f * open);
    Path lines(t);
    Vec2 hands{0.4f, 0.52f};
    for (int i = -2; i <= 2; ++i) lines.capsule(c + Vec2{rx * 0.9f * float(i) / 2, ry * 0.3f}, hands, 0.003f);
    cell.fill(lines, Color::hex("#3c3c3c"));
    Path dome(t);
    dome.moveTo(c + Vec2{-rx, ry * 0.35f});
    dome.cubicTo(c + Vec2{-rx, -ry * 1.2f}, c + Vec2{rx, -ry * 1.2f}, c + Vec2{rx, ry * 0.35f});
    for (int i = 3; i >= -3; --i) {
        float x = rx * float(i) / 3.0f;
        dome.lineTo(c + Vec2{x + rx / 6, ry * (0.2f + 0.08f * float(std::abs(i) % 2))});
    }
    dome.close();
    // Paths here are in shares of the cell's width, but gradient points are in pixels, hence the
    // factor w.
    cell.fill(dome, Paint::linear(c * w + Vec2{0, -ry * w}, Color::hex("#f26a3a"), c * w + Vec2{0, ry * w},
                                  Color::hex("#c23a2a")));
    Path stripe(t);
    stripe.moveTo(c + Vec2{-rx * 0.25f, ry * 0.3f});
    stripe.cubicTo(c + Vec2{-rx * 0.3f, -ry * 1.1f}, c + Vec2{rx * 0.3f, -ry * 1.1f}, c + Vec2{rx * 0.25f, ry * 0.3f});
    stripe.close();
    cell.fill(stripe, Color::hex("#f4e8d0"));
    (void)in;
}

// The trampoline: a mat on a frame, pushed down while the jumper stands on it.
void drawTrampoline(Canvas& cell, const FrameInput& in) {
    float w = float(cell.width());
    Affine t = Affine::scale(w, w);
    float k = float(in.index);
    // Two pushes tied to frame numbers: frames 4 to 10, deepest at 7 with 0.8, and frames 27 to
    // 30, where 28 gives about 0.87. The clamps hold each at 0 outside its span. Different timing
    // for the jumper means changing these numbers too.
    float press = std::max(std::sin(kPi * std::clamp((k - 4) / 6, 0.0f, 1.0f)) * 0.8f,
                           std::sin(kPi * std::clamp((k - 27) / 3, 0.0f, 1.0f)));
    float y = 0.86f;
    Path legs(t);
    legs.capsule({0.18f, y}, {0.14f, 0.98f}, 0.012f).capsule({0.82f, y}, {0.86f, 0.98f}, 0.012f);
    legs.capsule({0.3f, y}, {0.28f, 0.97f}, 0.01f).capsule({0.7f, y}, {0.72f, 0.97f}, 0.01f);
    cell.fill(legs, Color::hex("#3a3d44"));
    Path mat(t);
    // A quadratic curve dips half as far as its control point, so a press of 1 lowers the middle
    // by 0.03 of the cell's width.
    mat.moveTo({0.18f, y}).quadTo({0.5f, y + 0.06f * press}, {0.82f, y}).lineTo({0.82f, y + 0.02f})
        .quadTo({0.5f, y + 0.02f + 0.06f * press}, {0.18f, y + 0.02f}).close();
    cell.fill(mat, Color::hex("#1c1c22"));
    Path rim(t);
    rim.capsule({0.16f, y}, {0.2f, y}, 0.016f).capsule({0.8f, y}, {0.84f, y}, 0.016f);
    cell.fill(rim, Color::hex("#2f6fc8"));
}

void nightSheet(Canvas& c, const std::string& variant, uint32_t seed) {
    if (variant == "green") c.nightVision(seed);
    if (variant == "dark") c.night(0.45f);
    if (variant == "xray") {
        for (int y = 0; y < c.height(); ++y)
            for (int x = 0; x < c.width(); ++x) {
                float* p = c.pixel(x, y);
                // Colours are stored multiplied by alpha; skipping clear pixels avoids a division
                // by 0 below.
                if (p[3] <= 0) continue;
                float l = (0.3f * p[0] + 0.59f * p[1] + 0.11f * p[2]) / p[3];
                // Inverts the brightness: black gives 1 and white 0.2. The weights then shift it
                // towards blue, so opaque black becomes (0.55, 0.85, 1); only blue can pass 1 and
                // needs the limit.
                float v = 1 - l * 0.8f;
                p[0] = v * 0.55f * p[3];
                p[1] = v * 0.85f * p[3];
                p[2] = std::min(1.0f, v * 1.1f) * p[3];
            }
    }
}

// A gunman holding a hostage in front of him, and how that ends.
void drawHostageScene(Canvas& cell, const std::string& scene, const Style& hostageStyle, const Style& menacerStyle,
                      const FrameInput& in) {
    float t = in.once();
    int k = in.index;
    Pose menacer = Poses::make("stand", FrameInput{k % 12, 12});
    menacer.arm[1] = {1.75f, 0.35f};  // the pistol at the hostage's head
    menacer.item = "pistol";
    menacer.shift = {-0.12f, 0};
    Pose hostage = Poses::make("stand_hands_up", FrameInput{k, in.count});
    hostage.shift = {0.1f, 0};
    hostage.scale = 0.95f;
    hostage.mouth = (k / 3) % 2 ? 0.8f : 0.2f;
    bool menacerFalls = scene == "dying_menacer" || scene == "dying_hostage_and_menacer";
    bool hostageFalls = scene == "dying_hostage_by_player" || scene == "dying_hostage_by_menacer" ||
                        scene == "dying_hostage_and_menacer";
    if (scene == "menacing_hostage") {
        float w = 2 * kPi * in.loop();
        menacer.torso = 0.04f * std::sin(w);
        hostage.pelvis.x = 0.015f * std::sin(w * 2);
    }
    if (scene == "dying_hostage_by_menacer" && k < 3) menacer.flash = 1;
    if (menacerFalls) {
        // The new pose replaces the old one entirely, so its place is carried over and the pistol
        // taken away. At t = 0.5 it shows frame 11 of 24.
        Pose fall = Poses::make("die_back", FrameInput{std::min(23, int(t * 23.0f)), 24});
        fall.shift = menacer.shift + Vec2{-0.1f, 0};
        fall.item = "none";
        menacer = fall;
    }
    if (hostageFalls) {
        // Plays the 46-frame fall only up to frame 38, reached at t = 1. Shift and scale are
        // copied because the fresh pose has neither.
        Pose fall = Poses::make("die_knees", FrameInput{std::min(38, int(t * 38.0f)), 46});
        fall.shift = hostage.shift;
        fall.scale = hostage.scale;
        hostage = fall;
    } else if (menacerFalls) {
        hostage.arm[1] = {lerp(2.6f, 0.9f, t), 1.4f};  // freed: hands come down to the face
        hostage.pelvis.x += 0.1f * t;
    }
    Figure::draw(cell, menacerStyle, menacer);
    Figure::draw(cell, hostageStyle, hostage);
}

}  // namespace

Style SheetArt::style(const nlohmann::json& manifest, const std::string& name) {
    Style s;
    // value() returns a copy. The reference keeps it alive until the function ends, which chain
    // needs, as it holds pointers into it.
    const auto& styles = manifest.value("styles", nlohmann::json::object());
    // Bases first, up to a few levels.
    std::vector<const nlohmann::json*> chain;
    std::string current = name;
    // Takes at most six styles, the named one included, so bases that lead back to themselves end
    // too. An unknown name leaves the chain empty and yields the defaults of Style.
    for (int depth = 0; depth < 6 && styles.contains(current); ++depth) {
        chain.push_back(&styles[current]);
        current = styles[current].value("base", std::string());
        if (current.empty()) break;
    }
    // Applies the farthest base first, so that the named style has the last word on a field set by
    // both.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) applyStyleFields(s, **it);
    return s;
}

void SheetArt::drawCell(Canvas& cell, const std::string& art, const std::string& pose, const Style& st,
                        const FrameInput& frame, const nlohmann::json& anim, const nlohmann::json& manifest) {
    if (art == "figure" || art == "parachute" || art == "trampoline_figure") {
        Pose p = Poses::make(pose, frame);
        float scale = anim.value("scale", 1.0f);
        // Scale multiplies and shift adds, so the values the pose itself set still count.
        p.scale *= scale;
        if (anim.contains("shift") && anim["shift"].is_array() && anim["shift"].size() == 2) {
            p.shift.x += anim["shift"][0].get<float>();
            p.shift.y += anim["shift"][1].get<float>();
        }
        if (art == "parachute") {
            // On landing the canopy keeps its starting size until once() passes 0.4, then shrinks
            // over the remaining 0.6.
            float open = pose == "parachute_land" ? 1 - 0.7f * smooth(std::max(0.0f, frame.once() - 0.4f) / 0.6f) : 1.0f;
            drawCanopy(cell, frame, open, std::sin(2 * kPi * frame.loop()));
            // The person hangs below and left of the middle (the sheet is drawn mirrored).
            p.shift = p.shift + Vec2{-0.13f / (0.76f * p.scale), 0.0f};
            // Both offsets are divided by the final scale, so the anim's scale must already be in
            // it: the lift is 0.12 at scale 1 and 0.24 at 0.5.
            p.pelvis.y += 0.12f / p.scale;
        }
        if (art == "trampoline_figure") {
            // Stands on the mat of the trampoline sheet, which is drawn at the same place.
            p.pelvis.y += 0.1f;
        }
        Figure::draw(cell, st, p);
        return;
    }
    if (art == "trampoline") {
        drawTrampoline(cell, frame);
        return;
    }
    if (art == "hostage") {
        // Here st dresses the hostage; the gunman has a style of his own, looked up by name.
        drawHostageScene(cell, pose, st, style(manifest, anim.value("menacerStyle", std::string("menacer"))), frame);
        return;
    }
    EffectArt::drawCell(cell, art, st, frame, anim);
}

bool SheetArt::make(const Output& out, const std::string& stem, const nlohmann::json& entry, std::string* error) {
    const int size = Output::textureSize(entry);
    const int cellPx = size / kGrid;
    Canvas sheet(size, size);
    Atlas atlas;
    Style baseStyle = style(out.manifest(), entry.value("style", std::string("plain")));
    std::set<std::string> tablesDone;
    for (const auto& anim : entry.value("anims", nlohmann::json::array())) {
        std::string tableName = anim.value("table", std::string());
        FrameTable table = FrameTable::fromManifest(out.manifest(), tableName);
        // Fails before anything is written, since texture and atlas come only after the loop.
        if (table.frames == 0) {
            if (error) *error = stem + ": frame table " + tableName + " is not in the manifest";
            return false;
        }
        Style st = anim.contains("style") ? style(out.manifest(), anim["style"].get<std::string>()) : baseStyle;
        std::string art = anim.value("art", std::string("figure"));
        std::string pose = anim.value("pose", std::string("stand"));
        int drawn = std::min(table.frames, anim.value("frames", table.frames));
        std::vector<int> which;
        if (anim.contains("only")) {
            for (const auto& i : anim["only"]) which.push_back(i.get<int>());
        } else {
            for (int i = 0; i < drawn; ++i) which.push_back(i);
        }
        // Separate from the number of cells drawn, so a few cells can show part of a longer
        // movement.
        int poseCount = anim.value("poseFrames", drawn);
        bool mirror = anim.value("mirror", false);
        for (int i : which) {
            // An index from "only" that the table lacks is passed over, not treated as an error.
            if (i < 0 || i >= table.frames) continue;
            const Region& r = table.regions[size_t(i)];
            // Regions are shares of the sheet: u0 = 0.125 on 1024 pixels gives x0 = 128.
            int x0 = int(std::lround(r.u0 * float(size))), y0 = int(std::lround(r.v0 * float(size)));
            int w = int(std::lround((r.u1 - r.u0) * float(size))), h = int(std::lround((r.v1 - r.v0) * float(size)));
            Canvas cell(std::max(1, w), std::max(1, h));
            // With firstPoseFrame 4, cell 5 shows frame 1 of the pose.
            FrameInput in{i - anim.value("firstPoseFrame", 0), poseCount};
            drawCell(cell, art, pose, st, in, anim, out.manifest());
            // Flips each cell by itself, so frames keep their places on the sheet: in a cell 128
            // wide, column 0 takes column 127.
            if (mirror) {
                Canvas flipped(cell.width(), cell.height());
                for (int y = 0; y < cell.height(); ++y)
                    for (int x = 0; x < cell.width(); ++x) {
                        const float* s = cell.pixel(cell.width() - 1 - x, y);
                        float* d = flipped.pixel(x, y);
                        for (int c = 0; c < 4; ++c) d[c] = s[c];
                    }
                cell = std::move(flipped);
            }
            sheet.draw(cell, float(x0), float(y0));
        }
        // Several anims may fill cells of one table, which must enter the atlas only once.
        if (!tablesDone.count(table.name)) {
            atlas.addTable(table);
            tablesDone.insert(table.name);
        }
        for (const auto& extra : anim.value("extraTimes", nlohmann::json::array())) {
            std::string name = extra.get<std::string>();
            const auto& times = out.manifest().value("times", nlohmann::json::object());
            // A name missing from the manifest's times is left out without an error.
            if (times.contains(name)) atlas.addTimes(name, timesFromJson(times[name]));
        }
        (void)cellPx;
    }
    nightSheet(sheet, entry.value("variant", std::string()), hashName(stem));
    if (!out.texture(stem, entry, sheet, error)) return false;
    // A sheet without tables or times is complete with its texture alone.
    return atlas.empty() || out.atlas(stem, atlas, error);
}

}  // namespace qm::assetgen
