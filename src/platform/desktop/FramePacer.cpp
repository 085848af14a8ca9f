#include "platform/desktop/FramePacer.h"

namespace qm {

FramePacer::FramePacer(double refreshRate, bool vsync)
    : period_(1.0 / (refreshRate > 0 ? refreshRate : 60.0)), vsync_(vsync), pacing_(!vsync) {}

double FramePacer::waitAfterRefresh(double now) {
    if (vsync_ && !pacing_ && lastWaitEnd_ >= 0) {
        // The refresh's own time (drawing and swap). A swap that waits makes it about a whole
        // period; refreshes that keep coming much faster mean it does not. The pacer then stays:
        // a slow frame later looks the same as a waiting swap, and pacing a swap that does wait
        // still shows every refresh.
        const double busy = now - lastWaitEnd_;
        fastRun_ = busy < 0.85 * period_ ? fastRun_ + 1 : 0;
        if (fastRun_ >= kFramesToDecide) pacing_ = true;
    }
    const double wait = pacing_ ? deadlineWait(now) : 0.0;
    lastWaitEnd_ = now + wait;
    return wait;
}

// A refresh starts one period after the one before it, or at once when it is
// already late (a slow frame is not held back further, nor followed by a burst).
double FramePacer::deadlineWait(double now) {
    const double start = nextRefresh_ < 0 || now >= nextRefresh_ ? now : nextRefresh_;
    nextRefresh_ = start + period_;
    return start - now;
}

}  // namespace qm
