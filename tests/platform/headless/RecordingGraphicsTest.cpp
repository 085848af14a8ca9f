/*
 * Checks that the recorder stamps a strip with the texture name, colour and blend mode in force
 * when it is drawn, and that its log of calls can be trimmed to the last few presented frames.
 */
#include "platform/headless/RecordingGraphics.h"

#include <gtest/gtest.h>

namespace qm {
namespace {

using Kind = GraphicsCall::Kind;

TEST(RecordingGraphicsTest, DrawsRememberTheTextureColourAndBlendInUse) {
    RecordingGraphics g;
    Image image;
    image.width = image.height = 1;
    image.rgba = {1, 2, 3, 4};
    TextureId t = g.createTexture(image, "hurt.png");
    g.bindTexture(t);
    g.setColor({1, 0, 0, 0.5f});
    g.setBlend(BlendMode::Additive);
    const float xy[] = {0, 0, 0, 1, 1, 0, 1, 1};
    g.drawTriangleStrip(xy, xy);
    g.drawTriangleStrip(xy, {});
    auto strips = g.strips();
    ASSERT_EQ(strips.size(), 2u);
    EXPECT_EQ(strips[0].textureName, "hurt.png");
    EXPECT_EQ(strips[0].color, (Color{1, 0, 0, 0.5f}));
    EXPECT_EQ(strips[0].blend, BlendMode::Additive);
    EXPECT_EQ(strips[0].xy.size(), 8u);
    EXPECT_EQ(strips[1].texture, 0u);  // untextured
}

TEST(RecordingGraphicsTest, LongRunsKeepOnlyTheLastFrames) {
    RecordingGraphics g;
    g.setRetainedFrames(2);
    Framebuffer fb = g.createFramebuffer();
    // Each pass logs one clear and one present. With two frames kept out of five, the four calls
    // left belong to frames 3 and 4, which the red values identify.
    for (int frame = 0; frame < 5; ++frame) {
        g.clear({float(frame), 0, 0, 1});
        g.presentRenderbuffer(fb);
    }
    auto clears = g.callsOf(Kind::Clear);
    ASSERT_EQ(clears.size(), 2u);
    EXPECT_EQ(clears[0].color.r, 3);
    EXPECT_EQ(clears[1].color.r, 4);
    EXPECT_EQ(g.calls().size(), 4u);
}

}  // namespace
}  // namespace qm
