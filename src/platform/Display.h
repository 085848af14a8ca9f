#pragma once
#include <functional>
#include <utility>

#include "platform/Geometry.h"

namespace qm {

// The display link and the drawable: calls the frame callback once per refresh
// (every frameInterval refreshes) and presents what was drawn.
class Display {
public:
    using FrameCallback = std::function<void(double timestamp)>;
    virtual ~Display() = default;

    virtual void setFrameCallback(FrameCallback callback) = 0;
    // Refreshes per frame; values below 1 are ignored.
    virtual void setFrameInterval(int interval) = 0;
    virtual int frameInterval() const = 0;
    virtual void startAnimation() = 0;
    virtual void stopAnimation() = 0;
    virtual bool isAnimating() const = 0;

    virtual Size sizeInPoints() const = 0;
    virtual float scale() const = 0;  // pixels per point

    // One refresh: runs the callback when animating and due, then presents.
    // The main loop calls it; returns false once the display is gone (window closed).
    virtual bool refresh() = 0;
    // Waits out the rest of the refresh period the last refresh began, where the
    // display keeps a real-time rhythm without vsync. The main loop calls it before
    // it reads input for the next refresh, so that nothing waits after the last one.
    virtual void waitForNextRefresh() {}

    // Called when the drawable's size or scale changes (window resized or moved
    // to another screen); the game view then rebuilds its framebuffer.
    using LayoutCallback = std::function<void()>;
    void setLayoutCallback(LayoutCallback callback) { layoutCallback_ = std::move(callback); }

protected:
    void layoutChanged() {
        if (layoutCallback_) layoutCallback_();
    }

private:
    LayoutCallback layoutCallback_;
};

}  // namespace qm
