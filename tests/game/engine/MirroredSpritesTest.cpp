/*
 * Draws single frames and timed animations on a recording graphics backend and reads back the last
 * strip drawn. The strip's corner positions show whether a quad was mirrored about its anchor, and
 * its texture coordinates show which of three grid cells an animation chose. Looping, one-shot and
 * compound playback are checked at times inside, on and past the ends of their periods.
 */
#include "game/engine/MirroredSprites.h"

#include <gtest/gtest.h>

#include "support/DrawingTest.h"

namespace qm {
namespace {

class MirroredSpritesTest : public test::DrawingTest {
protected:
    std::vector<float> lastQuad() {
        auto strips = graphics->strips();
        return strips.empty() ? std::vector<float>() : strips.back().xy;
    }
    // The sequence below points into this array, so the cells must live as long as it does. Their
    // texture coordinates must also differ, or drawnFrame would report the wrong index.
    FrameRecord cells[3] = {FrameRegistry::gridCell(0), FrameRegistry::gridCell(1), FrameRegistry::gridCell(2)};
    FrameSequence frames = {&cells[0], &cells[1], &cells[2]};

    // Returns -1 when nothing was drawn and -2 when the strip matches none of the cells. Only the
    // recorded texture coordinates are compared, so the anchor that ends a record plays no part.
    int drawnFrame() {
        auto strips = graphics->strips();
        if (strips.empty()) return -1;
        for (int i = 0; i < 3; ++i)
            if (std::equal(strips.back().uv.begin(), strips.back().uv.end(), cells[i].begin())) return i;
        return -2;
    }
};

TEST_F(MirroredSpritesTest, CentredFrameCoversTheSameSquareEitherWayButMirrored) {
    // A frame 0.125 wide drawn 1 unit wide is scaled by 8, so the 0.0625 anchor lies 0.5 units
    // from each edge.
    FrameRecord f{0, 0, 0, 0.125f, 0.125f, 0, 0.125f, 0.125f, 0.0625f, 0.0625f};
    drawWithXSize(f, 0, 0, false, 1);
    EXPECT_EQ(lastQuad(), (std::vector<float>{-0.5f, 0.5f, -0.5f, -0.5f, 0.5f, 0.5f, 0.5f, -0.5f}));
    drawWithXSize(f, 0, 0, true, 1);
    // Left and right swap: the texture's left edge is drawn on the right.
    EXPECT_EQ(lastQuad(), (std::vector<float>{0.5f, 0.5f, 0.5f, -0.5f, -0.5f, 0.5f, -0.5f, -0.5f}));
    std::vector<float> uv(f.begin(), f.begin() + 8);
    EXPECT_EQ(graphics->strips().back().uv, uv);
}

TEST_F(MirroredSpritesTest, UpperLeftAnchorPutsTheQuadRightOrLeftOfThePosition) {
    FrameRecord f{0, 0, 0, 0.125f, 0.125f, 0, 0.125f, 0.125f, 0, 0};
    drawWithXSize(f, 2, 0, false, 1);
    auto plain = lastQuad();
    EXPECT_FLOAT_EQ(plain[0], 2);
    EXPECT_FLOAT_EQ(plain[4], 3);
    // The anchored edge stays at x = 2 and the far edge goes from 2 + 1 to 2 - 1.
    drawWithXSize(f, 2, 0, true, 1);
    auto mirrored = lastQuad();
    EXPECT_FLOAT_EQ(mirrored[0], 2);
    EXPECT_FLOAT_EQ(mirrored[4], 1);
    EXPECT_FLOAT_EQ(mirrored[1], 0);   // upper edge on the anchor
    EXPECT_FLOAT_EQ(mirrored[3], -1);  // one unit down
}

TEST_F(MirroredSpritesTest, LoopingAnimationStartsAgainAfterOnePeriodOneShotHolds) {
    std::vector<float> times{0.1f, 0.2f, 0.3f};
    // Summed in float before widening: a sum in double would differ slightly, and one case sits
    // exactly on this boundary.
    const double period = double(0.1f + 0.2f + 0.3f);
    struct Case {
        double t;
        int looping;
        int once;
    };
    // The frames end at 0.1, 0.3 and 0.6, so 0.5 falls in the third.
    for (Case c : {Case{0, 0, 0}, Case{0.05, 0, 0}, Case{0.15, 1, 1}, Case{0.5, 2, 2}, Case{period, 0, 2},
                   Case{period + 0.15, 1, 2}}) {
        // Without this, a call that drew nothing would be judged by the strip before it.
        graphics->clearCalls();
        drawAnimation(3, times, frames, 0, 0, true, c.t, 1);
        EXPECT_EQ(drawnFrame(), c.looping) << "looping t=" << c.t;
        graphics->clearCalls();
        drawAnimationOnce(frames, 3, times, 0, 0, true, c.t, 1);
        EXPECT_EQ(drawnFrame(), c.once) << "once t=" << c.t;
    }
}

TEST_F(MirroredSpritesTest, LoopingLeavesNegativeTimesOutOfThePeriodSilently) {
    std::vector<float> times{0.1f, -1.0f, 0.1f};
    // Period 0.2: at 0.25 the phase is 0.05, reached by the first frame.
    drawAnimation(3, times, frames, 0, 0, false, 0.25, 1);
    EXPECT_EQ(drawnFrame(), 0);
    graphics->clearCalls();
    // At 0.15 the running sums 0.1, -0.9, -0.8 never reach the phase: the first frame.
    drawAnimation(3, times, frames, 0, 0, false, 0.15, 1);
    EXPECT_EQ(drawnFrame(), 0);
    EXPECT_TRUE(errors.empty());
    graphics->clearCalls();
    // With the same table the one-shot form logs an error and holds the last frame.
    drawAnimationOnce(frames, 3, times, 0, 0, false, 0.15, 1);
    EXPECT_EQ(drawnFrame(), 2);
    EXPECT_EQ(errors.size(), 1u);
}

TEST_F(MirroredSpritesTest, CompoundAnimationPlaysItsOpeningOnceThenLoopsFromItsLastFrame) {
    const std::vector<float> times(5, 0.1f);
    struct Case {
        int loopStart;
        double t;
        int frame;
    };
    // Opening of frames 1 to 3 (0.3 s), then frames 3 to 5 looping (0.3 s); 0 or 1 loops them all.
    for (Case c : {Case{3, 0, 0}, Case{3, 0.25, 2}, Case{3, 0.3, 2}, Case{3, 0.45, 3}, Case{3, 0.55, 4},
                   Case{3, 0.65, 2}, Case{3, 0.85, 4}, Case{1, 0.55, 0}, Case{0, 0.55, 0}, Case{1, 0.45, 4},
                   Case{5, 0.45, 4}, Case{5, 0.9, 4}}) {
        // With loopStart 3, t = 0.65 is 0.35 past the opening; less one 0.3 loop that leaves 0.05,
        // so index 2. With loopStart 5 the last frame loops alone.
        EXPECT_EQ(frameIndexCompound(times, 5, c.loopStart, c.t), c.frame) << c.loopStart << " at " << c.t;
    }
    drawCompoundAnimation(3, times, frames, 0, 0, false, 2, 0.25, 1);
    EXPECT_EQ(drawnFrame(), 1);  // frames 2 and 3 loop after 0.2 s
}

}  // namespace
}  // namespace qm
