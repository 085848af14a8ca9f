#pragma once
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "Output.h"

namespace qm::assetgen {

// One file (or a file and its atlas) to make.
struct ArtJob {
    std::string section;  // "textures", "images" or "sounds"
    std::string name;
    std::string kind;
    const nlohmann::json* entry = nullptr;
    int cost = 1;  // rough work, to start the dearest first
};

// Knows which drawing or synthesis makes each kind of the manifest's entries.
class ArtBook {
public:
    static std::vector<ArtJob> jobs(const nlohmann::json& manifest);
    static bool make(const Output& out, const ArtJob& job, std::string* error);
};

}  // namespace qm::assetgen
