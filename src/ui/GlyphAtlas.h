#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <tuple>
#include <vector>

#include "platform/Geometry.h"
#include "platform/Graphics.h"

namespace qm {

class FontFace;

// Rasterised glyphs packed into a few texture pages (white, alpha = coverage,
// premultiplied: two bytes a pixel, grey and alpha), shared by every label. A glyph is rasterised once per face
// and pixel size; pages are uploaded again only after they changed. When the
// pages are full they are emptied and refilled, which bumps generation().
class GlyphAtlas {
public:
    static constexpr int kPageSize = 1024;
    static constexpr int kMaxPages = 4;

    struct Glyph {
        int page = -1;  // -1: nothing to draw (a space, or too large)
        Rect uv;
        int width = 0, height = 0, left = 0, top = 0;  // pixels
    };

    static GlyphAtlas& sharedGlyphAtlas();
    static void reset();
    ~GlyphAtlas();

    Glyph glyph(FontFace& face, char32_t c, int pixelSize);
    // The page's texture on this graphics, uploaded when it changed.
    TextureId pageTexture(int page, const std::shared_ptr<Graphics>& graphics);

    uint64_t generation() const { return generation_; }
    size_t pageCount() const { return pages_.size(); }
    size_t glyphCount() const { return glyphs_.size(); }

private:
    struct Page {
        Image pixels;
        int shelfY = 0, shelfHeight = 0, cursorX = 0;
        bool dirty = true;
        int dirtyTop = 0, dirtyBottom = 0;  // the rows changed since the last upload
        TextureId texture = 0;
    };
    bool place(Page& page, int w, int h, int& x, int& y);
    void clear();

    std::map<std::tuple<const FontFace*, int, char32_t>, Glyph> glyphs_;
    std::vector<Page> pages_;
    std::weak_ptr<Graphics> graphics_;
    uint64_t generation_ = 0;
};

}  // namespace qm
