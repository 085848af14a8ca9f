#pragma once
#include <string>

#include "core/Value.h"

namespace qm::test {

// resources/assets.json, read once (null when it cannot be read).
const Value& assetManifest();
// A texture file's stem: "walking_1024.png" is "walking".
std::string textureStem(const std::string& file);

}  // namespace qm::test
