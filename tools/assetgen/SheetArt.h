#pragma once
#include <string>

#include <nlohmann/json.hpp>

#include "Figure.h"
#include "Output.h"
#include "Poses.h"

namespace qm::assetgen {

// Sprite sheets: an 8 x 8 grid of frames, each animation of the sheet in the
// cells of its frame table, drawn by its pose in the sheet's style; plus the
// sheet's atlas description.
class SheetArt {
public:
    static bool make(const Output& out, const std::string& stem, const nlohmann::json& entry, std::string* error);
    // A style of the manifest ("police"), with what it inherits from its base.
    static Style style(const nlohmann::json& manifest, const std::string& name);
    // Draws one frame of an animation into a cell (people, or the things some sheets show instead).
    static void drawCell(Canvas& cell, const std::string& art, const std::string& pose, const Style& style,
                         const FrameInput& frame, const nlohmann::json& anim, const nlohmann::json& manifest);
};

}  // namespace qm::assetgen
