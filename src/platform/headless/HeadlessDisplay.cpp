#include "platform/headless/HeadlessDisplay.h"

#include "core/Clock.h"
#include "core/RunLoop.h"

namespace qm {

HeadlessDisplay::HeadlessDisplay(Size sizeInPoints, float scale) : size_(sizeInPoints), scale_(scale) {}

void HeadlessDisplay::setFrameInterval(int interval) {
    if (interval < 1) return;
    frameInterval_ = interval;
}

void HeadlessDisplay::startAnimation() {
    if (animating_) return;
    animating_ = true;
    refreshesSinceFrame_ = 0;
}

bool HeadlessDisplay::refresh() {
    RunLoop& loop = RunLoop::main();
    loop.advance(kRefreshPeriod);
    ++refreshes_;
    if (animating_ && ++refreshesSinceFrame_ >= frameInterval_) {
        refreshesSinceFrame_ = 0;
        ++frames_;
        // A copy: the callback may replace itself.
        if (FrameCallback callback = callback_) callback(loop.clock().monotonic());
    }
    return true;
}

}  // namespace qm
