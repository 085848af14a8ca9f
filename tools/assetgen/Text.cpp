/*
 * Turns UTF-8 strings into anti-aliased text on a canvas through FreeType, and measures their
 * width by the same rules. A string is decoded to code points, measured, shrunk if too wide, drawn
 * into a layer of its own and then placed on the target. Library and faces live in a per-thread
 * cache, so the pixel size set on a face persists between calls and must be set before glyphs are
 * loaded. If a face can't be opened, both paths fall back to 0.6 of the height per character.
 */
#include "Text.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>

#include <ft2build.h>
#include FT_FREETYPE_H

namespace qm::assetgen {
namespace {

const char* fontFile(Text::Face face) {
    switch (face) {
        case Text::Face::SansBold: return "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
        case Text::Face::Sans: return "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
        case Text::Face::SerifBold: return "/usr/share/fonts/truetype/dejavu/DejaVuSerif-Bold.ttf";
        case Text::Face::Condensed: return "/usr/share/fonts/truetype/dejavu/DejaVuSansCondensed-Bold.ttf";
    }
    return "";
}

// FreeType objects are not shared between threads: each worker keeps its own.
struct Fonts {
    FT_Library library = nullptr;
    std::map<Text::Face, FT_Face> faces;
    Fonts() {
        if (FT_Init_FreeType(&library)) library = nullptr;
    }
    ~Fonts() {
        // Faces belong to the library, so they are released before it; the reverse order would
        // touch freed faces.
        for (auto& [f, face] : faces)
            if (face) FT_Done_Face(face);
        if (library) FT_Done_FreeType(library);
    }
    FT_Face face(Text::Face f) {
        if (!library) return nullptr;
        auto it = faces.find(f);
        if (it != faces.end()) return it->second;
        FT_Face face = nullptr;
        if (FT_New_Face(library, fontFile(f), 0, &face)) face = nullptr;
        // A failed load is stored as null too, so a missing font file is tried once per thread and
        // not for every string.
        faces[f] = face;
        return face;
    }
};

Fonts& fonts() {
    thread_local Fonts f;
    return f;
}

// Decodes UTF-8 into code points (invalid bytes become '?').
std::vector<uint32_t> codePoints(const std::string& s) {
    std::vector<uint32_t> out;
    for (size_t i = 0; i < s.size();) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
        // A stray continuation byte or a sequence cut off by the end of the string yields one '?'
        // and moves on by a single byte.
        if (extra < 0 || (extra > 0 && i + size_t(extra) >= s.size())) {
            out.push_back('?');
            ++i;
            continue;
        }
        // The mask keeps the lead byte's payload bits: for C3 A9, 0xC3 & 0x1f is 3, then (3 << 6)
        // | 0x29 gives 0xE9.
        uint32_t cp = extra == 0 ? c : (c & (0x3f >> extra));
        for (int k = 1; k <= extra; ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + size_t(k)]) & 0x3f);
        out.push_back(cp);
        i += size_t(extra) + 1;
    }
    return out;
}

float advanceWidth(FT_Face face, const std::vector<uint32_t>& cps) {
    float w = 0;
    for (uint32_t cp : cps) {
        if (FT_Load_Char(face, cp, FT_LOAD_DEFAULT)) continue;
        // Advances are in 1/64 pixel, so 640 means 10 pixels. The caller must have set the face's
        // size first.
        w += float(face->glyph->advance.x) / 64.0f;
    }
    return w;
}

}  // namespace

float Text::measure(const std::string& text, float pixelHeight, Face f) {
    FT_Face face = fonts().face(f);
    auto cps = codePoints(text);
    if (!face) return float(cps.size()) * pixelHeight * 0.6f;
    FT_Set_Pixel_Sizes(face, 0, FT_UInt(std::max(1.0f, std::round(pixelHeight))));
    return advanceWidth(face, cps);
}

void Text::drawCentred(Canvas& canvas, const std::string& text, float cx, float cy, float pixelHeight,
                       const Color& colour, float maxWidth, Face f, float outlineWidth, const Color& outlineColour) {
    auto cps = codePoints(text);
    if (cps.empty()) return;
    FT_Face face = fonts().face(f);
    float height = pixelHeight;
    float width = measure(text, height, f);
    if (width > maxWidth && width > 0) {
        // Width 200 against a limit of 100 halves a height of 40 to 20. The floor of 4 pixels wins
        // over maxWidth. Glyph sizes are rounded, so the width is measured again rather than
        // scaled.
        height = std::max(4.0f, height * maxWidth / width);
        width = measure(text, height, f);
    }
    int pad = int(std::ceil(outlineWidth)) + 2;
    Canvas layer(int(std::ceil(width)) + 2 * pad, int(std::ceil(height * 1.4f)) + 2 * pad);
    if (!face) {
        // No font: one block per character, so the layout can still be judged.
        float x = float(pad);
        for (size_t i = 0; i < cps.size(); ++i, x += height * 0.6f) {
            if (cps[i] == ' ') continue;
            Path p;
            p.rect(x + height * 0.08f, float(pad) + height * 0.25f, x + height * 0.52f, float(pad) + height * 1.1f);
            layer.fill(p, colour);
        }
    } else {
        FT_Set_Pixel_Sizes(face, 0, FT_UInt(std::max(1.0f, std::round(height))));
        float ascender = float(face->size->metrics.ascender) / 64.0f;
        float penX = float(pad);
        float baseline = float(pad) + ascender;
        for (uint32_t cp : cps) {
            if (FT_Load_Char(face, cp, FT_LOAD_RENDER)) continue;
            FT_GlyphSlot g = face->glyph;
            const FT_Bitmap& bm = g->bitmap;
            // bitmap_top counts upwards from the baseline while canvas rows grow downwards, hence
            // the subtraction.
            int ox = int(std::lround(penX)) + g->bitmap_left, oy = int(std::lround(baseline)) - g->bitmap_top;
            for (unsigned row = 0; row < bm.rows; ++row)
                for (unsigned col = 0; col < bm.width; ++col) {
                    float cov = float(bm.buffer[row * unsigned(bm.pitch) + col]) / 255.0f;
                    layer.blendPixel(ox + int(col), oy + int(row), colour, cov, Blend::Over);
                }
            penX += float(g->advance.x) / 64.0f;
        }
    }
    if (outlineWidth > 0) layer.outline(outlineWidth, outlineColour);
    // The text's box is centred on (cx, cy); the ascender puts the caps' middle slightly above the box middle.
    float boxH = float(layer.height()) - 2 * pad;
    canvas.draw(layer, std::round(cx - float(layer.width()) / 2), std::round(cy - boxH * 0.42f - float(pad)));
}

}  // namespace qm::assetgen
