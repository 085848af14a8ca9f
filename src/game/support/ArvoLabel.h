#pragma once
#include "ui/Label.h"

namespace qm {

// A label in the game's Arvo face: whatever family it is given at creation
// (in code or by a layout) becomes Arvo of the same size, keeping bold or italic.
class ArvoLabel : public Label {
public:
    ArvoLabel();
    explicit ArvoLabel(const Rect& frame);
    const char* className() const override { return "ArvoLabel"; }
    // Layouts may name ArvoLabel and ChangeLabel (idempotent).
    static void registerLayoutClasses();

    // "Arvo-Bold" when the face's name holds "bold" in any case, else
    // "Arvo-Italic" when it holds "italic", else "Arvo"; the size stays.
    void adjustFont();
    // A font from a layout is adjusted as it arrives.
    bool applyLayoutProperty(const std::string& key, const Value& value, std::string& error) override;
};

}  // namespace qm
