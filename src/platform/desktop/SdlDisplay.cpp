#include "platform/desktop/SdlDisplay.h"

#include <SDL.h>

#include "core/Clock.h"
#include "platform/desktop/GlGraphics.h"
#include "platform/desktop/SdlWindow.h"

namespace qm {

SdlDisplay::SdlDisplay(std::shared_ptr<SdlWindow> window, std::shared_ptr<GlGraphics> graphics, Size sizeInPoints)
    : window_(std::move(window)), graphics_(std::move(graphics)), size_(sizeInPoints) {
    window_->drawableSize(&drawableWidth_, &drawableHeight_);
}

float SdlDisplay::scale() const {
    return size_.width > 0 ? float(drawableWidth_) / size_.width : 1.0f;
}

bool SdlDisplay::refresh() {
    if (window_->isClosed()) return false;
    int w = 0, h = 0;
    window_->drawableSize(&w, &h);
    if (w != drawableWidth_ || h != drawableHeight_) {
        drawableWidth_ = w;
        drawableHeight_ = h;
        layoutChanged();
    }
    uint64_t presentsBefore = graphics_->presentCount();
    link_.refresh(Clock::shared().monotonic());
    // Keep the refresh rhythm (vsync) on refreshes where the game drew nothing.
    if (graphics_->presentCount() == presentsBefore) graphics_->presentAgain();
    return !window_->isClosed();
}

// Without vsync, wait out the rest of one refresh period (real time, whatever the game's clock).
void SdlDisplay::waitForNextRefresh() {
    if (window_->hasVsync()) return;
    const double period = 1.0 / window_->refreshRate();
    double now = double(SDL_GetPerformanceCounter()) / double(SDL_GetPerformanceFrequency());
    if (nextRefresh_ <= 0 || now - nextRefresh_ > period) nextRefresh_ = now;
    nextRefresh_ += period;
    double wait = nextRefresh_ - now;
    if (wait > 0) SDL_Delay(Uint32(wait * 1000));
}

}  // namespace qm
