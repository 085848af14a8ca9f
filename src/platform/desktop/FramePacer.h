#pragma once

namespace qm {

// When the window's next refresh may start. Without vsync every refresh waits out
// the rest of one refresh period. With vsync the swap itself waits for the display,
// unless the driver only says so (a virtual display, a remote or uncomposited
// desktop): once refreshes keep coming much faster than the display's rate, the
// pacer waits as it does without vsync, from then on.
//
// Times are real seconds from any monotonic clock; the pacer itself never waits.
class FramePacer {
public:
    static constexpr int kFramesToDecide = 10;

    FramePacer(double refreshRate, bool vsync);

    // The refresh ended at now (after its swap): the seconds to wait before the next.
    double waitAfterRefresh(double now);
    // Refreshes are being paced here rather than by the swap.
    bool isPacing() const { return pacing_; }
    double period() const { return period_; }

private:
    double deadlineWait(double now);

    double period_;
    bool vsync_;
    bool pacing_;
    double nextRefresh_ = -1;
    double lastWaitEnd_ = -1;
    int fastRun_ = 0;
};

}  // namespace qm
