/*
 * Plays the part of the screen's refresh in virtual time, with a DisplayLink deciding which
 * refreshes draw a frame.
 */
#include "platform/headless/HeadlessDisplay.h"

#include "core/Clock.h"
#include "core/RunLoop.h"

namespace qm {

HeadlessDisplay::HeadlessDisplay(Size sizeInPoints, float scale) : size_(sizeInPoints), scale_(scale) {}

bool HeadlessDisplay::refresh() {
    RunLoop& loop = RunLoop::main();
    // Time moves first, so the link and the frame it calls see the new time.
    loop.advance(kRefreshPeriod);
    ++refreshes_;
    if (link_.refresh(loop.clock().monotonic())) ++frames_;
    return true;
}

}  // namespace qm
