/*
 * Declares the single entry point that draws or builds one named asset from its JSON entry,
 * returning success as a bool.
 */
#pragma once
#include <string>

#include <nlohmann/json.hpp>

#include "Output.h"

namespace qm::assetgen {

class SoundArt {
public:
    static bool make(const Output& out, const std::string& name, const nlohmann::json& entry, std::string* error);
};

}  // namespace qm::assetgen
