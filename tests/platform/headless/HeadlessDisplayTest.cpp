/*
 * Steps HeadlessDisplay by hand and checks that frame callbacks and the main loop's virtual clock
 * keep in step with it. Each refresh() moves the clock on by 1/60 s, animating or not, and runs
 * the timers that come due; the frame callback is called on every interval-th refresh while the
 * animation runs. No test waits in real time.
 */
#include "platform/headless/HeadlessDisplay.h"

#include <gtest/gtest.h>

#include <vector>

#include "core/Clock.h"
#include "core/RunLoop.h"
#include "support/TestSupport.h"

namespace qm {
namespace {

using test::VirtualTimeTest;

class HeadlessDisplayTest : public VirtualTimeTest {
protected:
    HeadlessDisplay display;
    std::vector<double> frames;

    void SetUp() override {
        VirtualTimeTest::SetUp();
        display.setFrameCallback([this](double timestamp) { frames.push_back(timestamp); });
    }
    void refresh(int times) {
        for (int i = 0; i < times; ++i) display.refresh();
    }
};

TEST_F(HeadlessDisplayTest, CallsBackEveryIntervalRefreshesAndStepsTheClock) {
    struct Case {
        int interval;
        size_t expectedFrames;
    };
    // Twelve refreshes at interval 5 give frames at the 5th and 10th; the last two are not enough
    // for a third, hence 2.
    for (Case c : {Case{1, 12}, Case{2, 6}, Case{3, 4}, Case{5, 2}}) {
        SCOPED_TRACE(c.interval);
        // A new loop for each case puts the clock back to zero, which the absolute times below
        // rely on.
        RunLoop::resetMain(std::make_shared<VirtualClock>());
        HeadlessDisplay d;
        std::vector<double> stamps;
        d.setFrameCallback([&](double t) { stamps.push_back(t); });
        d.setFrameInterval(c.interval);
        d.startAnimation();
        for (int i = 0; i < 12; ++i) d.refresh();
        ASSERT_EQ(stamps.size(), c.expectedFrames);
        // The first frame comes after `interval` refreshes; frames are evenly spaced.
        EXPECT_NEAR(stamps.front(), c.interval / 60.0, 1e-9);
        EXPECT_NEAR(stamps.back() - stamps.front(), (c.expectedFrames - 1) * c.interval / 60.0, 1e-9);
        EXPECT_NEAR(RunLoop::main().clock().monotonic(), 12 / 60.0, 1e-9);
    }
}

TEST_F(HeadlessDisplayTest, IntervalsBelowOneAreIgnored) {
    display.setFrameInterval(2);
    // Zero and negative values leave the 2 in force, so the four refreshes below make two frames.
    display.setFrameInterval(0);
    display.setFrameInterval(-3);
    EXPECT_EQ(display.frameInterval(), 2);
    display.startAnimation();
    refresh(4);
    EXPECT_EQ(frames.size(), 2u);
}

TEST_F(HeadlessDisplayTest, NoFramesWhileStoppedButTimeStillPasses) {
    refresh(3);
    EXPECT_TRUE(frames.empty());
    display.startAnimation();
    refresh(2);
    display.stopAnimation();
    refresh(3);
    EXPECT_EQ(frames.size(), 2u);
    // 3 + 2 + 3 refreshes, though only the middle two made frames.
    EXPECT_NEAR(RunLoop::main().clock().monotonic(), 8 / 60.0, 1e-9);
}

TEST_F(HeadlessDisplayTest, TimersDueWithinARefreshFireDuringIt) {
    int fired = 0;
    // Lies between one refresh (about 0.0167 s) and two (about 0.0333 s), so the second has to
    // fire it.
    RunLoop::main().after(0.03, [&] { ++fired; });
    display.refresh();  // 1/60 s
    EXPECT_EQ(fired, 0);
    display.refresh();  // 2/60 s > 0.03
    EXPECT_EQ(fired, 1);
}

TEST(HeadlessDisplaySize, ComesFromTheConstructor) {
    HeadlessDisplay tablet(Size{1024, 768}, 1);
    EXPECT_EQ(tablet.sizeInPoints(), (Size{1024, 768}));
    EXPECT_EQ(tablet.scale(), 1.0f);
    HeadlessDisplay phone;
    EXPECT_EQ(phone.sizeInPoints(), (Size{568, 320}));
    EXPECT_EQ(phone.scale(), 2.0f);
}

}  // namespace
}  // namespace qm
