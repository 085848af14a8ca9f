#include "platform/desktop/SdlDisplay.h"

#include <SDL.h>

#include "core/Clock.h"
#include "core/Log.h"
#include "platform/desktop/GlGraphics.h"
#include "platform/desktop/SdlWindow.h"

namespace qm {

SdlDisplay::SdlDisplay(std::shared_ptr<SdlWindow> window, std::shared_ptr<GlGraphics> graphics, Size sizeInPoints)
    : window_(std::move(window)),
      graphics_(std::move(graphics)),
      size_(sizeInPoints),
      pacer_(window_->refreshRate(), window_->hasVsync()) {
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

// Waits as the pacer decides (real time, whatever the game's clock): the rest of one refresh
// period without vsync, or with a vsync whose swap does not wait.
void SdlDisplay::waitForNextRefresh() {
    const double now = double(SDL_GetPerformanceCounter()) / double(SDL_GetPerformanceFrequency());
    const bool wasPacing = pacer_.isPacing();
    const double wait = pacer_.waitAfterRefresh(now);
    if (pacer_.isPacing() && !wasPacing)
        QM_LOG_INFO("display: the swap returns at once; refreshes are paced to the display's rate");
    if (wait > 0) SDL_Delay(Uint32(wait * 1000));
}

}  // namespace qm
