#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "core/RunLoop.h"
#include "platform/Geometry.h"
#include "platform/Input.h"

namespace qm {

class View;

enum class GestureRecognizerState { Possible, Began, Changed, Ended, Cancelled, Failed };

// Watches the touches that land on its view (or below it) before the views get
// them, and calls its action as a gesture is recognised. Once a recogniser has
// taken a gesture, the views under the finger hear the touch cancelled (unless
// cancelsTouchesInView is off). One finger at a time.
class GestureRecognizer : public std::enable_shared_from_this<GestureRecognizer> {
public:
    using Action = std::function<void(GestureRecognizer&)>;

    explicit GestureRecognizer(Action action) : action_(std::move(action)) {}
    virtual ~GestureRecognizer() = default;
    GestureRecognizer(const GestureRecognizer&) = delete;
    GestureRecognizer& operator=(const GestureRecognizer&) = delete;

    GestureRecognizerState state() const { return state_; }
    View* view() const { return view_; }
    bool isEnabled() const { return enabled_; }
    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool cancelsTouchesInView() const { return cancelsTouchesInView_; }
    void setCancelsTouchesInView(bool cancels) { cancelsTouchesInView_ = cancels; }
    // Began, Changed or Ended: the gesture is this recogniser's.
    bool hasTakenGesture() const;
    // Where the finger is (or was last), in the view's coordinates (null: the window's).
    Point locationInView(const View* view) const;

    // Fed by the window, then back to Possible once the finger is up.
    void handleTouches(TouchPhase phase, const std::vector<Touch>& touches);
    void reset();

protected:
    virtual void began(const Touch&) {}
    virtual void moved(const Touch&) {}
    virtual void ended(const Touch&) {}
    virtual void cancelled(const Touch&);
    virtual void didReset() {}
    // Moves the state on and calls the action for Began, Changed, Ended and Cancelled.
    void setState(GestureRecognizerState state);
    Point startLocation() const { return start_; }  // window points
    Point lastLocation() const { return last_; }
    double startTime() const { return startTime_; }
    static double now();

private:
    friend class View;

    Action action_;
    View* view_ = nullptr;
    bool enabled_ = true;
    bool cancelsTouchesInView_ = true;
    GestureRecognizerState state_ = GestureRecognizerState::Possible;
    bool tracking_ = false;
    int64_t touchId_ = 0;
    Point start_, last_;
    double startTime_ = 0;
};

// A finger down and up without moving far: recognised on the way up.
class TapGestureRecognizer : public GestureRecognizer {
public:
    static constexpr float kAllowableMovement = 10;
    using GestureRecognizer::GestureRecognizer;

protected:
    void moved(const Touch& touch) override;
    void ended(const Touch& touch) override;
};

// A finger held still for minimumPressDuration: Began then, Changed as it
// moves, Ended when it lifts. Moving further than the allowance first fails it.
class LongPressGestureRecognizer : public GestureRecognizer {
public:
    static constexpr double kDefaultMinimumPressDuration = 0.5;
    static constexpr float kAllowableMovement = 10;
    explicit LongPressGestureRecognizer(Action action) : GestureRecognizer(std::move(action)) {}
    ~LongPressGestureRecognizer() override;

    double minimumPressDuration() const { return minimumPressDuration_; }
    void setMinimumPressDuration(double seconds) { minimumPressDuration_ = seconds > 0 ? seconds : 0; }

protected:
    void began(const Touch& touch) override;
    void moved(const Touch& touch) override;
    void ended(const Touch& touch) override;
    void didReset() override;

private:
    void cancelTimer();
    double minimumPressDuration_ = kDefaultMinimumPressDuration;
    TimerId timer_ = 0;
};

// A quick stroke in one of the allowed directions: recognised once the finger
// has gone far enough that way, sooner than kMaximumDuration.
class SwipeGestureRecognizer : public GestureRecognizer {
public:
    enum Direction : uint32_t { Right = 1 << 0, Left = 1 << 1, Up = 1 << 2, Down = 1 << 3 };
    static constexpr float kMinimumDistance = 50;
    static constexpr double kMaximumDuration = 0.5;
    explicit SwipeGestureRecognizer(Action action, uint32_t directions = Right)
        : GestureRecognizer(std::move(action)), directions_(directions) {}

    uint32_t direction() const { return directions_; }
    void setDirection(uint32_t directions) { directions_ = directions; }
    // The direction of the stroke last recognised.
    Direction recognizedDirection() const { return recognized_; }

protected:
    void moved(const Touch& touch) override;
    void ended(const Touch& touch) override;

private:
    void judge(const Touch& touch, bool lifting);
    uint32_t directions_;
    Direction recognized_ = Right;
};

}  // namespace qm
