#pragma once
#include <optional>
#include <string>

#include "ui/Font.h"
#include "ui/TextLayout.h"
#include "ui/View.h"

namespace qm {

// A text: font by face name and size, colour, alignment, number of lines (0: as
// many as fit), line-break mode, and a single line that can shrink its font to
// fit the width. The text block is centred vertically in the bounds. Glyphs come
// from the glyph atlas at the screen's pixel density. Labels take no touches
// unless told to.
class Label : public View {
public:
    Label();
    explicit Label(const Rect& frame);
    const char* className() const override { return "Label"; }

    const std::string& text() const { return text_; }
    void setText(const std::string& text);
    const Font& font() const { return font_; }
    void setFont(const Font& font);
    Color textColor() const { return textColor_; }
    void setTextColor(Color color) { textColor_ = color; }
    TextAlignment textAlignment() const { return alignment_; }
    void setTextAlignment(TextAlignment alignment) { alignment_ = alignment; }
    int numberOfLines() const { return numberOfLines_; }
    void setNumberOfLines(int lines);
    LineBreakMode lineBreakMode() const { return lineBreakMode_; }
    void setLineBreakMode(LineBreakMode mode);
    bool adjustsFontSizeToFitWidth() const { return adjustsFontSize_; }
    void setAdjustsFontSizeToFitWidth(bool adjusts);
    // The smallest size shrinking may reach (0: a quarter of the font's size).
    float minimumFontSize() const { return minimumFontSize_; }
    void setMinimumFontSize(float size);

    // The font size drawn at the current width (smaller than font().size when shrunk).
    float effectiveFontSize() const;
    // The lines as they are drawn at the current bounds.
    const TextLayout::Result& currentLayout() const;

    // Multi-line labels wrap at the given width (no limit when it is 0).
    Size sizeThatFits(Size size) const override;
    // Multi-line labels keep their width and wrap at it.
    void sizeToFit() override;

    void draw(DrawContext& context) override;
    bool applyLayoutProperty(const std::string& key, const Value& value, std::string& error) override;

private:
    struct CacheKey {
        float width = -1, height = -1, size = 0;
        bool operator==(const CacheKey&) const = default;
    };
    void invalidate() { cache_.reset(); }

    std::string text_;
    Font font_;
    Color textColor_{0, 0, 0, 1};
    TextAlignment alignment_ = TextAlignment::Left;
    int numberOfLines_ = 1;
    LineBreakMode lineBreakMode_ = LineBreakMode::TailTruncation;
    bool adjustsFontSize_ = false;
    float minimumFontSize_ = 0;
    mutable std::optional<std::pair<CacheKey, TextLayout::Result>> cache_;
};

}  // namespace qm
