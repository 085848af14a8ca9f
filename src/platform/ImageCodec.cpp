#include "platform/ImageCodec.h"

#include <algorithm>
#include <bit>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <optional>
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
#include <zlib.h>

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

uint32_t read32(const uint8_t* p) { return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3]; }

uint8_t paeth(int a, int b, int c) {
    const int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
    if (pa <= pb && pa <= pc) return uint8_t(a);
    return uint8_t(pb <= pc ? b : c);
}

// Undoes a row's PNG filter in place; `above` is the previous unfiltered row (zeros for the first).
bool unfilterRow(uint8_t filter, uint8_t* row, const uint8_t* above, size_t stride, size_t bpp) {
    switch (filter) {
        case 0: return true;
        case 1:
            for (size_t i = bpp; i < stride; ++i) row[i] = uint8_t(row[i] + row[i - bpp]);
            return true;
        case 2:
            for (size_t i = 0; i < stride; ++i) row[i] = uint8_t(row[i] + above[i]);
            return true;
        case 3:
            for (size_t i = 0; i < stride; ++i)
                row[i] = uint8_t(row[i] + ((i >= bpp ? row[i - bpp] : 0) + above[i]) / 2);
            return true;
        case 4:
            for (size_t i = 0; i < stride; ++i)
                row[i] = uint8_t(row[i] + paeth(i >= bpp ? row[i - bpp] : 0, above[i], i >= bpp ? above[i - bpp] : 0));
            return true;
        default: return false;
    }
}

static_assert(std::endian::native == std::endian::little, "pixels are read four bytes at a time, alpha last");

// Four bytes added to four bytes, each byte on its own (no carry from one to the next).
inline uint32_t addBytes(uint32_t a, uint32_t b) {
    return ((a & 0x7f7f7f7fu) + (b & 0x7f7f7f7fu)) ^ ((a ^ b) & 0x80808080u);
}

// (c * a + 127) / 255 without a division: exact for every c and a of 0..255.
inline uint8_t premultiplied(unsigned c, unsigned a) {
    const unsigned v = c * a + 127;
    return uint8_t((v + 1 + (v >> 8)) >> 8);
}

// One unfiltered RGBA row into the image, premultiplied.
void putRgbaRow(const uint8_t* in, uint8_t* out, size_t w) {
    for (size_t x = 0; x < w; ++x, in += 4, out += 4) {
        const unsigned a = in[3];
        if (a == 255 || a == 0) {
            const uint32_t zero = 0;
            std::memcpy(out, a ? in : reinterpret_cast<const uint8_t*>(&zero), 4);
            continue;
        }
        for (int c = 0; c < 3; ++c) out[c] = premultiplied(in[c], a);
        out[3] = uint8_t(a);
    }
}

// The "Sub" filter of an RGBA row undone and the row premultiplied in one pass,
// a pixel at a time (the filter assetgen writes). `row` keeps the straight pixels
// for the next row's filter.
void putSubRgbaRow(uint8_t* row, uint8_t* out, size_t w) {
    uint32_t left = 0;
    for (size_t x = 0; x < w; ++x, row += 4, out += 4) {
        uint32_t d;
        std::memcpy(&d, row, 4);
        left = addBytes(d, left);
        std::memcpy(row, &left, 4);
        const unsigned a = left >> 24;  // the alpha byte, the last in memory
        if (a == 255 || a == 0) {
            const uint32_t pixel = a ? left : 0;
            std::memcpy(out, &pixel, 4);
            continue;
        }
        for (int c = 0; c < 3; ++c) out[c] = premultiplied(row[c], a);
        out[3] = uint8_t(a);
    }
}

// The pictures the game ships (8-bit RGBA or RGB, not interlaced, as assetgen
// writes them) inflated a row at a time straight into the image's own pixels,
// unfiltered and premultiplied there: no whole-picture buffers beside the
// result, and zlib's inflate rather than stb's. Anything else, or anything
// amiss, is left to stb (nullopt), which also gives the error for a bad file.
std::optional<Image> decodeShippedPng(std::span<const uint8_t> bytes) {
    static const uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (bytes.size() < 8 + 25 || std::memcmp(bytes.data(), kSignature, 8) != 0) return std::nullopt;
    const uint8_t* ihdr = bytes.data() + 8;
    if (read32(ihdr) != 13 || std::memcmp(ihdr + 4, "IHDR", 4) != 0) return std::nullopt;
    const uint32_t w = read32(ihdr + 8), h = read32(ihdr + 12);
    const uint8_t depth = ihdr[16], colour = ihdr[17], interlace = ihdr[20];
    if (w == 0 || h == 0 || w > uint32_t(kMaxSide) || h > uint32_t(kMaxSide) || depth != 8 ||
        (colour != 6 && colour != 2) || ihdr[18] != 0 || ihdr[19] != 0 || interlace != 0)
        return std::nullopt;
    const size_t bpp = colour == 6 ? 4 : 3, stride = size_t(w) * bpp;
    Image image;
    image.width = int(w);
    image.height = int(h);
    image.rgba.resize(size_t(w) * h * 4);
    // A row and its filter byte are inflated into one line while the other holds
    // the row above, unfiltered (zeros before the first); they swap after each row.
    std::vector<uint8_t> lines(2 * (stride + 1), 0);
    uint8_t* line = lines.data();
    uint8_t* above = lines.data() + stride + 1;
    z_stream z{};
    // Raw deflate: the zlib header is skipped below and its checksum left unchecked
    // (the pictures come from the build; a damaged stream still fails to inflate).
    if (inflateInit2(&z, -15) != Z_OK) return std::nullopt;
    size_t at = 8 + 25, row = 0;
    bool ok = true, ended = false, header = true;
    z.next_out = line;
    z.avail_out = uInt(stride + 1);
    while (ok && !ended && row < h && at + 12 <= bytes.size()) {
        const uint32_t length = read32(bytes.data() + at);
        const uint8_t* type = bytes.data() + at + 4;
        if (length > bytes.size() - at - 12) break;
        const uint8_t* data = bytes.data() + at + 8;
        at += size_t(length) + 12;
        if (std::memcmp(type, "IEND", 4) == 0) break;
        if (std::memcmp(type, "IDAT", 4) != 0) {
            if (!(type[0] & 0x20)) ok = false;  // a critical chunk this path does not know (a palette…)
            continue;
        }
        uInt skip = 0;
        if (header) {
            // Deflate, no preset dictionary, and a valid header check.
            if (length < 2 || (data[0] & 0x0f) != 8 || (data[1] & 0x20) || ((data[0] << 8) | data[1]) % 31 != 0) {
                ok = false;
                break;
            }
            skip = 2;
            header = false;
        }
        z.next_in = const_cast<Bytef*>(data + skip);
        z.avail_in = uInt(length - skip);
        while (ok && z.avail_in > 0 && row < h) {
            const int status = inflate(&z, Z_NO_FLUSH);
            if (status != Z_OK && status != Z_STREAM_END && status != Z_BUF_ERROR) ok = false;
            if (ok && z.avail_out == 0) {
                uint8_t* pixels = line + 1;
                uint8_t* out = &image.rgba[row * size_t(w) * 4];
                if (bpp == 4 && line[0] == 1) {
                    putSubRgbaRow(pixels, out, w);
                } else {
                    ok = unfilterRow(line[0], pixels, above + 1, stride, bpp);
                    if (bpp == 4) {
                        putRgbaRow(pixels, out, w);
                    } else {
                        for (size_t x = 0; x < w; ++x) {
                            std::memcpy(out + x * 4, pixels + x * 3, 3);
                            out[x * 4 + 3] = 255;
                        }
                    }
                }
                ++row;
                std::swap(line, above);
                z.next_out = line;
                z.avail_out = uInt(stride + 1);
            }
            if (status == Z_STREAM_END) {
                ended = true;
                break;
            }
            if (status == Z_BUF_ERROR && z.avail_in > 0 && z.avail_out > 0) ok = false;
        }
    }
    inflateEnd(&z);
    if (!ok || row != h) return std::nullopt;
    return image;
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

bool ImageCodec::readSize(std::span<const uint8_t> bytes, int& width, int& height, std::string* error) {
    int w = 0, h = 0;
    if (std::string why = headerError(bytes, w, h); !why.empty()) {
        if (error) *error = why;
        return false;
    }
    width = w;
    height = h;
    return true;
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
    if (std::optional<Image> shipped = decodeShippedPng(bytes)) return {std::move(shipped), {}};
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

void ImageCodec::packForUpload(Image& image) {
    if (image.format != PixelFormat::Rgba8888 || image.rgba.size() < size_t(image.width) * size_t(image.height) * 4)
        return;
    const size_t count = size_t(image.width) * size_t(image.height);
    size_t seen = 0, partly = 0;  // pixels not fully transparent; of them, those not fully opaque
    for (size_t i = 3; i < count * 4; i += 4) {
        seen += image.rgba[i] != 0;
        partly += image.rgba[i] != 0 && image.rgba[i] != 255;
    }
    const bool opaque = seen == count && partly == 0;
    // Sixteen levels of alpha show as rings in a soft gradient (a scope's shade, a
    // flash, smoke), while a sprite's anti-aliased edges and outline are too thin
    // to show them: a picture more than half of whose visible part is see-through
    // keeps 8 bits of alpha. A grey one (the scope's shade, a night mask: no
    // channel two levels from the others) keeps them as grey and alpha; a
    // coloured one stays as it is.
    if (!opaque && partly * 2 > seen) {
        constexpr int kGreyTolerance = 2;
        for (size_t i = 0; i < count * 4; i += 4) {
            const int r = image.rgba[i], g = image.rgba[i + 1], b = image.rgba[i + 2];
            if (std::max({r, g, b}) - std::min({r, g, b}) > kGreyTolerance) return;
        }
        for (size_t i = 0; i < count; ++i) {  // in place, front to back
            const uint8_t* p = &image.rgba[i * 4];
            const uint8_t grey = uint8_t(std::min<unsigned>((p[0] + p[1] + p[2] + 1) / 3, p[3]));
            const uint8_t alpha = p[3];
            image.rgba[i * 2] = grey;
            image.rgba[i * 2 + 1] = alpha;
        }
        image.rgba.resize(count * 2);
        image.rgba.shrink_to_fit();
        image.format = PixelFormat::LuminanceAlpha88;
        return;
    }
    auto level = [](unsigned v, unsigned top) { return (v * top + 127) / 255; };
    std::vector<uint8_t> packed(count * 2);
    const uint8_t* p = image.rgba.data();
    for (size_t i = 0; i < count; ++i, p += 4) {
        const uint16_t word =
            opaque ? uint16_t(level(p[0], 31) << 11 | level(p[1], 63) << 5 | level(p[2], 31))
                   : uint16_t(level(p[0], 15) << 12 | level(p[1], 15) << 8 | level(p[2], 15) << 4 | level(p[3], 15));
        std::memcpy(&packed[i * 2], &word, 2);
    }
    image.rgba = std::move(packed);
    image.format = opaque ? PixelFormat::Rgb565 : PixelFormat::Rgba4444;
}

void ImageCodec::premultiply(Image& image) {
    for (size_t i = 0; i + 3 < image.rgba.size(); i += 4) {
        unsigned a = image.rgba[i + 3];
        if (a == 255) continue;
        for (int c = 0; c < 3; ++c) image.rgba[i + c] = uint8_t((image.rgba[i + c] * a + 127) / 255);
    }
}

}  // namespace qm
