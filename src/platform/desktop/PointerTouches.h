#pragma once
#include <cstdint>
#include <map>
#include <memory>

#include "platform/Input.h"

namespace qm {

class TouchInput;

// Turns the desktop's pointers into fingers on the screen: the left mouse button
// is one finger, each SDL touch-screen finger another. Positions arrive in points.
class PointerTouches {
public:
    static constexpr int64_t kMouseTouchId = 1;

    explicit PointerTouches(std::shared_ptr<TouchInput> input) : input_(std::move(input)) {}

    void mouseDown(Point location, double timestamp, int clicks = 1);
    void mouseMoved(Point location, double timestamp);  // ignored while the button is up
    void mouseUp(Point location, double timestamp);

    void fingerDown(int64_t finger, Point location, double timestamp);
    void fingerMoved(int64_t finger, Point location, double timestamp);
    void fingerUp(int64_t finger, Point location, double timestamp);

    // The mouse wheel, in window points.
    void wheel(const WheelEvent& event);

    // The window lost the pointer (focus gone): every finger down is cancelled.
    void cancelAll(double timestamp);
    bool isMouseDown() const { return active_.count(kMouseTouchId) != 0; }

private:
    void begin(int64_t id, Point location, double timestamp, int tapCount);
    void move(int64_t id, Point location, double timestamp);
    void end(int64_t id, Point location, double timestamp);
    void update(int64_t id, Point location, double timestamp, TouchPhase phase);

    std::shared_ptr<TouchInput> input_;
    std::map<int64_t, Touch> active_;       // by touch id
    std::map<int64_t, int64_t> fingerIds_;  // SDL finger -> touch id
    int64_t nextFingerTouch_ = 2;
};

}  // namespace qm
