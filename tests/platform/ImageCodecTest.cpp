#include "platform/ImageCodec.h"

#include <gtest/gtest.h>

#include "core/FileUtil.h"
#include "support/DrawingTest.h"

namespace qm {
namespace {

std::string pngBytes(const Image& image) {
    test::TempDir dir;
    EXPECT_TRUE(ImageCodec::writePng(dir / "x.png", image));
    return readFile(dir / "x.png").value_or("");
}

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
    EXPECT_EQ(decoded.image->rgba, premultiplied.rgba);
}

TEST(ImageCodecTest, BadDataGivesAnErrorNotAnImage) {
    std::string png = pngBytes(test::solidImage(16, 16, 1, 2, 3));
    // A header claiming 100000 x 100000 pixels (the IHDR width and height).
    std::string huge = png;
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
    EXPECT_NE(missing.error.find("x.png"), std::string::npos);
}

TEST(ImageCodecTest, WritingNothingFailsAndThePlaceholderIsAChecker) {
    test::TempDir dir;
    std::string error;
    EXPECT_FALSE(ImageCodec::writePng(dir / "none.png", Image{}, &error));
    EXPECT_FALSE(error.empty());
    Image p = ImageCodec::placeholder(16, 8);
    ASSERT_EQ(p.rgba.size(), 16u * 16u * 4u);
    auto pixel = [&](int x, int y) { return std::vector<uint8_t>(&p.rgba[size_t(y * 16 + x) * 4], &p.rgba[size_t(y * 16 + x) * 4 + 4]); };
    EXPECT_EQ(pixel(0, 0), (std::vector<uint8_t>{255, 0, 255, 255}));
    EXPECT_EQ(pixel(8, 0), (std::vector<uint8_t>{0, 0, 0, 255}));
    EXPECT_EQ(pixel(8, 8), pixel(0, 0));
}

}  // namespace
}  // namespace qm
