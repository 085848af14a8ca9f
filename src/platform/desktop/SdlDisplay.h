#pragma once
#include <memory>

#include "platform/Display.h"
#include "platform/DisplayLink.h"
#include "platform/desktop/FramePacer.h"

namespace qm {

class GlGraphics;
class SdlWindow;

// The display link of the window: one refresh per vsync (or per 1/refresh-rate
// seconds where the driver has no vsync or its swap does not wait), the frame callback every frameInterval
// refreshes. The game keeps its point size; the window's pixels give the scale.
class SdlDisplay : public Display {
public:
    SdlDisplay(std::shared_ptr<SdlWindow> window, std::shared_ptr<GlGraphics> graphics, Size sizeInPoints);

    void setFrameCallback(FrameCallback callback) override { link_.setCallback(std::move(callback)); }
    void setFrameInterval(int interval) override { link_.setInterval(interval); }
    int frameInterval() const override { return link_.interval(); }
    void startAnimation() override { link_.start(); }
    void stopAnimation() override { link_.stop(); }
    bool isAnimating() const override { return link_.isRunning(); }

    Size sizeInPoints() const override { return size_; }
    float scale() const override;

    bool refresh() override;
    void waitForNextRefresh() override;

private:
    std::shared_ptr<SdlWindow> window_;
    std::shared_ptr<GlGraphics> graphics_;
    DisplayLink link_;
    Size size_;
    int drawableWidth_ = 0;
    int drawableHeight_ = 0;
    FramePacer pacer_;
};

}  // namespace qm
