#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "Atlas.h"
#include "Canvas.h"

namespace qm::assetgen {

// Where generated files go, below the build's generated folder: images/ (PNG),
// atlases/ (frame records per sheet) and sounds/ (WAV).
class Output {
public:
    Output(std::filesystem::path root, const nlohmann::json& manifest) : root_(std::move(root)), manifest_(manifest) {}

    const nlohmann::json& manifest() const { return manifest_; }
    const std::filesystem::path& root() const { return root_; }

    // A texture of the registry: images/STEM_SIZE.png, SIZE from the entry (1024 unless given).
    bool texture(const std::string& stem, const nlohmann::json& entry, const Canvas& canvas, std::string* error) const;
    static int textureSize(const nlohmann::json& entry);
    // A picture the views name by file: images/NAME.
    bool image(const std::string& fileName, const Canvas& canvas, std::string* error) const;
    bool atlas(const std::string& stem, const Atlas& atlas, std::string* error) const;
    // 16-bit mono PCM.
    bool sound(const std::string& stem, const std::vector<float>& samples, int rate, std::string* error) const;

private:
    std::filesystem::path root_;
    const nlohmann::json& manifest_;
};

}  // namespace qm::assetgen
