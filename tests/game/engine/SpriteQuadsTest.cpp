#include "game/engine/SpriteQuads.h"

#include <gtest/gtest.h>

#include "game/engine/FrameRegistry.h"
#include "support/DrawingTest.h"

namespace qm {
namespace {

using test::DrawingTest;

class SpriteQuadsTest : public DrawingTest {
protected:
    // Corners of the only strip drawn so far: {x, y} of upper-left, lower-left, upper-right, lower-right.
    std::vector<float> onlyQuad() {
        auto strips = graphics->strips();
        EXPECT_EQ(strips.size(), 1u);
        return strips.empty() ? std::vector<float>() : strips.back().xy;
    }

    // The frame index drawn by drawAnimationOnce, found by its texture coordinates.
    int drawnFrame(const FrameSequence& frames) {
        auto strips = graphics->strips();
        if (strips.empty()) return -1;
        const auto& uv = strips.back().uv;
        for (size_t i = 0; i < frames.size(); ++i)
            if (std::equal(uv.begin(), uv.end(), frames[i]->begin())) return int(i);
        return -2;
    }

    const FrameRecord background = FrameRegistry::shared().frame("tc_background");
};

TEST_F(SpriteQuadsTest, BackgroundQuadIsCentredOnItsPosition) {
    drawWithXSize(background, 1, 2, 3.55f);
    auto xy = onlyQuad();
    ASSERT_EQ(xy.size(), 8u);
    EXPECT_FLOAT_EQ(xy[0], -0.775f);
    EXPECT_FLOAT_EQ(xy[1], 3.775f);
    EXPECT_FLOAT_EQ(xy[6], 2.775f);
    EXPECT_FLOAT_EQ(xy[7], 0.225f);
    // Texture coordinates are the record's first eight values; the bound texture draws.
    std::vector<float> uv(background.begin(), background.begin() + 8);
    EXPECT_EQ(graphics->strips().back().uv, uv);
}

TEST_F(SpriteQuadsTest, QuarterFrameAnchoredAtItsCentreSpansOneUnit) {
    FrameRecord f{0, 0, 0, 0.25f, 0.25f, 0, 0.25f, 0.25f, 0.125f, 0.125f};
    drawWithXSize(f, 0, 0, 1);
    EXPECT_EQ(onlyQuad(), (std::vector<float>{-0.5f, 0.5f, -0.5f, -0.5f, 0.5f, 0.5f, 0.5f, -0.5f}));
}

TEST_F(SpriteQuadsTest, UpperLeftAnchorHangsDownAndRight) {
    FrameRecord f{0, 0, 0, 0.5f, 0.25f, 0, 0.25f, 0.5f, 0, 0};
    drawWithXSize(f, 1, 1, 2);
    // 2 units wide, twice as high as wide in texture units: 4 high.
    EXPECT_EQ(onlyQuad(), (std::vector<float>{1, 1, 1, -3, 3, 1, 3, -3}));
}

TEST_F(SpriteQuadsTest, RotatingNinetyDegreesTurnsAQuadFromTheRightToAbove) {
    // Anchored at its left edge's middle: the quad lies right of the position.
    FrameRecord f{0, 0, 0, 1, 1, 0, 1, 1, 0, 0.5f};
    drawWithXSizeRotated(f, 0, 0, 2, 90);
    auto xy = onlyQuad();
    ASSERT_EQ(xy.size(), 8u);
    for (int i = 0; i < 8; i += 2) {
        EXPECT_NEAR(xy[size_t(i)], (i / 2) % 2 == 0 ? -1.0f : 1.0f, 1e-6) << i;  // upper corners to the left
        EXPECT_GE(xy[size_t(i) + 1], -1e-6f) << i;                    // every corner at or above
    }
    EXPECT_NEAR(xy[5], 2.0f, 1e-6);  // the far upper-right corner is now 2 above
}

TEST_F(SpriteQuadsTest, WholeTextureRotationUsesTheBackgroundRecord) {
    drawWithXSizeRotated(0, 0, 2, 0);
    EXPECT_EQ(onlyQuad(), (std::vector<float>{-1, 1, -1, -1, 1, 1, 1, -1}));
}

// A spotlight 4.26 wide and 1.4 times taller than its picture (5.964 high),
// hung from the middle of its upper edge, 2.982 above its centre.
TEST_F(SpriteQuadsTest, TheQuadTurnedAboutItsTopAgainstHandComputedCorners) {
    struct Case {
        float angle;
        bool mirrorX, mirrorY;
        FrameRecord frame;
        std::vector<float> corners;  // upper left, lower left, upper right, lower right
        float xSize = 4.26f, yMultiplier = 1.4f;
    };
    const FrameRecord upperQuarter{0, 0, 0, 1, 1, 0, 1, 1, 0.5f, 0.25f};  // anchored a quarter down
    const Case cases[] = {
        {0, false, false, background, {-2.13f, 2.982f, -2.13f, -2.982f, 2.13f, 2.982f, 2.13f, -2.982f}},
        {0, true, false, background, {2.13f, 2.982f, 2.13f, -2.982f, -2.13f, 2.982f, -2.13f, -2.982f}},
        // cos 55° = 0.573576, sin 55° = 0.819152: the lower end swings east.
        {55, false, false, background, {-1.22172f, 1.23721f, 3.66370f, -2.18360f, 1.22172f, 4.72679f, 6.10714f, 1.30598f}},
        {55, true, false, background, {1.22172f, 4.72679f, 6.10714f, 1.30598f, -1.22172f, 1.23721f, 3.66370f, -2.18360f}},
        // Upside down about the anchor: the short part below, the long one above.
        {0, false, true, upperQuarter, {-1, -0.5f, -1, 1.5f, 1, -0.5f, 1, 1.5f}, 2, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.angle << " mirrorX " << c.mirrorX << " mirrorY " << c.mirrorY);
        graphics->clearCalls();
        drawWithXSizeRotatedAroundTop(c.frame, 0, 0, c.xSize, c.yMultiplier, c.angle, c.mirrorX, c.mirrorY);
        auto xy = onlyQuad();
        ASSERT_EQ(xy.size(), 8u);
        for (size_t i = 0; i < 8; ++i) EXPECT_NEAR(xy[i], c.corners[i], 1e-4) << i;
    }
    // Away from the origin the quad only moves.
    float at[8], origin[8];
    verticesRotatedAroundTop(at, background, 1, -2, 4.26f, 1.4f, 55, false, false);
    verticesRotatedAroundTop(origin, background, 0, 0, 4.26f, 1.4f, 55, false, false);
    for (int i = 0; i < 8; i += 2) {
        EXPECT_NEAR(at[i], origin[i] + 1, 1e-4);
        EXPECT_NEAR(at[i + 1], origin[i + 1] - 2, 1e-4);
    }
}

TEST_F(SpriteQuadsTest, AnimationOnceChoosesFramesByRunningTime) {
    const auto& frames = FrameRegistry::shared().sequence("tc_hurt_aim", 4);
    const auto& times = FrameRegistry::shared().timeTable("tpf_hurt_aim", 4);
    ASSERT_EQ(frames.size(), 4u);
    struct Case {
        double t;
        int frame;
        bool ended;
    };
    for (Case c : {Case{0, 0, false}, Case{0.04, 0, false}, Case{0.05, 1, false}, Case{0.1, 2, false},
                   Case{0.15, 3, false}, Case{0.2, 3, true}, Case{100, 3, true}}) {
        graphics->clearCalls();
        bool ended = drawAnimationOnce(frames, times, 4, c.t, 0, 0, 1);
        EXPECT_EQ(drawnFrame(frames), c.frame) << "t=" << c.t;
        EXPECT_EQ(ended, c.ended) << "t=" << c.t;
    }
}

TEST_F(SpriteQuadsTest, AnimationOnceAtTheExactPeriodHoldsTheLastFrame) {
    const auto& frames = FrameRegistry::shared().sequence("tc_hurt_aim", 4);
    std::vector<float> times(4, 0.25f);
    EXPECT_TRUE(drawAnimationOnce(frames, times, 4, 1.0, 0, 0, 1));
    EXPECT_EQ(drawnFrame(frames), 3);
    graphics->clearCalls();
    // Just below a frame's end the frame is still shown.
    drawAnimationOnce(frames, times, 4, 0.5, 0, 0, 1);
    EXPECT_EQ(drawnFrame(frames), 1);
}

TEST_F(SpriteQuadsTest, NegativeTimeEntryLogsEveryCallAndHoldsTheLastFrame) {
    const auto& frames = FrameRegistry::shared().sequence("tc_hurt_aim", 4);
    std::vector<float> times{0.05f, -0.05f, 0.05f, 0.05f};
    for (double t : {0.0, 0.07}) {
        graphics->clearCalls();
        EXPECT_TRUE(drawAnimationOnce(frames, times, 4, t, 0, 0, 1));
        EXPECT_EQ(drawnFrame(frames), 3);
    }
    EXPECT_EQ(std::count(errors.begin(), errors.end(),
                         "Error (period): input vector has negative time value, return 0"),
              2);
}

TEST_F(SpriteQuadsTest, NegativeClockFoldsIntoThePeriodAndBadTablesDrawTheFirstFrame) {
    const auto& frames = FrameRegistry::shared().sequence("tc_hurt_aim", 4);
    std::vector<float> times(4, 0.25f);
    // -0.1 folds to a phase of 0.9: the last frame, and the sequence has not ended.
    EXPECT_FALSE(drawAnimationOnce(frames, times, 4, -0.1, 0, 0, 1));
    EXPECT_EQ(drawnFrame(frames), 3);
    // No period at all and a clock before it: nothing to fold, the first frame.
    graphics->clearCalls();
    std::vector<float> zero(4, 0.0f);
    EXPECT_FALSE(drawAnimationOnce(frames, zero, 4, -1.0, 0, 0, 1));
    EXPECT_EQ(drawnFrame(frames), 0);
}

TEST_F(SpriteQuadsTest, CountsBeyondTheTablesAreCutAndEmptyOnesDrawNothing) {
    const auto& frames = FrameRegistry::shared().sequence("tc_hurt_aim", 4);
    std::vector<float> times(2, 0.1f);
    EXPECT_TRUE(drawAnimationOnce(frames, times, 9, 5.0, 0, 0, 1));
    EXPECT_EQ(drawnFrame(frames), 1);
    graphics->clearCalls();
    EXPECT_FALSE(drawAnimationOnce(frames, times, 0, 0.0, 0, 0, 1));
    EXPECT_TRUE(graphics->strips().empty());
}

TEST_F(SpriteQuadsTest, RectanglesStretchTheWholeTextureOrFillWithColour) {
    drawRectangle2(0, 0, 2, 1);
    auto strip = graphics->strips().back();
    EXPECT_EQ(strip.xy, (std::vector<float>{-1, 0.5f, -1, -0.5f, 1, 0.5f, 1, -0.5f}));
    EXPECT_EQ(strip.uv, (std::vector<float>{0, 0, 0, 1, 1, 0, 1, 1}));

    graphics->clearCalls();
    drawRectangleColor(0, 0, 2, 1, 0, 0, 1, 0.75f);
    auto fill = graphics->strips().back();
    EXPECT_TRUE(fill.uv.empty());
    EXPECT_EQ(fill.color, (Color{0, 0, 1, 0.75f}));
    EXPECT_EQ(graphics->color(), (Color{1, 1, 1, 1}));
}

}  // namespace
}  // namespace qm
