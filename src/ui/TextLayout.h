#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Geometry.h"
#include "ui/Font.h"

namespace qm {

class FontFace;

enum class TextAlignment { Left, Center, Right };
enum class LineBreakMode { WordWrap, CharacterWrap, Clip, HeadTruncation, TailTruncation, MiddleTruncation };

// Breaks a text into the lines a label shows. Hard line breaks always start a
// line. With more than one line allowed (maxLines 0 is any number) lines wrap
// at maxWidth, between words (within a word only when it is wider than a line),
// or between characters in CharacterWrap. Lines beyond maxLines or maxHeight are
// dropped, and the truncation modes end the last shown line with an ellipsis.
// A single line is shortened at its head, middle or tail in those modes.
class TextLayout {
public:
    struct Line {
        std::u32string text;
        float width = 0;  // points
    };
    struct Result {
        std::vector<Line> lines;
        float lineHeight = 0;
        float ascender = 0;
        Size size;  // widest line and all lines, rounded up to whole points
        bool truncated = false;
        std::shared_ptr<FontFace> face;
    };

    static Result layout(const std::string& text, const Font& font, float maxWidth, int maxLines, LineBreakMode mode,
                         float maxHeight = 0);
    static float measure(std::u32string_view text, FontFace& face, float size);
    // UTF-8 to code points; invalid bytes become U+FFFD.
    static std::u32string decodeUtf8(std::string_view text);
};

}  // namespace qm
