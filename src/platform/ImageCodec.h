#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/Graphics.h"

namespace qm {

// Image files to pixels and back: PNG and JPEG decode into RGBA with
// premultiplied alpha (what texture upload expects); PNG encode for screenshots.
// Failures come back as an error text, never as a crash.
class ImageCodec {
public:
    struct Result {
        std::optional<Image> image;
        std::string error;  // set when image is empty
    };

    static Result decodeFile(const std::filesystem::path& path);
    static Result decodeMemory(std::span<const uint8_t> bytes);
    // Whether the file holds an image this codec decodes, from its header alone
    // (what decoding checks before it starts); why not otherwise.
    static bool probeFile(const std::filesystem::path& path, std::string* error = nullptr);
    // The size in pixels the bytes' header gives (PNG or JPEG), read without decoding;
    // false and why when decoding would refuse them from the header already.
    static bool readSize(std::span<const uint8_t> bytes, int& width, int& height, std::string* error = nullptr);
    // An RGBA picture packed to 16 bits a pixel for a texture: RGB565 when every
    // pixel is opaque, RGBA4444 when at most half of its visible pixels are
    // see-through (sprites, whose edges and outlines are); a soft picture (a
    // shade, a flash) as grey and alpha when it is grey, else left as it is. Each
    // channel is rounded to its nearest level, so a premultiplied colour never
    // exceeds its alpha.
    static void packForUpload(Image& image);
    // The image as PNG bytes (alpha is un-premultiplied first); none and an error text on failure.
    static std::optional<std::vector<uint8_t>> encodePng(const Image& image, std::string* error = nullptr);
    // Writes straight RGBA rows (alpha is un-premultiplied first); false and an error text on failure.
    static bool writePng(const std::filesystem::path& path, const Image& image, std::string* error = nullptr);

    // What a texture that cannot be loaded draws: a magenta and black checkerboard.
    static Image placeholder(int size = 64, int cell = 8);

    static void premultiply(Image& image);
};

}  // namespace qm
