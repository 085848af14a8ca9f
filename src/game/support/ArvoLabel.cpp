/*
 * Maps the label's current font to one of three Arvo faces, once at construction and again
 * whenever a layout sets the "font" property.
 */
#include "game/support/ArvoLabel.h"

#include <algorithm>
#include <cctype>

#include "game/support/ChangeLabel.h"
#include "ui/LayoutLoader.h"

namespace qm {

ArvoLabel::ArvoLabel() { adjustFont(); }

ArvoLabel::ArvoLabel(const Rect& frame) : Label(frame) { adjustFont(); }

void ArvoLabel::registerLayoutClasses() {
    LayoutLoader::registerViewClass("ArvoLabel", [] { return std::make_shared<ArvoLabel>(); });
    LayoutLoader::registerViewClass("ChangeLabel", [] { return std::make_shared<ChangeLabel>(); });
}

void ArvoLabel::adjustFont() {
    std::string name = font().name;
    // The unsigned char parameter matters: toupper is undefined for negative char values other
    // than EOF.
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return char(std::toupper(c)); });
    const char* face = "Arvo";
    // Bold is tested first, so a face named "Georgia-BoldItalic" becomes Arvo-Bold.
    if (name.find("BOLD") != std::string::npos)
        face = "Arvo-Bold";
    else if (name.find("ITALIC") != std::string::npos)
        face = "Arvo-Italic";
    setFont(Font::named(face, font().size));
}

bool ArvoLabel::applyLayoutProperty(const std::string& key, const Value& value, std::string& error) {
    const bool known = Label::applyLayoutProperty(key, value, error);
    // Runs after the base class has taken the font, and not when that reported an error.
    if (known && key == "font" && error.empty()) adjustFont();
    return known;
}

}  // namespace qm
