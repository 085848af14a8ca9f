#pragma once
#include "platform/Display.h"

namespace qm {

// A display with no screen: each refresh moves the main run loop's virtual clock
// one 60 Hz step forward and calls the frame callback every frameInterval
// refreshes while animating. Also stands in for a window-less display.
class HeadlessDisplay : public Display {
public:
    static constexpr double kRefreshPeriod = 1.0 / 60.0;

    explicit HeadlessDisplay(Size sizeInPoints = {568, 320}, float scale = 2);

    void setFrameCallback(FrameCallback callback) override { callback_ = std::move(callback); }
    void setFrameInterval(int interval) override;
    int frameInterval() const override { return frameInterval_; }
    void startAnimation() override;
    void stopAnimation() override { animating_ = false; }
    bool isAnimating() const override { return animating_; }

    Size sizeInPoints() const override { return size_; }
    float scale() const override { return scale_; }

    bool refresh() override;

    long refreshCount() const { return refreshes_; }
    long frameCount() const { return frames_; }

private:
    FrameCallback callback_;
    Size size_;
    float scale_;
    int frameInterval_ = 1;
    bool animating_ = false;
    int refreshesSinceFrame_ = 0;
    long refreshes_ = 0;
    long frames_ = 0;
};

}  // namespace qm
