// Every form a texture goes up in draws the pixels it was given, with real GL ES
// on SDL's offscreen driver (the software rasteriser): a wrong form or row size
// shows as wrong colours across the whole picture, as text or a background would.
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/desktop/GlGraphics.h"
#include "platform/desktop/SdlWindow.h"

namespace qm {
namespace {

constexpr int kSize = 8;
constexpr float kQuad[] = {0, 0, 1, 0, 0, 1, 1, 1};  // the whole framebuffer

struct Form {
    const char* name;
    PixelFormat format;
    std::vector<uint8_t> pixel;  // one pixel in that form, repeated over the picture
    Color expected;              // what it draws over black, premultiplied blending
};

class TextureFormsTest : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        SdlWindow::Options options;
        options.width = kSize;
        options.height = kSize;
        options.offscreen = true;
        options.resizable = false;
        options.vsync = false;
        std::string error;
        window = SdlWindow::open(options, &error);
        if (window) gl = std::shared_ptr<GlGraphics>(GlGraphics::create(window, &error));
        if (!gl) GTEST_SKIP() << "no offscreen GL ES context: " << error;
        framebuffer = gl->createFramebuffer();
        gl->bindFramebuffer(framebuffer);
        gl->setViewport(0, 0, kSize, kSize);
        gl->matrixMode(MatrixMode::Projection);
        gl->loadIdentity();
        gl->ortho(0, 1, 0, 1, -1, 1);
        gl->matrixMode(MatrixMode::ModelView);
        gl->loadIdentity();
        gl->setBlend(BlendMode::Premultiplied);
        gl->setColor({1, 1, 1, 1});
    }
    void TearDown() override {
        if (gl && framebuffer.exists()) gl->deleteFramebuffer(framebuffer);
    }
    // The texture drawn over the whole framebuffer; the pixel at its centre.
    std::array<int, 4> drawn(TextureId texture) {
        gl->clear({0, 0, 0, 1});
        gl->bindTexture(texture);
        gl->drawTriangleStrip(kQuad, kQuad);
        return centre();
    }
    std::array<int, 4> centre() {
        const Image pixels = gl->readPixels(0, 0, kSize, kSize);
        const uint8_t* p = &pixels.rgba[(size_t(kSize / 2) * kSize + kSize / 2) * 4];
        return {p[0], p[1], p[2], p[3]};
    }
    static Image picture(PixelFormat format, const std::vector<uint8_t>& pixel) {
        Image image;
        image.width = image.height = kSize;
        image.format = format;
        for (int i = 0; i < kSize * kSize; ++i) image.rgba.insert(image.rgba.end(), pixel.begin(), pixel.end());
        return image;
    }

    std::shared_ptr<SdlWindow> window;
    std::shared_ptr<GlGraphics> gl;
    Framebuffer framebuffer;
};

void expectNear(const std::array<int, 4>& got, Color expected, const char* name) {
    const float want[] = {expected.r, expected.g, expected.b};
    for (int c = 0; c < 3; ++c) EXPECT_NEAR(got[size_t(c)], want[c] * 255, 3) << name << " channel " << c;
}

TEST_F(TextureFormsTest, EachFormDrawsItsPixelsAndGreyPagesTakeNewRows) {
    auto word = [](uint16_t v) { return std::vector<uint8_t>{uint8_t(v & 0xff), uint8_t(v >> 8)}; };
    const Form forms[] = {
        {"RGBA 8888", PixelFormat::Rgba8888, {200, 100, 50, 255}, {200 / 255.f, 100 / 255.f, 50 / 255.f, 1}},
        {"RGB 565", PixelFormat::Rgb565, word(0xF800 | (32 << 5)), {1, 32 / 63.f, 0, 1}},
        {"RGBA 4444", PixelFormat::Rgba4444, word(0x840F), {8 / 15.f, 4 / 15.f, 0, 1}},
        // Half-covered white text: grey 128 with alpha 128, premultiplied, over black.
        {"grey and alpha", PixelFormat::LuminanceAlpha88, {128, 128}, {128 / 255.f, 128 / 255.f, 128 / 255.f, 1}},
    };
    for (const Form& form : forms) {
        const TextureId texture = gl->createTexture(picture(form.format, form.pixel), form.name);
        ASSERT_NE(texture, 0u) << form.name;
        expectNear(drawn(texture), form.expected, form.name);
        gl->deleteTexture(texture);
    }

    // A glyph page takes its new rows in place.
    Image page = picture(PixelFormat::LuminanceAlpha88, {0, 0});
    const TextureId texture = gl->createTexture(page, "glyphs");
    expectNear(drawn(texture), {0, 0, 0, 1}, "empty page");
    std::fill(page.rgba.begin(), page.rgba.end(), uint8_t(255));
    ASSERT_TRUE(gl->updateTextureRows(texture, page, 0, kSize));
    expectNear(drawn(texture), {1, 1, 1, 1}, "page with new rows");
}

// A fill draws its colour exactly, and the texture bound before it draws after it without a new bind.
TEST_F(TextureFormsTest, AFillDrawsItsColourAndLeavesTheBoundTexture) {
    const TextureId texture = gl->createTexture(picture(PixelFormat::Rgba8888, {200, 100, 50, 255}), "picture");
    gl->bindTexture(texture);
    gl->clear({0, 0, 0, 1});
    gl->setColor({51 / 255.f, 102 / 255.f, 153 / 255.f, 1});
    gl->drawTriangleStrip(kQuad, {});
    EXPECT_EQ(centre(), (std::array<int, 4>{51, 102, 153, 255}));

    gl->setColor({1, 1, 1, 1});
    gl->drawTriangleStrip(kQuad, kQuad);
    expectNear(centre(), {200 / 255.f, 100 / 255.f, 50 / 255.f, 1}, "the picture after the fill");
    EXPECT_EQ(gl->boundTexture(), texture);
}

}  // namespace
}  // namespace qm
