/*
 * Packs rasterised glyphs into shared pages in memory and uploads those pages as textures on
 * demand. glyph answers from its cache or rasterises, finds room through place, copies the
 * coverage in and marks the touched rows dirty. pageTexture later sends the dirty rows to the
 * graphics, so look glyphs up before asking for their page's texture. A glyph's page and uv hold
 * only until the generation changes.
 */
#include "ui/GlyphAtlas.h"

#include <algorithm>
#include <memory>

#include "core/Log.h"
#include "core/SharedInstance.h"
#include "ui/FontFace.h"

namespace qm {
namespace {

// The empty pixel between neighbours keeps a filtered sample at one glyph's edge from picking up
// the next glyph.
constexpr int kPadding = 1;

}  // namespace

GlyphAtlas& GlyphAtlas::sharedGlyphAtlas() {
    return SharedInstance<GlyphAtlas>::get([] { return std::make_unique<GlyphAtlas>(); });
}

void GlyphAtlas::reset() { SharedInstance<GlyphAtlas>::reset(); }

GlyphAtlas::~GlyphAtlas() { clear(); }

void GlyphAtlas::clear() {
    // The atlas does not own the graphics; if it is already gone, the texture ids are simply
    // forgotten.
    if (auto g = graphics_.lock())
        for (Page& p : pages_)
            if (p.texture) g->deleteTexture(p.texture);
    pages_.clear();
    glyphs_.clear();
}

bool GlyphAtlas::place(Page& page, int w, int h, int& x, int& y) {
    // Glyphs fill shelves from left to right. With cursorX = 1000, a width of 24 still fits, but
    // 30 would reach 1030, so a new shelf opens one padding pixel below the tallest glyph of the
    // old one.
    if (page.cursorX + w > kPageSize) {
        page.shelfY += page.shelfHeight + kPadding;
        page.shelfHeight = 0;
        page.cursorX = 0;
    }
    if (page.shelfY + h > kPageSize || w > kPageSize) return false;
    x = page.cursorX;
    y = page.shelfY;
    page.cursorX += w + kPadding;
    page.shelfHeight = std::max(page.shelfHeight, h);
    return true;
}

GlyphAtlas::Glyph GlyphAtlas::glyph(FontFace& face, char32_t c, int pixelSize) {
    const auto key = std::make_tuple(&face, pixelSize, c);
    if (auto it = glyphs_.find(key); it != glyphs_.end()) return it->second;

    FontFace::Bitmap bitmap = face.rasterize(c, pixelSize);
    Glyph g;
    g.width = bitmap.width;
    g.height = bitmap.height;
    g.left = bitmap.left;
    g.top = bitmap.top;
    if (bitmap.width > 0 && bitmap.height > 0) {
        if (bitmap.width > kPageSize || bitmap.height > kPageSize) {
            Log::once("ui-glyph-size", LogLevel::Error, "ui: a glyph of %dx%d pixels does not fit the glyph atlas",
                      bitmap.width, bitmap.height);
            // Cached with page -1, so an oversized glyph is neither rasterised nor measured again
            // on later lookups.
            glyphs_[key] = g;
            return g;
        }
        int x = 0, y = 0, pageIndex = -1;
        for (size_t i = 0; i < pages_.size() && pageIndex < 0; ++i)
            if (place(pages_[i], bitmap.width, bitmap.height, x, y)) pageIndex = int(i);
        if (pageIndex < 0) {
            if (int(pages_.size()) >= kMaxPages) {
                // Full: start again; labels drawing now look their glyphs up anew.
                clear();
                // Earlier Glyph values now name pages and positions that are gone or reused; the
                // new number is how their holders can tell.
                ++generation_;
            }
            Page page;
            page.pixels.width = kPageSize;
            page.pixels.height = kPageSize;
            page.pixels.format = PixelFormat::LuminanceAlpha88;
            page.pixels.rgba.assign(size_t(kPageSize) * kPageSize * 2, 0);
            pages_.push_back(std::move(page));
            pageIndex = int(pages_.size()) - 1;
            // The result needs no check: the size test above ensures that the glyph fits an empty
            // page.
            place(pages_.back(), bitmap.width, bitmap.height, x, y);
        }
        Page& page = pages_[size_t(pageIndex)];
        for (int row = 0; row < bitmap.height; ++row) {
            for (int col = 0; col < bitmap.width; ++col) {
                const uint8_t a = bitmap.coverage[size_t(row) * size_t(bitmap.width) + size_t(col)];
                uint8_t* px = &page.pixels.rgba[(size_t(y + row) * kPageSize + size_t(x + col)) * 2];
                px[0] = px[1] = a;
            }
        }
        // The first glyph since an upload starts the range afresh, and later ones widen it: rows 0
        // to 20 and 40 to 60 become 0 to 60.
        if (!page.dirty) {
            page.dirtyTop = y;
            page.dirtyBottom = y + bitmap.height;
        }
        page.dirtyTop = std::min(page.dirtyTop, y);
        page.dirtyBottom = std::max(page.dirtyBottom, y + bitmap.height);
        page.dirty = true;
        g.page = pageIndex;
        const float inv = 1.0f / float(kPageSize);
        // Page pixels become fractions of the page: x = 512 gives 0.5, and a width of 16 gives
        // 0.015625.
        g.uv = {{float(x) * inv, float(y) * inv}, {float(bitmap.width) * inv, float(bitmap.height) * inv}};
    }
    glyphs_[key] = g;
    return g;
}

TextureId GlyphAtlas::pageTexture(int pageIndex, const std::shared_ptr<Graphics>& graphics) {
    if (pageIndex < 0 || size_t(pageIndex) >= pages_.size() || !graphics) return 0;
    std::shared_ptr<Graphics> current = graphics_.lock();
    if (current != graphics) {
        // Another graphics (a new context): every page goes up again.
        if (current)
            for (Page& p : pages_)
                if (p.texture) current->deleteTexture(p.texture);
        // Ids from the old graphics mean nothing on the new one. Zeroing them forces createTexture
        // below, which takes the whole page rather than the dirty rows.
        for (Page& p : pages_) {
            p.texture = 0;
            p.dirty = true;
        }
        graphics_ = graphics;
    }
    Page& page = pages_[size_t(pageIndex)];
    if (page.dirty) {
        // Only the rows new glyphs went into go up again, where the backend can.
        if (!page.texture || !graphics->updateTextureRows(page.texture, page.pixels, page.dirtyTop,
                                                          page.dirtyBottom - page.dirtyTop)) {
            if (page.texture) graphics->deleteTexture(page.texture);
            page.texture = graphics->createTexture(page.pixels, "glyphs " + std::to_string(pageIndex));
        }
        page.dirty = false;
    }
    return page.texture;
}

}  // namespace qm
