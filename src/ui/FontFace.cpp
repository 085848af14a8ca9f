/*
 * Opens a font file with FreeType, scales its metrics from font units to points and renders single
 * characters to coverage bitmaps. Instances come from open, which rejects files the metric
 * formulas can't handle. Advances are cached in font units, so one entry per character serves
 * every size, while rasterize changes the pixel size held by the FreeType face and remembers it
 * for the next call.
 */
#include "ui/FontFace.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_ADVANCES_H

#include <algorithm>
#include <cstring>

namespace qm {
namespace {

// One FreeType library for the process (main thread only), kept to the end.
FT_Library library() {
    // Runs once, on first use. A failed start is remembered as null, so later calls to open fail
    // as well without another try.
    static FT_Library lib = [] {
        FT_Library l = nullptr;
        if (FT_Init_FreeType(&l) != 0) l = nullptr;
        return l;
    }();
    return lib;
}

}  // namespace

struct FontFace::Impl {
    FT_Face face = nullptr;
    // The size last set on the face; 0 means none yet.
    int pixelSize = 0;
    ~Impl() {
        if (face) FT_Done_Face(face);
    }
};

FontFace::FontFace(std::unique_ptr<Impl> impl, std::filesystem::path file, float slant)
    : impl_(std::move(impl)), file_(std::move(file)), slant_(slant) {}

// Defined here because destroying the unique_ptr needs the complete Impl.
FontFace::~FontFace() = default;

std::shared_ptr<FontFace> FontFace::open(const std::filesystem::path& file, float slant, std::string* error) {
    FT_Library lib = library();
    if (!lib) {
        if (error) *error = "FreeType could not start";
        return nullptr;
    }
    auto impl = std::make_unique<Impl>();
    FT_Error e = FT_New_Face(lib, file.c_str(), 0, &impl->face);
    if (e != 0 || !impl->face) {
        impl->face = nullptr;
        if (error) *error = "cannot open font file " + file.string() + " (FreeType error " + std::to_string(e) + ")";
        return nullptr;
    }
    // Bitmap-only fonts are refused, and so is a zero units_per_EM, since every metric divides by
    // it.
    if (!FT_IS_SCALABLE(impl->face) || impl->face->units_per_EM == 0) {
        if (error) *error = "font file " + file.string() + " is not a scalable font";
        return nullptr;
    }
    FT_Select_Charmap(impl->face, FT_ENCODING_UNICODE);
    if (slant != 0) {
        // The matrix is in 16.16 fixed point, where 0x10000 is 1. It adds slant times y to x: with
        // 0.21, a point 100 units above the baseline moves 21 to the right.
        FT_Matrix shear{0x10000, FT_Fixed(slant * 0x10000), 0, 0x10000};
        FT_Set_Transform(impl->face, &shear, nullptr);
    }
    return std::shared_ptr<FontFace>(new FontFace(std::move(impl), file, slant));
}

std::string FontFace::familyName() const { return impl_->face->family_name ? impl_->face->family_name : ""; }
std::string FontFace::styleName() const { return impl_->face->style_name ? impl_->face->style_name : ""; }

// Font units times size over units per em: 1536 units of 2048 at size 16 give 12 points.
float FontFace::ascender(float size) const { return float(impl_->face->ascender) * size / float(impl_->face->units_per_EM); }

float FontFace::descender(float size) const {
    return float(impl_->face->descender) * size / float(impl_->face->units_per_EM);
}

float FontFace::lineHeight(float size) const {
    return float(impl_->face->height) * size / float(impl_->face->units_per_EM);
}

// Index 0 is the font's missing glyph.
bool FontFace::hasGlyph(char32_t c) const { return FT_Get_Char_Index(impl_->face, FT_ULong(c)) != 0; }

// A character the font lacks gets the advance of glyph 0. A failed lookup is cached as 0, so the
// character takes no width.
float FontFace::advance(char32_t c, float size) {
    auto it = advances_.find(c);
    if (it == advances_.end()) {
        FT_Fixed units = 0;
        FT_UInt index = FT_Get_Char_Index(impl_->face, FT_ULong(c));
        if (FT_Get_Advance(impl_->face, index, FT_LOAD_NO_SCALE, &units) != 0) units = 0;
        it = advances_.emplace(c, int32_t(units)).first;
    }
    return float(it->second) * size / float(impl_->face->units_per_EM);
}

FontFace::Bitmap FontFace::rasterize(char32_t c, int pixelSize) {
    Bitmap out;
    FT_Face face = impl_->face;
    pixelSize = std::clamp(pixelSize, 1, 1024);
    if (impl_->pixelSize != pixelSize) {
        // On failure the remembered size stays as it was, so the next call tries again.
        if (FT_Set_Pixel_Sizes(face, 0, FT_UInt(pixelSize)) != 0) return out;
        impl_->pixelSize = pixelSize;
    }
    // The rendered bitmap belongs to the face's glyph slot and is overwritten by the next load,
    // hence the copy below.
    if (FT_Load_Char(face, FT_ULong(c), FT_LOAD_RENDER | FT_LOAD_TARGET_LIGHT) != 0) return out;
    const FT_Bitmap& bm = face->glyph->bitmap;
    // A space has no pixels and returns an empty bitmap; its width comes from advance.
    if (bm.pixel_mode != FT_PIXEL_MODE_GRAY || bm.width == 0 || bm.rows == 0) return out;
    out.width = int(bm.width);
    out.height = int(bm.rows);
    out.left = face->glyph->bitmap_left;
    out.top = face->glyph->bitmap_top;
    out.coverage.resize(size_t(out.width) * size_t(out.height));
    for (int y = 0; y < out.height; ++y) {
        // Rows in the source may be padded, so they are copied one by one: with width 5 and pitch
        // 8, row 2 is read at byte 16 and written at 10.
        const unsigned char* row = bm.buffer + std::ptrdiff_t(y) * bm.pitch;
        std::memcpy(out.coverage.data() + size_t(y) * size_t(out.width), row, size_t(out.width));
    }
    return out;
}

}  // namespace qm
