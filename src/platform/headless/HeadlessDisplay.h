#pragma once
#include "platform/Display.h"
#include "platform/DisplayLink.h"

namespace qm {

// A display with no screen: each refresh moves the main run loop's virtual clock
// one 60 Hz step forward and calls the frame callback every frameInterval
// refreshes while animating. Also stands in for a window-less display.
class HeadlessDisplay : public Display {
public:
    static constexpr double kRefreshPeriod = 1.0 / 60.0;

    explicit HeadlessDisplay(Size sizeInPoints = {568, 320}, float scale = 2);

    void setFrameCallback(FrameCallback callback) override { link_.setCallback(std::move(callback)); }
    void setFrameInterval(int interval) override { link_.setInterval(interval); }
    int frameInterval() const override { return link_.interval(); }
    void startAnimation() override { link_.start(); }
    void stopAnimation() override { link_.stop(); }
    bool isAnimating() const override { return link_.isRunning(); }

    Size sizeInPoints() const override { return size_; }
    float scale() const override { return scale_; }

    bool refresh() override;

    long refreshCount() const { return refreshes_; }
    long frameCount() const { return frames_; }

private:
    DisplayLink link_;
    Size size_;
    float scale_;
    long refreshes_ = 0;
    long frames_ = 0;
};

}  // namespace qm
