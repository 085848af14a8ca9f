/*
 * Draws through the OpenGL ES backend into a 64 by 48 offscreen window and reads pixels back to
 * see what landed where. The drawing tests make a framebuffer, bind it and set the viewport before
 * they draw. readPixels() counts rows from the bottom of the framebuffer, while screenshot()
 * returns the presented frame with its top row first, so one spot has a different y in each. The
 * last test drives an SdlDisplay over the same window and counts its callbacks.
 */
#include "platform/desktop/GlGraphics.h"

#include <gtest/gtest.h>

#include "platform/desktop/SdlDisplay.h"
#include "platform/desktop/SdlWindow.h"
#include "support/DrawingTest.h"
#include "support/RequiredServices.h"

namespace qm {
namespace {

// The real OpenGL ES 1.1 backend on SDL's offscreen driver (no display server needed).
class GlGraphicsTest : public ::testing::Test {
protected:
    void SetUp() override {
        SdlWindow::Options options;
        options.width = 64;
        options.height = 48;
        options.offscreen = true;
        std::string error;
        window = std::shared_ptr<SdlWindow>(SdlWindow::open(options, &error));
        // graphics is still null on this return, so missingGl() has to record the skip or fatal
        // failure that makes gtest pass over the test body.
        if (!window) return test::missingGl(error);
        graphics = std::shared_ptr<GlGraphics>(GlGraphics::create(window, &error));
        ASSERT_TRUE(graphics) << error;
    }
    void TearDown() override {
        // Released in the reverse order of SetUp, so the window is still there while graphics is
        // let go.
        graphics.reset();
        window.reset();
    }

    // Pixels lie row by row, four bytes each: (32, 12) in an image 64 wide starts at (12 * 64 +
    // 32) * 4 = 3200. Nothing checks the range, so x and y must lie inside a non-empty image.
    static std::vector<uint8_t> pixel(const Image& image, int x, int y) {
        const uint8_t* p = &image.rgba[(size_t(y) * size_t(image.width) + size_t(x)) * 4];
        return {p[0], p[1], p[2], p[3]};
    }

    std::shared_ptr<SdlWindow> window;
    std::shared_ptr<GlGraphics> graphics;
};

TEST_F(GlGraphicsTest, ATexturedQuadLandsWhereItWasDrawn) {
    Framebuffer fb = graphics->createFramebuffer();
    ASSERT_TRUE(fb.exists());
    EXPECT_EQ(fb.width, 64);
    EXPECT_EQ(fb.height, 48);
    graphics->bindFramebuffer(fb);
    graphics->setViewport(0, 0, fb.width, fb.height);
    graphics->clear({0, 0, 1, 1});
    graphics->matrixMode(MatrixMode::Projection);
    graphics->loadIdentity();
    graphics->ortho(-1, 1, -1, 1, -1, 1);
    graphics->matrixMode(MatrixMode::ModelView);
    graphics->loadIdentity();
    TextureId green = graphics->createTexture(test::solidImage(2, 2, 0, 255, 0), "green");
    ASSERT_NE(green, 0u);
    graphics->bindTexture(green);
    graphics->setBlend(BlendMode::Premultiplied);
    // The upper half of the screen only, so the rows' order shows too.
    const float xy[] = {-0.5f, 0.9f, -0.5f, 0.1f, 0.5f, 0.9f, 0.5f, 0.1f};
    const float uv[] = {0, 0, 0, 1, 1, 0, 1, 1};
    graphics->drawTriangleStrip(xy, uv);

    Image centre = graphics->readPixels(32, 36, 1, 1);  // GL rows count from the bottom
    EXPECT_EQ(pixel(centre, 0, 0), (std::vector<uint8_t>{0, 255, 0, 255}));
    Image corner = graphics->readPixels(1, 1, 1, 1);
    EXPECT_EQ(pixel(corner, 0, 0), (std::vector<uint8_t>{0, 0, 255, 255}));

    ASSERT_TRUE(graphics->presentRenderbuffer(fb));
    Image shot = graphics->screenshot();
    ASSERT_EQ(shot.width, 64);
    ASSERT_EQ(shot.height, 48);
    // Screenshot row 12 is row 47 - 12 = 35 from the bottom, inside the quad; row 40 is row 7,
    // below it.
    EXPECT_EQ(pixel(shot, 32, 12), (std::vector<uint8_t>{0, 255, 0, 255}));  // near the top
    EXPECT_EQ(pixel(shot, 32, 40), (std::vector<uint8_t>{0, 0, 255, 255}));  // near the bottom
    EXPECT_EQ(pixel(shot, 2, 12), (std::vector<uint8_t>{0, 0, 255, 255}));   // left of the quad
}

// New glyphs go up as the rows they changed, the rest of the texture kept.
TEST_F(GlGraphicsTest, UpdatedRowsReplaceOnlyThoseRows) {
    Framebuffer fb = graphics->createFramebuffer();
    graphics->bindFramebuffer(fb);
    graphics->setViewport(0, 0, fb.width, fb.height);
    graphics->matrixMode(MatrixMode::Projection);
    graphics->loadIdentity();
    graphics->ortho(-1, 1, -1, 1, -1, 1);
    graphics->matrixMode(MatrixMode::ModelView);
    graphics->loadIdentity();
    Image image = test::solidImage(4, 4, 0, 255, 0);
    TextureId texture = graphics->createTexture(image, "rows");
    // A row is 16 bytes, so offset 32 is the start of row 2. Each step turns one green pixel red
    // and leaves its alpha alone.
    for (size_t i = 4 * 4 * 2; i < 4 * 4 * 4; i += 4) image.rgba[i] = 255, image.rgba[i + 1] = 0;  // rows 2 and 3 red
    // The arguments after the image are the first row and the number of rows: 2 and 2 cover rows 2
    // and 3, whereas 3 and 2 would need a row 4 that this texture lacks.
    ASSERT_TRUE(graphics->updateTextureRows(texture, image, 2, 2));
    EXPECT_FALSE(graphics->updateTextureRows(texture, image, 3, 2));  // past the last row
    // Without filtering each pixel takes one texel's colour, so green and red do not mix where the
    // rows meet.
    graphics->setTextureFiltering(false);
    graphics->bindTexture(texture);
    graphics->setBlend(BlendMode::Premultiplied);
    const float whole[] = {-1, 1, -1, -1, 1, 1, 1, -1};
    const float uv[] = {0, 0, 0, 1, 1, 0, 1, 1};
    graphics->drawTriangleStrip(whole, uv);
    // Four texture rows stretch over 48 pixels, 12 for each. Row 40 from the bottom is row 7 from
    // the top and shows texture row 0; row 6 is row 41 from the top and shows row 3.
    EXPECT_EQ(pixel(graphics->readPixels(32, 40, 1, 1), 0, 0), (std::vector<uint8_t>{0, 255, 0, 255}));  // top rows
    EXPECT_EQ(pixel(graphics->readPixels(32, 6, 1, 1), 0, 0), (std::vector<uint8_t>{255, 0, 0, 255}));   // bottom rows
}

TEST_F(GlGraphicsTest, UntexturedStripsUseTheColourAndTexturingReturns) {
    Framebuffer fb = graphics->createFramebuffer();
    graphics->bindFramebuffer(fb);
    graphics->setViewport(0, 0, fb.width, fb.height);
    graphics->clear({0, 0, 0, 1});
    graphics->setColor({1, 0, 0, 1});
    // No matrices are loaded in this test, so the strip fills the screen because GL's matrices
    // start as identity.
    const float whole[] = {-1, 1, -1, -1, 1, 1, 1, -1};
    // Empty texture coordinates ask for a strip in the plain colour.
    graphics->drawTriangleStrip(whole, {});
    EXPECT_EQ(pixel(graphics->readPixels(10, 10, 1, 1), 0, 0), (std::vector<uint8_t>{255, 0, 0, 255}));

    // The colour multiplies the texture, so a red left over from above would turn the white
    // texture red.
    graphics->setColor({1, 1, 1, 1});
    TextureId white = graphics->createTexture(test::solidImage(1, 1, 255, 255, 255), "white");
    graphics->bindTexture(white);
    const float uv[] = {0, 0, 0, 1, 1, 0, 1, 1};
    graphics->drawTriangleStrip(whole, uv);
    EXPECT_EQ(pixel(graphics->readPixels(10, 10, 1, 1), 0, 0), (std::vector<uint8_t>{255, 255, 255, 255}));
    EXPECT_EQ(graphics->boundTexture(), white);
    graphics->deleteTexture(white);
    // GL falls back to texture 0 when the bound one is deleted, and the backend's own record has
    // to follow.
    EXPECT_EQ(graphics->boundTexture(), 0u);
    EXPECT_EQ(graphics->createTexture(Image{}, "empty"), 0u);  // logged, no texture
}

// A screenshot run leaves its early frames undrawn: their state and textures still reach GL, so the
// frame drawn after them is whole, and a screenshot of an undrawn frame is none at all.
TEST_F(GlGraphicsTest, SkippedFramesDrawNothingAndTheFrameAfterThemIsWhole) {
    Framebuffer fb = graphics->createFramebuffer();
    graphics->bindFramebuffer(fb);
    graphics->setViewport(0, 0, fb.width, fb.height);
    graphics->clear({0, 0, 1, 1});
    // This blue frame is the baseline: pixels that are still blue later show that the skipped
    // clear and strip did not reach the framebuffer.
    ASSERT_TRUE(graphics->presentRenderbuffer(fb));

    graphics->setSkippingDrawing(true);
    graphics->clear({1, 0, 0, 1});
    graphics->setColor({0, 1, 0, 1});
    TextureId white = graphics->createTexture(test::solidImage(1, 1, 255, 255, 255), "white");
    ASSERT_NE(white, 0u);
    graphics->bindTexture(white);
    const float whole[] = {-1, 1, -1, -1, 1, 1, 1, -1};
    const float uv[] = {0, 0, 0, 1, 1, 0, 1, 1};
    graphics->drawTriangleStrip(whole, uv);
    EXPECT_EQ(pixel(graphics->readPixels(10, 10, 1, 1), 0, 0), (std::vector<uint8_t>{0, 0, 255, 255}));  // untouched
    ASSERT_TRUE(graphics->presentRenderbuffer(fb));
    EXPECT_TRUE(graphics->screenshot().empty());

    graphics->setSkippingDrawing(false);
    graphics->clear({0, 0, 0, 1});
    graphics->drawTriangleStrip(whole, uv);  // the texture and colour set while skipping
    ASSERT_TRUE(graphics->presentRenderbuffer(fb));
    Image shot = graphics->screenshot();
    ASSERT_EQ(shot.width, 64);
    // Neither call was repeated after skipping ended: the white texture times the green colour
    // gives green, so both must have been kept.
    EXPECT_EQ(pixel(shot, 10, 10), (std::vector<uint8_t>{0, 255, 0, 255}));
}

TEST_F(GlGraphicsTest, TheDisplayCallsTheFrameEveryIntervalAndPresentsIdleRefreshes) {
    SdlDisplay display(window, graphics, {32, 24});
    // The window is 64 by 48 and the display is asked for 32 by 24 points, hence two pixels to a
    // point.
    EXPECT_FLOAT_EQ(display.scale(), 2);
    int frames = 0;
    display.setFrameCallback([&](double) { ++frames; });
    display.setFrameInterval(0);
    // An interval of 0 is raised to 1, the shortest there is.
    EXPECT_EQ(display.frameInterval(), 1);
    display.setFrameInterval(2);
    display.startAnimation();
    uint64_t presents = graphics->presentCount();
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(display.refresh());
    // With an interval of 2, four refreshes call the frame twice.
    EXPECT_EQ(frames, 2);
    EXPECT_EQ(graphics->presentCount(), presents);  // the game presented nothing; the display kept the rhythm
}

}  // namespace
}  // namespace qm
