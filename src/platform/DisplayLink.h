#pragma once
#include "platform/Display.h"

namespace qm {

// The rhythm every display shares: while running, the frame callback fires once
// every `interval` refreshes. Each Display backend drives one from its refreshes.
class DisplayLink {
public:
    void setCallback(Display::FrameCallback callback) { callback_ = std::move(callback); }
    void setInterval(int interval);  // values below 1 are ignored
    int interval() const { return interval_; }
    void start();
    void stop() { running_ = false; }
    bool isRunning() const { return running_; }

    // One refresh; true when the callback was due (and called).
    bool refresh(double timestamp);

private:
    Display::FrameCallback callback_;
    int interval_ = 1;
    bool running_ = false;
    int refreshesSinceFrame_ = 0;
};

}  // namespace qm
