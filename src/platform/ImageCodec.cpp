#include "platform/ImageCodec.h"

#include <algorithm>
#include <climits>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#define STBI_NO_STDIO
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_WRITE_NO_STDIO
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#include <stb_image.h>
#include <stb_image_write.h>
#pragma GCC diagnostic pop

#include "core/FileUtil.h"

namespace qm {
namespace {

// Anything larger is not a texture of this game; refusing it keeps a hostile
// header from asking for gigabytes.
constexpr int kMaxSide = 8192;

void appendBytes(void* context, void* data, int size) {
    auto* out = static_cast<std::vector<uint8_t>*>(context);
    auto* bytes = static_cast<const uint8_t*>(data);
    out->insert(out->end(), bytes, bytes + size);
}

// Why the bytes cannot be decoded, judged from the header; empty when they can be tried.
std::string headerError(std::span<const uint8_t> bytes, int& w, int& h) {
    if (bytes.empty()) return "empty image data";
    if (bytes.size() > size_t(INT_MAX)) return "image data too large";
    int channels = 0;
    if (!stbi_info_from_memory(bytes.data(), int(bytes.size()), &w, &h, &channels))
        return std::string("not a readable image: ") + stbi_failure_reason();
    if (w <= 0 || h <= 0) return "image has no pixels";
    if (w > kMaxSide || h > kMaxSide)
        return "image of " + std::to_string(w) + "x" + std::to_string(h) + " pixels is too large";
    return {};
}

std::span<const uint8_t> bytesOf(const std::string& data) {
    return std::span(reinterpret_cast<const uint8_t*>(data.data()), data.size());
}

}  // namespace

bool ImageCodec::probeFile(const std::filesystem::path& path, std::string* error) {
    std::string readError;
    std::optional<std::string> data = readFile(path, &readError);
    int w = 0, h = 0;
    std::string why = data ? headerError(bytesOf(*data), w, h) : "cannot read " + path.string() + ": " + readError;
    if (why.empty()) return true;
    if (error) *error = path.filename().string() + ": " + why;
    return false;
}

void ImageCodec::decodeFilesInOrder(const std::vector<std::filesystem::path>& paths,
                                    const std::function<void(size_t, Result)>& take) {
    const size_t n = paths.size();
    std::vector<std::optional<Result>> done(n);
    std::mutex mutex;
    std::condition_variable ready;
    size_t next = 0;
    auto work = [&] {
        for (;;) {
            size_t i;
            {
                std::lock_guard lock(mutex);
                if (next >= n) return;
                i = next++;
            }
            Result r = paths[i].empty() ? Result{} : decodeFile(paths[i]);
            std::lock_guard lock(mutex);
            done[i] = std::move(r);
            ready.notify_all();
        }
    };
    const size_t threads = std::min<size_t>({n, std::max(2u, std::thread::hardware_concurrency()), 8});
    std::vector<std::thread> workers;
    for (size_t t = 0; t < threads; ++t) workers.emplace_back(work);
    for (size_t i = 0; i < n; ++i) {
        Result r;
        {
            std::unique_lock lock(mutex);
            ready.wait(lock, [&] { return done[i].has_value(); });
            r = std::move(*done[i]);
            done[i].reset();
        }
        take(i, std::move(r));
    }
    for (auto& w : workers) w.join();
}

ImageCodec::Result ImageCodec::decodeFile(const std::filesystem::path& path) {
    std::string readError;
    std::optional<std::string> data = readFile(path, &readError);
    if (!data) return {std::nullopt, "cannot read " + path.string() + ": " + readError};
    Result r = decodeMemory(bytesOf(*data));
    if (!r.image) r.error = path.filename().string() + ": " + r.error;
    return r;
}

ImageCodec::Result ImageCodec::decodeMemory(std::span<const uint8_t> bytes) {
    int w = 0, h = 0, channels = 0;
    if (std::string why = headerError(bytes, w, h); !why.empty()) return {std::nullopt, why};
    stbi_uc* pixels = stbi_load_from_memory(bytes.data(), int(bytes.size()), &w, &h, &channels, 4);
    if (!pixels) return {std::nullopt, std::string("corrupt image: ") + stbi_failure_reason()};
    Image image;
    image.width = w;
    image.height = h;
    image.rgba.assign(pixels, pixels + size_t(w) * size_t(h) * 4);
    stbi_image_free(pixels);
    premultiply(image);
    return {std::move(image), {}};
}

std::optional<std::vector<uint8_t>> ImageCodec::encodePng(const Image& image, std::string* error) {
    auto fail = [&](const std::string& message) -> std::optional<std::vector<uint8_t>> {
        if (error) *error = message;
        return std::nullopt;
    };
    if (image.empty() || image.rgba.size() != size_t(image.width) * size_t(image.height) * 4)
        return fail("no pixels to write");
    std::vector<uint8_t> straight = image.rgba;
    for (size_t i = 0; i + 3 < straight.size(); i += 4) {
        unsigned a = straight[i + 3];
        if (a == 0 || a == 255) continue;
        for (int c = 0; c < 3; ++c) straight[i + c] = uint8_t(std::min(255u, (straight[i + c] * 255u + a / 2) / a));
    }
    std::vector<uint8_t> png;
    if (!stbi_write_png_to_func(appendBytes, &png, image.width, image.height, 4, straight.data(), image.width * 4))
        return fail("PNG encoding failed");
    return png;
}

bool ImageCodec::writePng(const std::filesystem::path& path, const Image& image, std::string* error) {
    std::optional<std::vector<uint8_t>> png = encodePng(image, error);
    if (!png) return false;
    std::string data(png->begin(), png->end());
    std::string writeError;
    if (!atomicWriteFile(path, data, &writeError)) {
        if (error) *error = writeError;
        return false;
    }
    return true;
}

Image ImageCodec::placeholder(int size, int cell) {
    Image image;
    image.width = image.height = size;
    image.rgba.resize(size_t(size) * size * 4);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            bool on = ((x / cell) + (y / cell)) % 2 == 0;
            uint8_t* p = &image.rgba[(size_t(y) * size + x) * 4];
            p[0] = on ? 255 : 0;
            p[1] = 0;
            p[2] = on ? 255 : 0;
            p[3] = 255;
        }
    return image;
}

void ImageCodec::premultiply(Image& image) {
    for (size_t i = 0; i + 3 < image.rgba.size(); i += 4) {
        unsigned a = image.rgba[i + 3];
        if (a == 255) continue;
        for (int c = 0; c < 3; ++c) image.rgba[i + c] = uint8_t((image.rgba[i + c] * a + 127) / 255);
    }
}

}  // namespace qm
