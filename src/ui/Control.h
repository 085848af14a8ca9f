#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "ui/View.h"

namespace qm {

// The events a control sends to its targets (the phone's control event bits).
enum ControlEvent : uint32_t {
    ControlEventTouchDown = 1 << 0,
    ControlEventTouchDownRepeat = 1 << 1,
    ControlEventTouchDragInside = 1 << 2,
    ControlEventTouchDragOutside = 1 << 3,
    ControlEventTouchDragEnter = 1 << 4,
    ControlEventTouchDragExit = 1 << 5,
    ControlEventTouchUpInside = 1 << 6,
    ControlEventTouchUpOutside = 1 << 7,
    ControlEventTouchCancel = 1 << 8,
    ControlEventValueChanged = 1 << 12,
    ControlEventEditingDidBegin = 1 << 16,
    ControlEventEditingChanged = 1 << 17,
    ControlEventEditingDidEnd = 1 << 18,
    ControlEventEditingDidEndOnExit = 1 << 19,
    ControlEventAllTouchEvents = 0x0FFF,
    ControlEventAllEvents = 0xFFFFFFFF,
};

// The states a control is drawn in; highlighted, disabled and selected combine.
enum ControlState : uint32_t {
    ControlStateNormal = 0,
    ControlStateHighlighted = 1 << 0,
    ControlStateDisabled = 1 << 1,
    ControlStateSelected = 1 << 2,
};

// What a control calls: the handler gets the control as the sender.
using ControlAction = std::function<void(View* sender)>;

// A view that tracks a finger and sends target actions: touch down, drags in
// and out, touch up inside or outside (a finger lifted within 20 points of the
// bounds counts as inside), cancel. A disabled control takes no touches: they
// go on to the views behind. Actions may remove the control or its screen.
class Control : public View {
public:
    static constexpr float kTouchSlop = 20;

    Control();
    const char* className() const override { return "Control"; }

    bool isEnabled() const { return enabled_; }
    void setEnabled(bool enabled);
    bool isSelected() const { return selected_; }
    void setSelected(bool selected);
    bool isHighlighted() const { return highlighted_; }
    void setHighlighted(bool highlighted);
    uint32_t state() const;
    bool isTracking() const { return tracking_; }

    // The target is only a key for removeTarget (a controller removes its actions when it goes).
    void addTarget(const void* target, ControlAction action, uint32_t events);
    void removeTarget(const void* target, uint32_t events = ControlEventAllEvents);
    bool hasActionsFor(uint32_t events) const;
    void sendActionsForControlEvents(uint32_t events);
    // The control closes the pop-up it sits on (its X, its "close"): Escape presses it.
    bool closesOverlay() const { return closesOverlay_; }
    void setClosesOverlay(bool closes) { closesOverlay_ = closes; }

    bool touchesBegan(const std::vector<Touch>& touches) override;
    bool touchesMoved(const std::vector<Touch>& touches) override;
    bool touchesEnded(const std::vector<Touch>& touches) override;
    bool touchesCancelled(const std::vector<Touch>& touches) override;

    bool applyLayoutProperty(const std::string& key, const Value& value, std::string& error) override;

protected:
    // The state changed (enabled, selected, highlighted): subclasses refresh their look.
    virtual void stateDidChange() {}
    bool isInsideForTracking(Point windowPoint) const;

private:
    // The tracked finger lifted (up inside or outside) or cancelled.
    bool endTracking(const std::vector<Touch>& touches, bool cancelled);

    struct Target {
        const void* target;
        ControlAction action;
        uint32_t events;
    };
    std::vector<Target> targets_;
    bool enabled_ = true;
    bool selected_ = false;
    bool highlighted_ = false;
    bool tracking_ = false;
    bool closesOverlay_ = false;
    bool touchInside_ = false;
    int64_t trackedTouch_ = 0;
    Point trackStart_{};
    // A finger that began on this control inside a scroll view and then dragged:
    // the control lets it go and the scroll view drags its content with it.
    std::weak_ptr<View> handedTo_;
};

}  // namespace qm
