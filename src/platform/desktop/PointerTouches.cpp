/*
 * Keeps one Touch per pointer that is down and reports each change to the touch input. Mouse and
 * finger calls are first mapped to a touch id, then share begin, move and end. A move or release
 * for an id that is not down is dropped, so late events after cancelAll() have no effect.
 */
#include "platform/desktop/PointerTouches.h"

#include <vector>

#include "platform/TouchInput.h"

namespace qm {

void PointerTouches::begin(int64_t id, Point location, double timestamp, int tapCount) {
    // A press we never saw released (the button came up outside the window) ends first.
    if (active_.count(id)) end(id, active_[id].location, timestamp);
    Touch t;
    t.id = id;
    t.phase = TouchPhase::Began;
    // Both locations start equal, so a new touch shows no movement.
    t.location = t.previousLocation = location;
    t.timestamp = timestamp;
    t.tapCount = tapCount < 1 ? 1 : tapCount;
    active_[id] = t;
    input_->deliver(TouchPhase::Began, {t});
}

void PointerTouches::move(int64_t id, Point location, double timestamp) {
    update(id, location, timestamp, TouchPhase::Moved);
}

void PointerTouches::end(int64_t id, Point location, double timestamp) {
    update(id, location, timestamp, TouchPhase::Ended);
}

// Moves a finger that is down, or lifts it; delivers the change.
void PointerTouches::update(int64_t id, Point location, double timestamp, TouchPhase phase) {
    auto it = active_.find(id);
    if (it == active_.end()) return;
    Touch t = it->second;
    // The map is brought up to date before delivery, so a receiver that asks isMouseDown() during
    // the release already gets false. The copy in t outlives the erased entry.
    if (phase == TouchPhase::Ended) active_.erase(it);
    t.previousLocation = t.location;
    t.location = location;
    t.timestamp = timestamp;
    t.phase = phase;
    if (phase != TouchPhase::Ended) active_[id] = t;
    input_->deliver(phase, {t});
}

void PointerTouches::mouseDown(Point location, double timestamp, int clicks) {
    begin(kMouseTouchId, location, timestamp, clicks);
}

void PointerTouches::mouseMoved(Point location, double timestamp) { move(kMouseTouchId, location, timestamp); }

void PointerTouches::mouseUp(Point location, double timestamp) { end(kMouseTouchId, location, timestamp); }

void PointerTouches::fingerDown(int64_t finger, Point location, double timestamp) {
    auto it = fingerIds_.find(finger);
    // Finger ids count up from 2, clear of the mouse's 1. The first finger gets 2 and the next 3,
    // and a finger that lifts and returns gets a new number. A repeated press without a release
    // keeps its id, and begin() ends the old touch.
    int64_t id = it != fingerIds_.end() ? it->second : (fingerIds_[finger] = nextFingerTouch_++);
    begin(id, location, timestamp, 1);
}

void PointerTouches::fingerMoved(int64_t finger, Point location, double timestamp) {
    auto it = fingerIds_.find(finger);
    if (it != fingerIds_.end()) move(it->second, location, timestamp);
}

void PointerTouches::fingerUp(int64_t finger, Point location, double timestamp) {
    auto it = fingerIds_.find(finger);
    if (it == fingerIds_.end()) return;
    int64_t id = it->second;
    fingerIds_.erase(it);
    end(id, location, timestamp);
}

void PointerTouches::cancelAll(double timestamp) {
    if (active_.empty()) return;
    std::vector<Touch> cancelled;
    for (auto& [id, t] : active_) {
        t.phase = TouchPhase::Cancelled;
        // Cancelling is no movement: the touch stays where it last was.
        t.previousLocation = t.location;
        t.timestamp = timestamp;
        cancelled.push_back(t);
    }
    active_.clear();
    fingerIds_.clear();
    // All touches go out in one delivery, after both maps are empty.
    input_->deliver(TouchPhase::Cancelled, cancelled);
}

void PointerTouches::wheel(const WheelEvent& event) { input_->deliverWheel(event); }

}  // namespace qm
