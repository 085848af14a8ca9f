/*
 * Turns touches into control events and keeps the enabled, selected and highlighted flags. A press
 * runs from touchesBegan() through touchesMoved() to endTracking() and follows one finger by its
 * id. When that finger drags far enough within a view that can scroll, the press is cancelled and
 * later touches are passed to that view. A change of flags calls stateDidChange() so that
 * subclasses can refresh.
 */
#include "ui/Control.h"

#include <algorithm>
#include <cmath>

#include "core/Value.h"
#include "ui/LayoutValue.h"
#include "ui/ScrollView.h"

namespace qm {

Control::Control() = default;

void Control::setEnabled(bool enabled) {
    if (enabled == enabled_) return;
    enabled_ = enabled;
    if (!enabled) {
        // Ends a press under way without sending an event. highlighted_ is cleared directly, not
        // through its setter, so that stateDidChange() runs once for both changes.
        tracking_ = false;
        highlighted_ = false;
    }
    stateDidChange();
}

void Control::setSelected(bool selected) {
    if (selected == selected_) return;
    selected_ = selected;
    stateDidChange();
}

void Control::setHighlighted(bool highlighted) {
    if (highlighted == highlighted_) return;
    highlighted_ = highlighted;
    stateDidChange();
}

uint32_t Control::state() const {
    uint32_t s = ControlStateNormal;
    if (highlighted_) s |= ControlStateHighlighted;
    if (!enabled_) s |= ControlStateDisabled;
    if (selected_) s |= ControlStateSelected;
    return s;
}

void Control::addTarget(const void* target, ControlAction action, uint32_t events) {
    if (!action || events == 0) return;
    // target is only a tag for removeTarget() to match. Adding the same one twice keeps two
    // entries, and both are called.
    targets_.push_back({target, std::move(action), events});
}

void Control::removeTarget(const void* target, uint32_t events) {
    // Clears just the given bits: an entry for touch down and touch up inside, removed for touch
    // down, still hears the other. An entry with no events left goes.
    for (auto& t : targets_)
        if (t.target == target) t.events &= ~events;
    targets_.erase(std::remove_if(targets_.begin(), targets_.end(), [](const Target& t) { return t.events == 0; }),
                   targets_.end());
}

bool Control::hasActionsFor(uint32_t events) const {
    return std::any_of(targets_.begin(), targets_.end(), [&](const Target& t) { return (t.events & events) != 0; });
}

void Control::sendActionsForControlEvents(uint32_t events) {
    // An action may remove this control, its targets or its whole screen.
    std::shared_ptr<View> self = weak_from_this().lock();
    // Copied first, since an action may change targets_ during the calls. An action listening for
    // several of these events is called once, and one removed meanwhile still runs.
    std::vector<ControlAction> due;
    for (const auto& t : targets_)
        if (t.events & events) due.push_back(t.action);
    for (auto& action : due) action(this);
}

// The bounds grow by kTouchSlop on each side, so a finger slipping just past the edge still counts
// as inside.
bool Control::isInsideForTracking(Point windowPoint) const {
    const Point p = convertPointFromWindow(windowPoint);
    const Rect b = bounds();
    return p.x >= b.minX() - kTouchSlop && p.x < b.maxX() + kTouchSlop && p.y >= b.minY() - kTouchSlop &&
           p.y < b.maxY() + kTouchSlop;
}

bool Control::touchesBegan(const std::vector<Touch>& touches) {
    if (!enabled_ || touches.empty()) return false;
    if (tracking_) return true;  // one finger at a time
    std::shared_ptr<View> self = weak_from_this().lock();
    const Touch& touch = touches.front();
    tracking_ = true;
    touchInside_ = true;
    trackedTouch_ = touch.id;
    trackStart_ = touch.location;
    // A scroll view left from an earlier press would otherwise take this one's moves.
    handedTo_.reset();
    setHighlighted(true);
    sendActionsForControlEvents(touch.tapCount > 1 ? ControlEventTouchDown | ControlEventTouchDownRepeat
                                                   : ControlEventTouchDown);
    return true;
}

bool Control::touchesMoved(const std::vector<Touch>& touches) {
    if (auto scroll = handedTo_.lock()) return scroll->touchesMoved(touches);
    if (!tracking_) return enabled_;
    std::shared_ptr<View> self = weak_from_this().lock();
    for (const Touch& touch : touches) {
        if (touch.id != trackedTouch_) continue;
        // Measured from where the finger came down, not from the last move, so a slow drag adds up
        // too.
        if (std::hypot(touch.location.x - trackStart_.x, touch.location.y - trackStart_.y) > ScrollView::kDragThreshold) {
            for (View* up = superview(); up; up = up->superview()) {
                auto* scroll = dynamic_cast<ScrollView*>(up);
                if (!scroll || !scroll->isScrollEnabled()) continue;
                const Size content = scroll->contentSize(), room = scroll->bounds().size;
                // Content that fits both ways leaves nothing to scroll, and the search goes on
                // outwards: 300 by 200 in a room of 300 by 400 is passed over, 300 by 900 is
                // taken.
                if (content.width <= room.width && content.height <= room.height) continue;
                // A drag, not a press: the scroll view takes the finger from where it came down.
                tracking_ = false;
                touchInside_ = false;
                setHighlighted(false);
                sendActionsForControlEvents(ControlEventTouchCancel);
                handedTo_ = scroll->weak_from_this();
                Touch start = touch;
                // Replays the start so that no distance is lost: with the finger down at y 100 and
                // now at 85, the scroll view sees a touch begin at 100 and move to 85.
                start.location = start.previousLocation = trackStart_;
                start.phase = TouchPhase::Began;
                scroll->touchesBegan({start});
                return scroll->touchesMoved({touch});
            }
        }
        const bool inside = isInsideForTracking(touch.location);
        uint32_t events = inside ? ControlEventTouchDragInside : ControlEventTouchDragOutside;
        // Enter and exit go out only on a crossing, together with the drag event. touchInside_
        // starts true, so a first move outside sends both.
        if (inside != touchInside_) events |= inside ? ControlEventTouchDragEnter : ControlEventTouchDragExit;
        touchInside_ = inside;
        setHighlighted(inside);
        sendActionsForControlEvents(events);
    }
    return true;
}

bool Control::touchesEnded(const std::vector<Touch>& touches) { return endTracking(touches, false); }

bool Control::touchesCancelled(const std::vector<Touch>& touches) { return endTracking(touches, true); }

bool Control::endTracking(const std::vector<Touch>& touches, bool cancelled) {
    if (auto scroll = handedTo_.lock()) {
        handedTo_.reset();
        return cancelled ? scroll->touchesCancelled(touches) : scroll->touchesEnded(touches);
    }
    if (!tracking_) return enabled_;
    std::shared_ptr<View> self = weak_from_this().lock();
    for (const Touch& touch : touches) {
        if (touch.id != trackedTouch_) continue;
        const bool inside = isInsideForTracking(touch.location);
        // Cleared before the actions run, so they find the press already over. A finger with
        // another id does not get here and leaves the press going.
        tracking_ = false;
        touchInside_ = false;
        setHighlighted(false);
        sendActionsForControlEvents(cancelled ? ControlEventTouchCancel
                                              : inside ? ControlEventTouchUpInside : ControlEventTouchUpOutside);
        break;
    }
    return true;
}

bool Control::applyLayoutProperty(const std::string& key, const Value& value, std::string& error) {
    if (key == "enabled" || key == "selected") {
        auto b = LayoutValue::boolean(value);
        if (!b) return LayoutValue::invalid(error, key, "true or false");
        if (key == "enabled") setEnabled(*b);
        if (key == "selected") setSelected(*b);
        return true;
    }
    return View::applyLayoutProperty(key, value, error);
}

}  // namespace qm
