/*
 * Checks how labels turn text into lines and lines into glyph quads. The first tests read the
 * computed layout directly, without a window: wrapping, truncation, shrinking and the decoding of
 * UTF-8. The last two draw through the shared glyph atlas, which outlives a single label, so they
 * compare its counters before and after and assume no starting values. Expected sizes are worked
 * out from the font's own metrics.
 */
#include "ui/Label.h"

#include <gtest/gtest.h>

#include <cmath>

#include "support/UiTest.h"
#include "ui/FontFace.h"
#include "ui/FontRegistry.h"
#include "ui/GlyphAtlas.h"

namespace qm {
namespace {

using Kind = GraphicsCall::Kind;

class LabelTest : public test::UiTest {
protected:
    std::shared_ptr<Label> label(const std::string& text, Rect frame, Font font = {"Arvo", 18}) {
        auto l = std::make_shared<Label>(frame);
        l->setText(text);
        l->setFont(font);
        return l;
    }
    // Gives the height of one line from the face that the label uses, so that expected heights
    // follow the font and are not fixed numbers.
    float lineHeight(const Font& font) {
        return FontRegistry::sharedFontRegistry().faceNamed(font.name)->lineHeight(font.size);
    }
};

TEST_F(LabelTest, SizeToFitOnMultiLineTextWrapsAtItsWidth) {
    const Font font{"Arvo-Italic", 18};
    auto l = label("Kill the target before he reaches the car, without hurting anyone else.", makeRect(10, 20, 200, 30),
                   font);
    l->setNumberOfLines(0);
    l->setLineBreakMode(LineBreakMode::WordWrap);
    // The current width of 200 is the limit for wrapping, and the width then shrinks to what the
    // lines need. The starting height of 30 does not limit the number of lines here.
    l->sizeToFit();
    const TextLayout::Result& lines = l->currentLayout();
    ASSERT_GE(lines.lines.size(), 3u);
    EXPECT_EQ(l->frame().origin, (Point{10, 20})) << "the origin stays";
    EXPECT_LE(l->frame().size.width, 200);
    EXPECT_GE(l->frame().size.width, 150);
    // Sizes are rounded up to whole points. Taking off 0.001 first keeps float noise from adding a
    // point: 66.0004 would otherwise become 67.
    EXPECT_FLOAT_EQ(l->frame().size.height, std::ceil(lineHeight(font) * float(lines.lines.size()) - 0.001f));
    for (const auto& line : lines.lines) {
        EXPECT_LE(line.width, 200);
        // The space at which a line breaks belongs to neither line, or it would count towards the
        // width.
        EXPECT_NE(line.text.front(), U' ');
        EXPECT_NE(line.text.back(), U' ');
    }
    EXPECT_FALSE(lines.truncated);

    // Hard line breaks start new lines; a single-line label is as wide as its text.
    auto two = label("NEXT\nMISSION", makeRect(0, 0, 0, 0), font);
    two->setNumberOfLines(2);
    two->sizeToFit();
    EXPECT_EQ(two->currentLayout().lines.size(), 2u);
    EXPECT_FLOAT_EQ(two->frame().size.height, std::ceil(lineHeight(font) * 2 - 0.001f));
    auto one = label("MISSION", makeRect(0, 0, 10, 10), font);
    one->sizeToFit();
    EXPECT_FLOAT_EQ(one->frame().size.width, std::ceil(one->currentLayout().lines[0].width - 0.001f));
}

TEST_F(LabelTest, SizeToFitOfNothingIsEmpty) {
    auto l = label("", makeRect(5, 5, 100, 40));
    l->setNumberOfLines(0);
    l->sizeToFit();
    // Both sides collapse, with no height kept for an empty line, while the origin stays.
    EXPECT_EQ(l->frame(), makeRect(5, 5, 0, 0));
}

TEST_F(LabelTest, LinesThatDoNotFitEndWithAnEllipsis) {
    const Font font{"Arvo", 18};
    // The frame is exactly two lines high, so with no limit on the line count it is the height
    // that cuts the text.
    auto l = label("one two three four five six seven eight nine ten", makeRect(0, 0, 90, lineHeight(font) * 2), font);
    l->setNumberOfLines(0);
    const auto& r = l->currentLayout();
    ASSERT_EQ(r.lines.size(), 2u) << "only what fits the height";
    EXPECT_TRUE(r.truncated);
    EXPECT_EQ(r.lines.back().text.back(), U'\u2026');
    EXPECT_LE(r.lines.back().width, 90);

    struct Case {
        LineBreakMode mode;
        bool ellipsisFirst, ellipsisLast;
    };
    // The ellipsis goes where text was dropped, at the end or at the start, and its own width has
    // to fit within the 100 points too.
    for (Case c : {Case{LineBreakMode::TailTruncation, false, true}, Case{LineBreakMode::HeadTruncation, true, false}}) {
        auto single = label("Unfortunately, your progress will be lost...", makeRect(0, 0, 100, 30), font);
        single->setLineBreakMode(c.mode);
        const auto& s = single->currentLayout();
        ASSERT_EQ(s.lines.size(), 1u);
        EXPECT_EQ(s.lines[0].text.front() == U'\u2026', c.ellipsisFirst);
        EXPECT_EQ(s.lines[0].text.back() == U'\u2026', c.ellipsisLast);
        EXPECT_LE(s.lines[0].width, 100);
    }
}

TEST_F(LabelTest, ShrinksItsFontToFitItsWidth) {
    auto l = label("NEW HIGH SCORE!", makeRect(0, 0, 80, 30), {"Arvo-BoldItalic", 19});
    EXPECT_FLOAT_EQ(l->effectiveFontSize(), 19);
    l->setAdjustsFontSizeToFitWidth(true);
    EXPECT_LT(l->effectiveFontSize(), 19);
    EXPECT_LE(l->currentLayout().lines[0].width, 80);
    EXPECT_FALSE(l->currentLayout().truncated);
    // The minimum wins over the width: the size stops at 15 and does not go on down to what the
    // text would need.
    l->setMinimumFontSize(15);
    EXPECT_FLOAT_EQ(l->effectiveFontSize(), 15);
}

TEST_F(LabelTest, LongWordsBreakWithinTheWord) {
    auto l = label("Supercalifragilisticexpialidocious", makeRect(0, 0, 60, 400), {"Arvo", 18});
    l->setNumberOfLines(0);
    l->setLineBreakMode(LineBreakMode::WordWrap);
    const auto& r = l->currentLayout();
    ASSERT_GT(r.lines.size(), 2u);
    std::u32string joined;
    for (const auto& line : r.lines) {
        EXPECT_LE(line.width, 60);
        joined += line.text;
    }
    // Joining the pieces gives the word back unchanged, so breaking neither adds a hyphen nor
    // drops a letter.
    EXPECT_EQ(joined, U"Supercalifragilisticexpialidocious");
}

TEST_F(LabelTest, InvalidUtf8IsShownAsReplacementCharacters) {
    // The byte ff cannot occur in UTF-8, and c3 at the end lacks its second byte; each gives one
    // replacement. The literal is split because the b would otherwise be read as another hex digit
    // of the escape.
    EXPECT_EQ(TextLayout::decodeUtf8("a\xff" "b\xc3"), U"a\uFFFDb\uFFFD");
    EXPECT_EQ(TextLayout::decodeUtf8("\xc3\xa9\xe2\x80\xa6"), U"\u00e9\u2026");
    // These three bytes would encode the surrogate U+D800. They are refused one by one, which
    // gives three replacements and not one.
    EXPECT_EQ(TextLayout::decodeUtf8("\xed\xa0\x80"), U"\uFFFD\uFFFD\uFFFD") << "no surrogates";
}

TEST_F(LabelTest, DrawsGlyphsFromTheAtlasInItsColourAndAlpha) {
    auto l = label("AB", makeRect(100, 100, 200, 40), {"Arvo-Bold", 20});
    l->setTextColor({1, 0, 0, 1});
    l->setAlpha(0.5f);
    window->addSubview(l);
    drawWindow();
    auto strips = graphics->strips();
    ASSERT_EQ(strips.size(), 1u) << "the two glyphs go out as one strip";
    EXPECT_EQ(strips[0].textureName, "glyphs 0");
    // Two quads of 4 vertices with 2 joining ones between them make 10 vertices, or 20 floats.
    EXPECT_EQ(strips[0].xy.size(), 2u * (4 + 2 + 4));
    // Red 1 times alpha 0.5 gives 0.5, as the premultiplied blend mode expects.
    EXPECT_FLOAT_EQ(strips[0].color.r, 0.5f) << "premultiplied";
    EXPECT_FLOAT_EQ(strips[0].color.a, 0.5f);
    EXPECT_EQ(strips[0].blend, BlendMode::Premultiplied);
    // Glyphs sit inside the label, on the pixel grid (two pixels per point).
    for (size_t i = 0; i < strips[0].xy.size(); i += 2) {
        EXPECT_GE(strips[0].xy[i], 99);  // a glyph may start a little left of its pen
        EXPECT_LE(strips[0].xy[i], 300);
        // With two pixels to a point a coordinate may be whole or end in .5, so its double has to
        // be a whole number.
        EXPECT_FLOAT_EQ(strips[0].xy[i] * 2, std::round(strips[0].xy[i] * 2));
    }
    // The glyphs were rasterised at the screen's density: 40 pixels for 20 points.
    FontFace& face = *FontRegistry::sharedFontRegistry().faceNamed("Arvo-Bold");
    GlyphAtlas::Glyph a = GlyphAtlas::sharedGlyphAtlas().glyph(face, U'A', 40);
    EXPECT_GT(a.height, 20);
    // Counted after the lookup above, so that a glyph added by that lookup could not pass for one
    // added by the next frame.
    const size_t glyphs = GlyphAtlas::sharedGlyphAtlas().glyphCount();

    // The next frame uploads nothing new.
    drawWindow();
    EXPECT_TRUE(graphics->callsOf(Kind::CreateTexture).empty());
    EXPECT_EQ(GlyphAtlas::sharedGlyphAtlas().glyphCount(), glyphs);
}

TEST_F(LabelTest, FullAtlasStartsAgainAndStillDrawsEveryGlyph) {
    // Large sizes of many letters overflow the pages; each label still draws all its glyphs.
    std::string letters;
    for (char c = 'A'; c <= 'Z'; ++c) letters += c;
    auto l = label(letters, makeRect(0, 0, 5000, 300), {"Arvo", 120});
    window->addSubview(l);
    const uint64_t before = GlyphAtlas::sharedGlyphAtlas().generation();
    // Twelve sizes from 40 to 150 each need their own 26 glyphs, and that is what fills the pages.
    for (float size = 40; size <= 150; size += 10) {
        l->setFont({"Arvo", size});
        drawWindow();
        auto strips = graphics->strips();
        size_t vertices = 0;
        for (const auto& s : strips) vertices += s.xy.size() / 2;
        // 26 quads of 4 vertices, joined by 2 per neighbour within each page's strip.
        EXPECT_GE(vertices, 26u * 4);
    }
    // The generation goes up when the atlas starts again, so this shows that the overflow did
    // happen during the loop.
    EXPECT_GT(GlyphAtlas::sharedGlyphAtlas().generation(), before);
    EXPECT_LE(GlyphAtlas::sharedGlyphAtlas().pageCount(), size_t(GlyphAtlas::kMaxPages));
}

}  // namespace
}  // namespace qm
