#pragma once
#include <string>

namespace qm {

// The words the game's hints use for the device's controls. The game's own texts
// speak of a phone (tilting it, a finger on the screen, recalibrating); a platform
// whose controls are others says its own words for the same hint.
class ControlHints {
public:
    virtual ~ControlHints();
    // The hint as this platform words it: the text itself unless it has its own words.
    virtual std::string words(const std::string& text) const { return text; }

    // The hint in the words of the installed platform (the text itself without one).
    static std::string forPlatform(const std::string& text);
};

}  // namespace qm
