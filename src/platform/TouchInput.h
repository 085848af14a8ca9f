#pragma once
#include <vector>

#include "platform/Input.h"

namespace qm {

// Where the fingers on the screen come from: the desktop backend turns the left
// mouse button and SDL touch events into touches; tests and input scripts call
// deliver() themselves. One handler receives them (the game view, later the view tree).
class TouchInput {
public:
    void setHandler(TouchHandler handler) { handler_ = std::move(handler); }
    bool hasHandler() const { return bool(handler_); }
    void deliver(TouchPhase phase, const std::vector<Touch>& touches) const {
        if (handler_ && !touches.empty()) handler_(phase, touches);
    }
    // The mouse wheel (scroll views).
    void setWheelHandler(WheelHandler handler) { wheelHandler_ = std::move(handler); }
    void deliverWheel(const WheelEvent& event) const {
        if (wheelHandler_) wheelHandler_(event);
    }

private:
    TouchHandler handler_;
    WheelHandler wheelHandler_;
};

}  // namespace qm
