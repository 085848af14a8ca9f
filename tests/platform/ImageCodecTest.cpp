/*
 * Checks PNG writing and decoding, the packing of pixels to 16 bits and the placeholder picture.
 * PNG files hold straight colours while an Image in memory has them multiplied by alpha, so the
 * tests compare premultiplied bytes. To reach row filters and chunk layouts that the writer need
 * not produce, the helpers here build PNG files byte by byte with zlib. Damaged input must give an
 * error text and no image.
 */
#include "platform/ImageCodec.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstring>
#include <random>

#include "core/FileUtil.h"
#include "support/DrawingTest.h"

namespace qm {
namespace {

// Goes through a temporary file because the writer takes a path. If the file cannot be read the
// result is empty.
std::string pngBytes(const Image& image) {
    test::TempDir dir;
    EXPECT_TRUE(ImageCodec::writePng(dir / "x.png", image));
    return readFile(dir / "x.png").value_or("");
}

// The span only borrows the string, which must outlive it.
std::span<const uint8_t> bytesOf(const std::string& s) {
    return {reinterpret_cast<const uint8_t*>(s.data()), s.size()};
}

TEST(ImageCodecTest, PngRoundTripKeepsPixelsAndPremultipliesAlpha) {
    Image premultiplied = test::solidImage(3, 2, 200, 100, 0, 128);
    EXPECT_EQ(premultiplied.rgba[0], 100);  // 200 * 128 / 255
    std::string png = pngBytes(premultiplied);
    auto decoded = ImageCodec::decodeMemory(bytesOf(png));
    ASSERT_TRUE(decoded.image) << decoded.error;
    EXPECT_EQ(decoded.image->width, 3);
    EXPECT_EQ(decoded.image->height, 2);
    // The writer has to divide by alpha and the decoder to multiply again: 100 at alpha 128 goes
    // out as about 199 and must come back as 100.
    EXPECT_EQ(decoded.image->rgba, premultiplied.rgba);
}

// PNG numbers have their high byte first: 0x01020304 is written as 01 02 03 04.
void put32(std::string& out, uint32_t v) {
    for (int shift : {24, 16, 8, 0}) out += char((v >> shift) & 0xff);
}

// The length counts the body alone, while the checksum covers the type and the body.
void chunk(std::string& png, const char* type, const std::string& body) {
    put32(png, uint32_t(body.size()));
    const std::string typed = type + body;
    png += typed;
    put32(png, uint32_t(crc32(0, reinterpret_cast<const Bytef*>(typed.data()), uInt(typed.size()))));
}

// Picks the neighbour closest to a + b - c. For 10, 20 and 12 that is 18, so the result is 20.
// Ties go to a, then b, an order the PNG format fixes.
uint8_t paethOf(int a, int b, int c) {
    const int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
    return uint8_t(pa <= pb && pa <= pc ? a : pb <= pc ? b : c);
}

// A PNG of straight pixels (`channels` 4: RGBA, 3: RGB) whose rows take the five
// filters in turn, its compressed data split over two IDAT chunks.
std::string pngWithEveryFilter(const std::vector<uint8_t>& straight, int w, int h, int channels) {
    const size_t stride = size_t(w) * size_t(channels), bpp = size_t(channels);
    std::string raw;
    for (int y = 0; y < h; ++y) {
        const uint8_t* row = &straight[size_t(y) * stride];
        // The first row has nothing above it; its missing neighbours count as 0.
        const uint8_t* up = y ? row - stride : nullptr;
        const int filter = y % 5;
        raw += char(filter);
        for (size_t i = 0; i < stride; ++i) {
            // Neighbours are taken one whole pixel back, so a channel is predicted from the same
            // channel, and from the original bytes, not the filtered ones.
            const int a = i >= bpp ? row[i - bpp] : 0, b = up ? up[i] : 0, c = up && i >= bpp ? up[i - bpp] : 0;
            const int predicted = filter == 1 ? a : filter == 2 ? b : filter == 3 ? (a + b) / 2 : filter == 4 ? paethOf(a, b, c) : 0;
            // The difference wraps at 256: 5 predicted as 10 is stored as 251, and adding 10 gives
            // 5 again.
            raw += char(uint8_t(row[i] - predicted));
        }
    }
    uLongf size = compressBound(uLong(raw.size()));
    std::string packed(size, '\0');
    EXPECT_EQ(compress2(reinterpret_cast<Bytef*>(packed.data()), &size, reinterpret_cast<const Bytef*>(raw.data()),
                        uLong(raw.size()), 6),
              Z_OK);
    // compress2 has replaced the upper bound in size by the real length; the spare bytes must go
    // before the data is split.
    packed.resize(size);
    std::string png = "\x89PNG\r\n\x1a\n", ihdr;
    put32(ihdr, uint32_t(w));
    put32(ihdr, uint32_t(h));
    // The length is given because the text contains zero bytes, which would otherwise end it
    // early.
    ihdr += std::string(channels == 4 ? "\x08\x06\x00\x00\x00" : "\x08\x02\x00\x00\x00", 5);
    chunk(png, "IHDR", ihdr);
    chunk(png, "tEXt", std::string("Comment\0made by the test", 24));  // an ancillary chunk is passed over
    // The halves are one zlib stream, so a decoder that treats each chunk by itself fails.
    chunk(png, "IDAT", packed.substr(0, packed.size() / 2));
    chunk(png, "IDAT", packed.substr(packed.size() / 2));
    chunk(png, "IEND", "");
    return png;
}

TEST(ImageCodecTest, EveryRowFilterOfRgbaAndRgbDecodesToThePremultipliedPixels) {
    // A fixed seed gives the same picture on every run.
    std::mt19937 random(7);
    const int w = 37, h = 23;
    for (int channels : {4, 3}) {
        std::vector<uint8_t> straight(size_t(w) * h * size_t(channels));
        for (size_t i = 0; i < straight.size(); ++i) {
            // Gradients, noise, and alphas of 0, 255 and in between.
            const size_t pixel = i / size_t(channels);
            straight[i] = uint8_t(pixel % 3 == 0 ? random() : pixel * 7 + i % size_t(channels) * 50);
            if (channels == 4 && i % 4 == 3) straight[i] = uint8_t(pixel % 4 == 0 ? 0 : pixel % 4 == 1 ? 255 : random());
        }
        Image expected;
        expected.width = w;
        expected.height = h;
        for (size_t p = 0; p < size_t(w) * h; ++p) {
            for (int c = 0; c < 3; ++c) expected.rgba.push_back(straight[p * size_t(channels) + size_t(c)]);
            // Decoded images have four channels in both cases; pixels from RGB are opaque.
            expected.rgba.push_back(channels == 4 ? straight[p * 4 + 3] : 255);
        }
        // Uses the codec's own rounding, so a difference below points to filters or chunks and not
        // to premultiplying.
        ImageCodec::premultiply(expected);
        const std::string png = pngWithEveryFilter(straight, w, h, channels);
        auto decoded = ImageCodec::decodeMemory(bytesOf(png));
        ASSERT_TRUE(decoded.image) << channels << ": " << decoded.error;
        EXPECT_EQ(decoded.image->width, w);
        EXPECT_EQ(decoded.image->height, h);
        EXPECT_EQ(decoded.image->rgba, expected.rgba) << channels << " channels";
        // Cut inside the compressed data: an error, not a picture with rows missing.
        auto cut = ImageCodec::decodeMemory(bytesOf(png).first(png.size() - 40));
        // The 40 bytes missing are the 12 of IEND, the 4 of the last checksum and 24 of compressed
        // data.
        EXPECT_FALSE(cut.image) << channels;
    }
}

// For packed images only, where a pixel takes 2 bytes. Copying avoids an unaligned read.
uint16_t wordAt(const Image& image, size_t pixel) {
    uint16_t word = 0;
    std::memcpy(&word, &image.rgba[pixel * 2], 2);
    return word;
}

TEST(ImageCodecTest, PicturesPackTo16BitsOnlyWhereTheLevelsLostDoNotShow) {
    // Opaque: RGB565, each channel rounded to its nearest level.
    Image opaque = test::solidImage(4, 4, 255, 128, 9);
    ImageCodec::packForUpload(opaque);
    EXPECT_EQ(opaque.format, PixelFormat::Rgb565);
    ASSERT_EQ(opaque.rgba.size(), size_t(4 * 4 * 2));
    // 255 becomes 31 of 31, 128 * 63 / 255 = 31.6 becomes 32, and 9 * 31 / 255 = 1.09 becomes 1.
    EXPECT_EQ(wordAt(opaque, 5), uint16_t(31 << 11 | 32 << 5 | 1));
    // A sprite: see-through around an opaque body with one soft edge pixel.
    Image sprite = test::solidImage(4, 4, 0, 0, 0, 0);
    for (size_t p : {5u, 6u, 9u, 10u, 13u, 14u, 1u, 2u})
        for (int c = 0; c < 4; ++c) sprite.rgba[p * 4 + size_t(c)] = c == 1 ? 0 : 255;
    for (int c = 0; c < 4; ++c) sprite.rgba[12 * 4 + size_t(c)] = c == 3 ? 136 : 120;  // premultiplied: colour <= alpha
    ImageCodec::packForUpload(sprite);
    EXPECT_EQ(sprite.format, PixelFormat::Rgba4444);
    EXPECT_EQ(wordAt(sprite, 0), 0);
    // Four bits each for red, green, blue and alpha from the top: opaque magenta is F0FF.
    EXPECT_EQ(wordAt(sprite, 5), uint16_t(0xF0FF));
    // 120 * 15 / 255 = 7.06 gives 7 and 136 * 15 / 255 gives 8, so colour stays below alpha after
    // rounding too.
    EXPECT_EQ(wordAt(sprite, 12), uint16_t(0x7778)) << "a colour never above its alpha";
    // A soft grey shade, see-through over most of it, keeps its 8 bits of alpha
    // as grey and alpha; a channel off by two levels is still grey.
    Image shade = test::solidImage(4, 4, 10, 10, 10, 100);
    const uint8_t grey = shade.rgba[0];
    // Byte 2 of pixel 3 is its blue channel, still at 4 bytes a pixel.
    shade.rgba[3 * 4 + 2] = uint8_t(grey + 2);
    ImageCodec::packForUpload(shade);
    EXPECT_EQ(shade.format, PixelFormat::LuminanceAlpha88);
    ASSERT_EQ(shade.rgba.size(), size_t(4 * 4 * 2));
    EXPECT_EQ(shade.rgba[0], grey);
    EXPECT_EQ(shade.rgba[1], 100);
    // Now at 2 bytes a pixel. The average of grey, grey and grey + 2 is grey + 0.67, which rounds
    // to grey + 1.
    EXPECT_EQ(shade.rgba[3 * 2], grey + 1);
    // A soft coloured one (a flash) stays as it is.
    Image flash = test::solidImage(4, 4, 90, 10, 10, 100);
    const Image before = flash;
    ImageCodec::packForUpload(flash);
    EXPECT_EQ(flash.format, PixelFormat::Rgba8888);
    EXPECT_EQ(flash.rgba, before.rgba);
}

TEST(ImageCodecTest, BadDataGivesAnErrorNotAnImage) {
    std::string png = pngBytes(test::solidImage(16, 16, 1, 2, 3));
    // A header claiming 100000 x 100000 pixels (the IHDR width and height).
    std::string huge = png;
    // The signature takes 8 bytes and the chunk's length and type 4 each, so the width starts at
    // 16 and the height at 20. The bytes 00 01 86 A0 make 100000.
    for (int i : {16, 20}) {
        huge[size_t(i)] = 0;
        huge[size_t(i) + 1] = 0x01;
        huge[size_t(i) + 2] = char(0x86);
        huge[size_t(i) + 3] = char(0xA0);
    }
    struct Case {
        const char* what;
        std::string bytes;
    };
    for (const Case& c : {Case{"empty", ""}, Case{"garbage", std::string(64, 'x')},
                          Case{"truncated", png.substr(0, png.size() / 2)}, Case{"huge", huge}}) {
        auto r = ImageCodec::decodeMemory(bytesOf(c.bytes));
        EXPECT_FALSE(r.image) << c.what;
        EXPECT_FALSE(r.error.empty()) << c.what;
    }
    auto missing = ImageCodec::decodeFile("/nonexistent/x.png");
    EXPECT_FALSE(missing.image);
    // The message names the file, so a missing picture can be found from the log.
    EXPECT_NE(missing.error.find("x.png"), std::string::npos);
}

TEST(ImageCodecTest, WritingNothingFailsAndThePlaceholderIsAChecker) {
    test::TempDir dir;
    std::string error;
    EXPECT_FALSE(ImageCodec::writePng(dir / "none.png", Image{}, &error));
    EXPECT_FALSE(error.empty());
    Image p = ImageCodec::placeholder(16, 8);
    // The first argument is the side of the square and the second the side of a cell: 16 by 16
    // pixels in cells of 8.
    ASSERT_EQ(p.rgba.size(), 16u * 16u * 4u);
    auto pixel = [&](int x, int y) { return std::vector<uint8_t>(&p.rgba[size_t(y * 16 + x) * 4], &p.rgba[size_t(y * 16 + x) * 4 + 4]); };
    EXPECT_EQ(pixel(0, 0), (std::vector<uint8_t>{255, 0, 255, 255}));
    EXPECT_EQ(pixel(8, 0), (std::vector<uint8_t>{0, 0, 0, 255}));
    // One cell across and one down gives the first colour again, as on a chessboard.
    EXPECT_EQ(pixel(8, 8), pixel(0, 0));
}

}  // namespace
}  // namespace qm
