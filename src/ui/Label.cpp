/*
 * Lays out text in a view's bounds, shrinking a single line to fit when asked, and draws it as
 * quads from a shared glyph atlas. Setters change the attributes and call invalidate();
 * currentLayout() lays the text out again when nothing is cached or its size key no longer
 * matches. draw() takes the font size from that cache entry, so it must call currentLayout()
 * first. Glyph lookups can make the atlas start again midway, which is why draw() tags its quads
 * with the atlas generation.
 */
#include "ui/Label.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

#include "core/Value.h"
#include "ui/DrawContext.h"
#include "ui/FontFace.h"
#include "ui/GlyphAtlas.h"
#include "ui/LayoutValue.h"

namespace qm {

Label::Label() { setUserInteractionEnabled(false); }

Label::Label(const Rect& frame) : Label() { setFrame(frame); }

void Label::setText(const std::string& text) {
    // An unchanged text keeps its layout, so setting it every frame costs just the comparison.
    if (text == text_) return;
    text_ = text;
    invalidate();
}

void Label::setFont(const Font& font) {
    if (font == font_) return;
    font_ = font;
    invalidate();
}

void Label::setNumberOfLines(int lines) {
    // Negative counts become 0, which means any number of lines.
    numberOfLines_ = std::max(0, lines);
    invalidate();
}

void Label::setLineBreakMode(LineBreakMode mode) {
    lineBreakMode_ = mode;
    invalidate();
}

void Label::setAdjustsFontSizeToFitWidth(bool adjusts) {
    adjustsFontSize_ = adjusts;
    invalidate();
}

void Label::setMinimumFontSize(float size) {
    minimumFontSize_ = std::max(0.0f, size);
    invalidate();
}

float Label::effectiveFontSize() const {
    const float width = bounds().size.width;
    if (!adjustsFontSize_ || numberOfLines_ != 1 || width <= 0 || text_.empty()) return font_.size;
    // Measured at the full font size with no width limit, to compare the natural width with the
    // bounds.
    TextLayout::Result full = TextLayout::layout(text_, font_, 0, 1, LineBreakMode::Clip);
    if (full.lines.empty() || full.lines.front().width <= width) return font_.size;
    // With no minimum set, the text may shrink to a quarter of its size. The min keeps a minimum
    // above the font's own size from enlarging the text.
    const float floor = minimumFontSize_ > 0 ? std::min(minimumFontSize_, font_.size) : font_.size / 4;
    // Advances scale with the size: one step finds the size, rounded down to a half point.
    float size = std::floor(font_.size * width / full.lines.front().width * 2) / 2;
    // When the floor wins, the line may still be too wide and is left to the line-break mode.
    return std::max(floor, size);
}

const TextLayout::Result& Label::currentLayout() const {
    const Size s = bounds().size;
    // The key covers the bounds and the font size only. Text, font, line count and break mode are
    // not in it, so a change to any of them has to go through invalidate().
    const CacheKey key{s.width, s.height, effectiveFontSize()};
    if (!cache_ || !(cache_->first == key)) {
        TextLayout::Result r = TextLayout::layout(text_, font_.withSize(key.size), s.width, numberOfLines_,
                                                  lineBreakMode_, s.height);
        cache_.emplace(key, std::move(r));
    }
    return cache_->second;
}

Size Label::sizeThatFits(Size size) const {
    // A single line is measured without a width limit, so the result can be wider than the size
    // offered. The font is the unshrunk one.
    const float wrapWidth = numberOfLines_ == 1 ? 0 : size.width;
    TextLayout::Result r = TextLayout::layout(text_, font_, wrapWidth, numberOfLines_, lineBreakMode_);
    return r.size;
}

void Label::sizeToFit() {
    const Rect f = frame();
    setFrame({f.origin, sizeThatFits(bounds().size)});
}

void Label::draw(DrawContext& context) {
    if (text_.empty() || textColor_.a <= 0) return;
    const TextLayout::Result& layout = currentLayout();
    if (layout.lines.empty() || !layout.face) return;
    FontFace& face = *layout.face;
    const float size = cache_ ? cache_->first.size : font_.size;

    // Rasterise at the pixels this text covers on screen.
    const AffineTransform& t = context.transform();
    // The square root of the area factor: a transform that doubles both axes has determinant 4 and
    // gives 2.
    const float magnification = std::sqrt(std::fabs(t.determinant()));
    const float density = context.scale() * (magnification > 0 ? magnification : 1);
    // A 12 point text at screen scale 2, magnified 1.5 times, has density 3 and is rasterised at
    // 36 pixels; perPixel then turns glyph measures back into points.
    const int pixelSize = std::max(1, int(std::lround(size * density)));
    const float perPixel = 1.0f / density;
    const bool snaps = t.isAxisAligned() && t.a == 1 && t.d == 1;
    // Rounds the position on screen, not the local one: v 10.3 with offset 0.1 at scale 2 lands on
    // 10.5, so 10.4 comes back. Under scaling or rotation v stays as it is.
    auto snap = [&](float v, float offset) {
        return snaps ? std::round((v + offset) * context.scale()) / context.scale() - offset : v;
    };

    GlyphAtlas& atlas = GlyphAtlas::sharedGlyphAtlas();
    const Rect b = bounds();
    const float blockHeight = layout.lineHeight * float(layout.lines.size());
    // Centres the block of lines; one taller than the bounds overhangs equally at top and bottom.
    const float top = b.minY() + (b.size.height - blockHeight) / 2;

    struct Quad {
        int page;
        Rect rect, uv;
        uint64_t generation;
    };
    std::vector<Quad> quads;
    // The second pass replaces quads whose atlas page was emptied during the first. There is no
    // third: a text that restarts the atlas again would go on doing so.
    for (int attempt = 0; attempt < 2; ++attempt) {
        quads.clear();
        const uint64_t generation = atlas.generation();
        for (size_t i = 0; i < layout.lines.size(); ++i) {
            const TextLayout::Line& line = layout.lines[i];
            float x = b.minX();
            if (alignment_ == TextAlignment::Center) x += (b.size.width - line.width) / 2;
            if (alignment_ == TextAlignment::Right) x += b.size.width - line.width;
            const float baseline = snap(top + layout.ascender + layout.lineHeight * float(i), t.ty);
            float pen = x;
            for (char32_t c : line.text) {
                GlyphAtlas::Glyph g = atlas.glyph(face, c, pixelSize);
                if (g.page >= 0) {
                    // The snapped value is used for this glyph alone; pen stays unrounded, so
                    // rounding errors do not add up along the line.
                    const float gx = snap(pen + float(g.left) * perPixel, t.tx);
                    const float gy = baseline - float(g.top) * perPixel;
                    // The generation is read after the lookup, since that lookup may itself have
                    // restarted the atlas.
                    quads.push_back({g.page, {{gx, gy}, {float(g.width) * perPixel, float(g.height) * perPixel}}, g.uv,
                                     atlas.generation()});
                }
                // Also for a glyph without a page, which draws nothing but still takes its room.
                pen += face.advance(c, size);
            }
        }
        // The atlas started again while this text was looked up: look it up once more.
        if (atlas.generation() == generation) break;
    }

    // Grouped by page because one drawQuads call takes one texture.
    std::map<int, std::pair<std::vector<Rect>, std::vector<Rect>>> byPage;
    for (const Quad& q : quads) {
        if (q.generation != atlas.generation()) continue;  // its page was emptied since (text too large to fit)
        auto& [rects, uvs] = byPage[q.page];
        rects.push_back(q.rect);
        uvs.push_back(q.uv);
    }
    for (auto& [page, lists] : byPage) {
        TextureId texture = atlas.pageTexture(page, context.sharedGraphics());
        if (texture) context.drawQuads(texture, lists.first, lists.second, textColor_);
    }
}

bool Label::applyLayoutProperty(const std::string& key, const Value& value, std::string& error) {
    if (LayoutValue::textStyle(*this, key, value, error)) return true;
    auto bad = [&](const std::string& expected) { return LayoutValue::invalid(error, key, expected); };
    if (key == "text") {
        auto s = LayoutValue::string(value);
        if (!s) return bad("a text");
        setText(*s);
    } else if (key == "lines") {
        // The upper bound is tested before the value is narrowed to int.
        if (!value.isInteger() || value.asInt() < 0 || value.asInt() > 1000) return bad("a number of lines (0: any)");
        setNumberOfLines(int(value.asInt()));
    } else if (key == "lineBreak") {
        static const std::map<std::string, LineBreakMode> names = {
            {"wordWrap", LineBreakMode::WordWrap},         {"characterWrap", LineBreakMode::CharacterWrap},
            {"clip", LineBreakMode::Clip},                 {"headTruncation", LineBreakMode::HeadTruncation},
            {"tailTruncation", LineBreakMode::TailTruncation}, {"middleTruncation", LineBreakMode::MiddleTruncation}};
        auto chosen = LayoutValue::oneOf(value, names);
        if (!chosen) return bad("a line-break mode such as \"wordWrap\"");
        setLineBreakMode(*chosen);
    } else if (key == "adjustsFontSizeToFitWidth") {
        auto v = LayoutValue::boolean(value);
        if (!v) return bad("true or false");
        setAdjustsFontSizeToFitWidth(*v);
    } else if (key == "minimumFontSize") {
        auto n = LayoutValue::number(value);
        if (!n || *n < 0) return bad("a size in points");
        setMinimumFontSize(*n);
    } else {
        return View::applyLayoutProperty(key, value, error);
    }
    return true;
}

}  // namespace qm
