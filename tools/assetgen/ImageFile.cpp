/*
 * Encodes a canvas as a PNG in memory, then writes the finished bytes to disk. Pixels are filtered
 * row by row, compressed as one block and wrapped in checksummed chunks before writeBytes opens
 * the file, so an encoding failure leaves the disk untouched. Failures return false and fill the
 * error text when the caller passed one.
 */
#include "ImageFile.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <system_error>

#include <zlib.h>

namespace qm::assetgen {
namespace {

// Most significant byte first, as PNG requires.
void put32(std::string& s, uint32_t v) {
    for (int i = 3; i >= 0; --i) s.push_back(char((v >> (8 * i)) & 0xff));
}

// The length counts the data alone, while the checksum also covers the four-letter type.
void chunk(std::string& png, const char* type, const std::string& data) {
    put32(png, uint32_t(data.size()));
    std::string body = std::string(type, 4) + data;
    png += body;
    put32(png, uint32_t(crc32(0, reinterpret_cast<const Bytef*>(body.data()), uInt(body.size()))));
}

}  // namespace

bool writePng(const std::filesystem::path& file, const Canvas& canvas, std::string* error) {
    if (canvas.empty()) {
        if (error) *error = "empty picture";
        return false;
    }
    const int w = canvas.width(), h = canvas.height();
    std::vector<uint8_t> rgba = canvas.toRgba8();
    // Every row filtered with "Sub" (the difference to the pixel on the left): cheap, and it
    // lets zlib pack flat colours and gradients well.
    const size_t stride = size_t(w) * 4;
    // One filter byte precedes each row: a width of 100 takes 401 bytes.
    std::vector<uint8_t> raw((stride + 1) * size_t(h));
    for (int y = 0; y < h; ++y) {
        uint8_t* out = &raw[(stride + 1) * size_t(y)];
        const uint8_t* in = &rgba[stride * size_t(y)];
        out[0] = 1;
        // The first pixel has no left neighbour, so it is stored as it is. The other differences
        // wrap modulo 256: 10 after 250 is stored as 16.
        std::memcpy(out + 1, in, 4);
        for (size_t i = 4; i < stride; ++i) out[1 + i] = uint8_t(in[i] - in[i - 4]);
    }
    uLongf packedSize = compressBound(uLong(raw.size()));
    std::string packed(packedSize, '\0');
    if (compress2(reinterpret_cast<Bytef*>(packed.data()), &packedSize, raw.data(), uLong(raw.size()), 3) != Z_OK) {
        if (error) *error = "cannot compress " + file.string();
        return false;
    }
    // compress2 replaced the worst-case bound with the real size; the unused tail must go.
    packed.resize(packedSize);
    std::string png = "\x89PNG\r\n\x1a\n";
    std::string ihdr;
    put32(ihdr, uint32_t(w));
    put32(ihdr, uint32_t(h));
    // The explicit length is needed because the zero bytes would end a plain C string early.
    ihdr += std::string("\x08\x06\x00\x00\x00", 5);  // 8 bits, RGBA, deflate, standard filters, no interlace
    chunk(png, "IHDR", ihdr);
    chunk(png, "IDAT", packed);
    chunk(png, "IEND", "");
    return writeBytes(file, png, error);
}

bool writeBytes(const std::filesystem::path& file, const std::string& bytes, std::string* error) {
    std::error_code ec;
    // A failure here isn't reported by itself; the stream then can't open and the check below
    // catches it.
    std::filesystem::create_directories(file.parent_path(), ec);
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), std::streamsize(bytes.size()));
    if (!out) {
        if (error) *error = "cannot write " + file.string();
        return false;
    }
    return true;
}

}  // namespace qm::assetgen
