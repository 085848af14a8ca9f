#pragma once
#include <filesystem>
#include <string>

#include "platform/Graphics.h"

namespace qm {

// One picture of all the art the asset manifest names, to judge it by eye:
// every texture as a labelled thumbnail (found the way the texture registry
// finds it), then a strip of frames for each animation of each sprite sheet
// (cut out through the frame registry). Missing pictures show as magenta.
class AssetContactSheet {
public:
    struct Summary {
        int textures = 0;
        int missing = 0;  // textures the registry's lookup could not load
        int strips = 0;
    };

    // The manifest is resources/assets.json unless given.
    static Image compose(const std::filesystem::path& manifest, Summary* summary = nullptr, std::string* error = nullptr);
    static bool write(const std::filesystem::path& file, const std::filesystem::path& manifest, Summary* summary = nullptr,
                      std::string* error = nullptr);
    static std::filesystem::path defaultManifest();
};

}  // namespace qm
