/*
 * Rewords touch-screen hints for mouse and keyboard by looking up the whole text in a fixed table.
 */
#include "platform/desktop/DesktopControlHints.h"

#include <map>

namespace qm {

std::string DesktopControlHints::words(const std::string& text) const {
    // Each key must equal the incoming hint to the letter, case and punctuation included; a hint
    // reworded elsewhere comes back unchanged, still in its touch wording.
    static const std::map<std::string, std::string> desktop = {
        {"Tilt the device to move aim to target's head.", "Move the mouse to bring the aim to the target's head."},
        {"Keep a finger on the screen to steady the aim; lift it to shoot.",
         "Hold the left button to steady the aim; release it to shoot."},
        {"Hold the device the way you want to play, then press AIM.", "Press C to level the aim again."},
        {"RECALIBRATE AIM", "PRESS C TO LEVEL AIM"},
    };
    auto found = desktop.find(text);
    return found == desktop.end() ? text : found->second;
}

}  // namespace qm
