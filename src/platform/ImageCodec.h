#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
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
    // Decodes the files side by side on worker threads (decoding touches nothing
    // shared) and hands each result to `take` on the calling thread, in list
    // order, as soon as it and those before it are done. An empty path gives an
    // empty result without an error.
    static void decodeFilesInOrder(const std::vector<std::filesystem::path>& paths,
                                   const std::function<void(size_t, Result)>& take);
    // The image as PNG bytes (alpha is un-premultiplied first); none and an error text on failure.
    static std::optional<std::vector<uint8_t>> encodePng(const Image& image, std::string* error = nullptr);
    // Writes straight RGBA rows (alpha is un-premultiplied first); false and an error text on failure.
    static bool writePng(const std::filesystem::path& path, const Image& image, std::string* error = nullptr);

    // What a texture that cannot be loaded draws: a magenta and black checkerboard.
    static Image placeholder(int size = 64, int cell = 8);

    static void premultiply(Image& image);
};

}  // namespace qm
