/*
 * Turns UTF-8 text into measured lines: layout() decodes it, splits it at hard breaks, wraps each
 * paragraph, cuts the list to the line and height limits, and then adds an ellipsis where the mode
 * asks for one. Wrapping and shortening are done by a helper that lives for one call. Wrapping,
 * shortening and the final sizes all rely on measure(), so they agree on how wide a text is.
 */
#include "ui/TextLayout.h"

#include <cmath>

#include "ui/FontFace.h"
#include "ui/FontRegistry.h"

namespace qm {
namespace {

constexpr char32_t kEllipsis = U'\u2026';

// Just these two allow a break between words; a no-break space stays inside its word.
bool isSpace(char32_t c) { return c == U' ' || c == U'\t'; }

// The settings of one layout() call. A maxWidth of 0 or less means no width limit. The face is
// held by reference, and the Result's shared_ptr keeps it alive meanwhile.
struct Breaker {
    FontFace& face;
    float size;
    float maxWidth;
    bool byCharacter;

    float width(std::u32string_view s) const { return TextLayout::measure(s, face, size); }

    // Greedy wrapping of one paragraph.
    void wrap(std::u32string_view paragraph, std::vector<std::u32string>& out) const {
        // An empty paragraph also ends here, which is how blank lines keep their place in the
        // output.
        if (maxWidth <= 0 || width(paragraph) <= maxWidth) {
            out.emplace_back(paragraph);
            return;
        }
        // With 10 points a character and maxWidth 60, "one two six" gives the pieces "one", " two"
        // and " six". Adding " two" would make 70, so "one" is emitted, the space is skipped and
        // "two" starts the next line.
        std::u32string line;
        float lineWidth = 0;
        size_t i = 0;
        while (i < paragraph.size()) {
            // The next piece: one character, or a word with the spaces before it.
            size_t end = i + 1;
            if (!byCharacter) {
                end = i;
                while (end < paragraph.size() && isSpace(paragraph[end])) ++end;
                while (end < paragraph.size() && !isSpace(paragraph[end])) ++end;
            }
            std::u32string_view piece = paragraph.substr(i, end - i);
            const float pieceWidth = width(piece);
            // An empty line accepts its piece whatever the width, so a single character wider than
            // maxWidth still gets placed and the loop moves on.
            if (lineWidth + pieceWidth <= maxWidth || line.empty()) {
                if (line.empty() && pieceWidth > maxWidth && piece.size() > 1) {
                    // A word wider than the line is broken between its characters.
                    size_t fit = 1;
                    while (fit < piece.size() && width(piece.substr(0, fit + 1)) <= maxWidth) ++fit;
                    // At least one character is taken, so i always advances. At 10 points each and
                    // maxWidth 25, "abcdef" becomes "ab", "cd" and "ef"; the last part stays open
                    // for the words that follow.
                    out.emplace_back(piece.substr(0, fit));
                    i += fit;
                    continue;
                }
                line += piece;
                lineWidth += pieceWidth;
                i = end;
                continue;
            }
            // Spaces at a break belong to neither line.
            while (!line.empty() && isSpace(line.back())) line.pop_back();
            out.push_back(line);
            line.clear();
            lineWidth = 0;
            while (i < paragraph.size() && isSpace(paragraph[i])) ++i;
        }
        while (!line.empty() && isSpace(line.back())) line.pop_back();
        if (!line.empty()) out.push_back(line);
    }

    // Shortens a line to maxWidth with an ellipsis at the head, middle or tail.
    std::u32string truncate(const std::u32string& line, LineBreakMode mode, bool forceEllipsis) const {
        // forceEllipsis is for a line that fits but has dropped lines below it.
        if (!forceEllipsis && (maxWidth <= 0 || width(line) <= maxWidth)) return line;
        std::u32string kept = line;
        auto with = [&](const std::u32string& s) {
            switch (mode) {
                case LineBreakMode::HeadTruncation: return kEllipsis + s;
                case LineBreakMode::MiddleTruncation: {
                    const size_t half = (s.size() + 1) / 2;
                    return s.substr(0, half) + kEllipsis + s.substr(half);
                }
                default: return s + kEllipsis;
            }
        };
        if (mode == LineBreakMode::MiddleTruncation) {
            // Drop characters from the middle of the original.
            std::u32string head = line.substr(0, (line.size() + 1) / 2), tail = line.substr((line.size() + 1) / 2);
            // Takes from the longer half, and from the head when they are equal. With every
            // character and the ellipsis 10 wide and maxWidth 50, "abcdef" loses "c", then "d",
            // and becomes "ab…ef".
            while (maxWidth > 0 && !(head.empty() && tail.empty()) && width(head + kEllipsis + tail) > maxWidth) {
                if (head.size() >= tail.size())
                    head.pop_back();
                else
                    tail.erase(0, 1);
            }
            return head + kEllipsis + tail;
        }
        // The ellipsis is part of each measurement, so the result fits with it included. If
        // nothing fits, the ellipsis is left alone.
        while (!kept.empty() && maxWidth > 0 && width(with(kept)) > maxWidth) {
            if (mode == LineBreakMode::HeadTruncation)
                kept.erase(0, 1);
            else
                kept.pop_back();
        }
        // Avoids a gap before the ellipsis: "one…" rather than "one …".
        if (mode != LineBreakMode::HeadTruncation)
            while (!kept.empty() && isSpace(kept.back())) kept.pop_back();
        return with(kept);
    }
};

bool truncates(LineBreakMode mode) {
    return mode == LineBreakMode::HeadTruncation || mode == LineBreakMode::TailTruncation ||
           mode == LineBreakMode::MiddleTruncation;
}

}  // namespace

std::u32string TextLayout::decodeUtf8(std::string_view s) {
    // The smallest code point for each count of continuation bytes. A longer encoding than needed
    // is rejected: C0 AF would decode to 0x2F, below 0x80.
    static constexpr char32_t kMinimum[] = {0, 0x80, 0x800, 0x10000};
    std::u32string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size();) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        size_t extra = 0;
        char32_t cp = 0;
        if (c < 0x80) {
            out.push_back(c);
            ++i;
            continue;
        } else if ((c >> 5) == 0x6) {
            extra = 1, cp = c & 0x1F;
        } else if ((c >> 4) == 0xE) {
            extra = 2, cp = c & 0x0F;
        } else if ((c >> 3) == 0x1E) {
            extra = 3, cp = c & 0x07;
        } else {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        // Checked before the loop, so a sequence cut off by the end of the text is never read past
        // it.
        bool ok = i + extra < s.size();
        for (size_t k = 1; ok && k <= extra; ++k) {
            const unsigned char cc = static_cast<unsigned char>(s[i + k]);
            if ((cc & 0xC0) != 0x80) ok = false;
            cp = (cp << 6) | (cc & 0x3F);
        }
        // Skips one byte and not the whole sequence, so valid characters after a broken one
        // survive: E2 41 gives U+FFFD and then "A".
        if (!ok || cp < kMinimum[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        out.push_back(cp);
        i += extra + 1;
    }
    return out;
}

// A plain sum of advances without kerning, which lets wrap() add up the widths of pieces instead
// of measuring the line again.
float TextLayout::measure(std::u32string_view text, FontFace& face, float size) {
    float w = 0;
    for (char32_t c : text) w += face.advance(c, size);
    return w;
}

TextLayout::Result TextLayout::layout(const std::string& text, const Font& font, float maxWidth, int maxLines,
                                      LineBreakMode mode, float maxHeight) {
    Result result;
    result.face = FontRegistry::sharedFontRegistry().faceNamed(font.name);
    // Without a face or a positive size the result has no lines and zero size. Empty text has no
    // lines either, but its line height and ascender are filled in.
    if (!result.face || font.size <= 0) return result;
    FontFace& face = *result.face;
    result.lineHeight = face.lineHeight(font.size);
    result.ascender = face.ascender(font.size);
    if (text.empty()) return result;

    const bool wraps = maxLines != 1;
    Breaker breaker{face, font.size, maxWidth, mode == LineBreakMode::CharacterWrap};
    std::u32string all = decodeUtf8(text);
    std::vector<std::u32string> lines;
    size_t start = 0;
    // The <= lets a final line break produce an empty last line: "a\n" gives "a" and "".
    while (start <= all.size()) {
        size_t end = all.find(U'\n', start);
        if (end == std::u32string::npos) end = all.size();
        std::u32string paragraph = all.substr(start, end - start);
        if (!paragraph.empty() && paragraph.back() == U'\r') paragraph.pop_back();
        if (wraps)
            breaker.wrap(paragraph, lines);
        else
            lines.push_back(paragraph);
        start = end + 1;
    }

    size_t limit = maxLines > 0 ? size_t(maxLines) : lines.size();
    // A height of 50 with lines of 16 allows 3. One line is kept however small the height, and the
    // 0.001 keeps an exact fit from losing a line to rounding.
    if (maxHeight > 0 && result.lineHeight > 0)
        limit = std::min(limit, std::max<size_t>(1, size_t(std::floor(maxHeight / result.lineHeight + 0.001f))));
    if (lines.size() > limit) {
        lines.resize(limit);
        result.truncated = true;
    }
    if (truncates(mode) && !lines.empty()) {
        std::u32string& last = lines.back();
        const bool tooWide = maxWidth > 0 && breaker.width(last) > maxWidth;
        if (result.truncated || tooWide) {
            // Lines cut off below end the last one with an ellipsis (at its tail when wrapping).
            LineBreakMode m = wraps ? LineBreakMode::TailTruncation : mode;
            // The ellipsis is forced when lines were dropped; a line that is merely too wide gets
            // one because it has to be shortened.
            last = breaker.truncate(last, m, result.truncated);
            result.truncated = true;
        }
    }

    float widest = 0;
    for (auto& l : lines) {
        Line line{l, breaker.width(l)};
        widest = std::max(widest, line.width);
        result.lines.push_back(std::move(line));
    }
    // Rounds up to whole points, but lets float noise pass: 100.0004 stays 100 while 100.2 becomes
    // 101.
    result.size = {std::ceil(widest - 0.001f), std::ceil(result.lineHeight * float(result.lines.size()) - 0.001f)};
    return result;
}

}  // namespace qm
