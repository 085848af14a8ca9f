#pragma once
#include <string>

namespace qm {

// A font as the screens name it: a face name ("Arvo-BoldItalic") and a size in points.
// FontRegistry turns the face name into an installed font file.
struct Font {
    std::string name = "Helvetica";
    float size = 17;

    static Font named(std::string name, float size) { return Font{std::move(name), size}; }
    Font withSize(float newSize) const { return Font{name, newSize}; }
    bool operator==(const Font&) const = default;
};

}  // namespace qm
