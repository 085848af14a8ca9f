#pragma once
#include <string>

#include "Canvas.h"

namespace qm::assetgen {

// Text drawn with FreeType from the DejaVu faces (the bold sans unless told);
// without the font file, plain blocks stand in so the layout still shows.
class Text {
public:
    enum class Face { SansBold, Sans, SerifBold, Condensed };

    // Draws text centred on (cx, cy) in pixels, at most maxWidth wide (shrunk to fit).
    static void drawCentred(Canvas& canvas, const std::string& text, float cx, float cy, float pixelHeight,
                            const Color& colour, float maxWidth = 1e9f, Face face = Face::SansBold,
                            float outlineWidth = 0, const Color& outlineColour = {0, 0, 0, 1});
    // Width in pixels the text would take at that height.
    static float measure(const std::string& text, float pixelHeight, Face face = Face::SansBold);
};

}  // namespace qm::assetgen
