/*
 * Divides display refreshes down to frames by counting them while running.
 */
#include "platform/DisplayLink.h"

namespace qm {

void DisplayLink::setInterval(int interval) {
    if (interval < 1) return;
    interval_ = interval;
}

void DisplayLink::start() {
    // Starting again while running keeps the count, so a due frame isn't delayed.
    if (running_) return;
    running_ = true;
    refreshesSinceFrame_ = 0;
}

bool DisplayLink::refresh(double timestamp) {
    // With interval 2, every second refresh fires.
    if (!running_ || ++refreshesSinceFrame_ < interval_) return false;
    refreshesSinceFrame_ = 0;
    // A copy: the callback may replace itself.
    if (Display::FrameCallback callback = callback_) callback(timestamp);
    return true;
}

}  // namespace qm
