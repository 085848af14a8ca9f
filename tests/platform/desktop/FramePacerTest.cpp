// When the window waits before its next refresh, fed a virtual clock: a swap that
// waits for the display is left alone, one that returns at once is paced.
#include "platform/desktop/FramePacer.h"

#include <gtest/gtest.h>

namespace qm {
namespace {

// Runs refreshes that each take `busy` seconds of drawing and swap, honouring the
// pacer's waits; answers the refreshes shown per second over the last `frames`.
struct Refreshes {
    FramePacer& pacer;
    double now = 100.0;
    double rate(int frames, double busy) {
        const double start = now;
        for (int i = 0; i < frames; ++i) {
            now += busy;
            now += pacer.waitAfterRefresh(now);
        }
        return frames / (now - start);
    }
};

TEST(FramePacerTest, WithoutVsyncRefreshesKeepTheDisplayRate) {
    FramePacer pacer(60, false);
    Refreshes run{pacer};
    EXPECT_TRUE(pacer.isPacing());
    EXPECT_NEAR(run.rate(120, 0.002), 60, 0.5);
    EXPECT_NEAR(run.rate(30, 0.030), 1 / 0.030, 0.5) << "a slow frame is not held back further";
    EXPECT_NEAR(run.rate(120, 0.002), 60, 0.5) << "and no burst follows to catch up";
}

TEST(FramePacerTest, ASwapThatWaitsForTheDisplayIsNotPacedAgain) {
    FramePacer pacer(60, true);
    Refreshes run{pacer};
    // The swap blocks to the next vblank: each refresh takes about one period by itself.
    EXPECT_NEAR(run.rate(300, 1.0 / 60), 60, 0.5);
    EXPECT_FALSE(pacer.isPacing());
    // A few quick swaps (a window shown again, a missed vblank) change nothing.
    run.rate(FramePacer::kFramesToDecide - 1, 0.001);
    run.rate(5, 1.0 / 60);
    EXPECT_FALSE(pacer.isPacing());
}

TEST(FramePacerTest, AVsyncWhoseSwapReturnsAtOnceIsPacedToTheDisplayRate) {
    struct Case { double refreshRate, busy; };
    for (const Case& c : {Case{60, 0.002}, Case{60, 0.0005}, Case{60, 0.012}, Case{75, 0.004}, Case{0, 0.003}}) {
        FramePacer pacer(c.refreshRate, true);
        Refreshes run{pacer};
        const double displayRate = c.refreshRate > 0 ? c.refreshRate : 60;
        run.rate(FramePacer::kFramesToDecide + 1, c.busy);  // found out within a few frames
        EXPECT_TRUE(pacer.isPacing()) << c.refreshRate << " Hz, " << c.busy << " s";
        EXPECT_NEAR(run.rate(300, c.busy), displayRate, 0.5) << c.refreshRate << " Hz, " << c.busy << " s";
    }
}

TEST(FramePacerTest, OncePacedSlowFramesAreNotHeldBackAndFastOnesArePacedAgain) {
    FramePacer pacer(60, true);
    Refreshes run{pacer};
    run.rate(50, 0.001);
    ASSERT_TRUE(pacer.isPacing());
    EXPECT_NEAR(run.rate(30, 0.025), 40, 0.5) << "a heavy scene draws as fast as it can";
    EXPECT_TRUE(pacer.isPacing());
    EXPECT_NEAR(run.rate(120, 0.001), 60, 0.5);
}

}  // namespace
}  // namespace qm
