#pragma once
#include <string>

#include <nlohmann/json.hpp>

#include "Output.h"

namespace qm::assetgen {

// The scenes of the missions: backgrounds, their layers, masks, lights and
// the prop atlases cut from layer textures, in day, night and night-vision looks.
class SceneArt {
public:
    static bool make(const Output& out, const std::string& name, const nlohmann::json& entry, std::string* error);
};

}  // namespace qm::assetgen
