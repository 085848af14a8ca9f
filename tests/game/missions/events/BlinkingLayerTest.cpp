/*
 * Checks the blink curve, its phase and the one-off flash as plain functions of time, without a
 * scene or a clock. Each table pairs a moment with its worked-out value, so a change to the curve
 * shows up as the moment that moved.
 */
#include "game/missions/events/BlinkingLayer.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace qm {
namespace {

TEST(BlinkingLayerTest, TheWaveRestsAtItsEndsAndFadesOnTheFlanks) {
    struct Case {
        BlinkWave wave;
        double t, alpha;
    };
    constexpr BlinkWave stars{1.0f, 2.0f, 0.1f, 1.0f}, glow{1.2f, 2.0f, 0.2f, 0.7f}, dark{1.6f, 2.0f, 0.0f, 1.0f};
    // Expected values are the unclamped line; the check below clamps them to the wave's min and
    // max. For stars at 0.22: 3 - 4.9 * 0.28 / 0.5 = 0.256, while 0.3 gives 1.04 and is held at
    // 1.0.
    const Case cases[] = {
        {stars, 0.0, 0.1},    {stars, 3.0, 0.1},   {stars, 0.5, 1.0},   {stars, 7.5, 1.0},
        // The flanks: a = (D + M) - (2D + M - m) |phase - P/2| / (P/2).
        {stars, 0.25, 0.55},  {stars, 0.75, 0.55}, {stars, 0.3, 1.04},  {stars, 0.22, 0.256},
        {glow, 0.0, 0.2},     {glow, 0.6, 0.7},    {glow, 0.3, 0.45},
        {dark, 0.0, 0.0},     {dark, 0.8, 1.0},    {dark, 0.4, 0.5},    {dark, 2.0, 0.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "period " << c.wave.period << " at " << c.t);
        EXPECT_NEAR(c.wave.alphaAt(c.t), std::clamp(c.alpha, double(c.wave.min), double(c.wave.max)), 1e-5);
    }
}

TEST(BlinkingLayerTest, ThePhaseCountsFromEachWholePeriod) {
    constexpr BlinkWave wave{1.3f, 2.0f, 0.2f, 1.0f};
    EXPECT_NEAR(wave.phaseAt(0.65), 0.65f, 1e-6);
    EXPECT_NEAR(wave.phaseAt(1.3 + 0.65), 0.65f, 1e-5);
    // 1.3f lies just under 1.3, so 13.0 is a hair past ten periods and wraps to near zero.
    EXPECT_NEAR(wave.phaseAt(13.0), 0.0f, 1e-4);
    // A caller's own rounding of the phase gives the same wave.
    EXPECT_DOUBLE_EQ(wave.alphaAtPhase(wave.phaseAt(2.0)), wave.alphaAt(2.0));
}

TEST(BlinkingLayerTest, TheFlashGrowsToTwiceTheSceneAndVanishes) {
    struct Case {
        double since;
        float width;
    };
    for (const Case& c : {Case{-0.1, 0}, Case{0, 0}, Case{0.1, 3.55f}, Case{0.2, 7.1f}, Case{0.3, 3.55f},
                          Case{0.399, 0.0355f}, Case{0.4, 0}, Case{1.0, 0}}) {
        SCOPED_TRACE(c.since);
        EXPECT_NEAR(GlowFlash::widthAt(c.since, 3.55f), c.width, 1e-4);
    }
}

}  // namespace
}  // namespace qm
