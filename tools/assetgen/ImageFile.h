#pragma once
#include <filesystem>
#include <string>

#include "Canvas.h"

namespace qm::assetgen {

// Writes a canvas as a PNG file (straight alpha, zlib-compressed, byte-for-byte
// the same for the same picture); false with a reason on failure.
bool writePng(const std::filesystem::path& file, const Canvas& canvas, std::string* error = nullptr);
// Writes bytes to a file, making its folder first; false with a reason on failure.
bool writeBytes(const std::filesystem::path& file, const std::string& bytes, std::string* error = nullptr);

}  // namespace qm::assetgen
