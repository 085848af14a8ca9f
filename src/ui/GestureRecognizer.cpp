/*
 * Turns one finger's touches into tap, long-press and swipe gestures. handleTouches follows the
 * first finger down, records where and when it started, and passes each phase to hooks that the
 * subclasses override. These compare the touch with the start and move the shared state on through
 * setState, which also runs the action. The long press relies on a run loop timer too, so it can
 * begin without a new touch. The state outlasts the lifted finger until reset or the next touch
 * down.
 */
#include "ui/GestureRecognizer.h"

#include <cmath>

#include "core/Clock.h"
#include "ui/View.h"

namespace qm {
namespace {

float distance(Point a, Point b) { return std::hypot(a.x - b.x, a.y - b.y); }

}  // namespace

double GestureRecognizer::now() { return RunLoop::main().clock().monotonic(); }

bool GestureRecognizer::hasTakenGesture() const {
    return state_ == GestureRecognizerState::Began || state_ == GestureRecognizerState::Changed ||
           state_ == GestureRecognizerState::Ended;
}

Point GestureRecognizer::locationInView(const View* view) const {
    return view ? view->convertPointFromWindow(last_) : last_;
}

void GestureRecognizer::handleTouches(TouchPhase phase, const std::vector<Touch>& touches) {
    if (!enabled_) return;
    auto keep = shared_from_this();  // the action may drop the recogniser
    for (const Touch& touch : touches) {
        if (phase == TouchPhase::Began) {
            if (tracking_) continue;
            // Clears what the last gesture left, such as Ended or Failed, and a pending long-press
            // timer. It has to precede the next line, because reset also clears tracking_.
            reset();
            tracking_ = true;
            touchId_ = touch.id;
            start_ = last_ = touch.location;
            startTime_ = now();
            began(touch);
            continue;
        }
        if (!tracking_ || touch.id != touchId_) continue;
        // Updated before the hook, so that an action asking locationInView gets this touch's
        // position.
        last_ = touch.location;
        switch (phase) {
            case TouchPhase::Moved: moved(touch); break;
            case TouchPhase::Ended: ended(touch); break;
            case TouchPhase::Cancelled: cancelled(touch); break;
            case TouchPhase::Began: break;
        }
        if (phase == TouchPhase::Ended || phase == TouchPhase::Cancelled) tracking_ = false;
    }
}

void GestureRecognizer::reset() {
    tracking_ = false;
    state_ = GestureRecognizerState::Possible;
    didReset();
}

void GestureRecognizer::cancelled(const Touch&) {
    // The action hears of a cancel only if the gesture had begun; from Possible it becomes Failed,
    // which setState keeps silent.
    if (state_ == GestureRecognizerState::Began || state_ == GestureRecognizerState::Changed)
        setState(GestureRecognizerState::Cancelled);
    else if (state_ == GestureRecognizerState::Possible)
        setState(GestureRecognizerState::Failed);
}

void GestureRecognizer::setState(GestureRecognizerState state) {
    state_ = state;
    if (state == GestureRecognizerState::Failed || state == GestureRecognizerState::Possible) return;
    if (action_) {
        auto action = action_;  // the action may replace it
        action(*this);
    }
}

// ---- tap ----

void TapGestureRecognizer::moved(const Touch& touch) {
    // The limit is the straight distance from the start: a move of (6, 8) is exactly 10 and still
    // counts, while (7, 8) is about 10.6 and fails. Coming back does not revive the tap.
    if (state() == GestureRecognizerState::Possible && distance(touch.location, startLocation()) > kAllowableMovement)
        setState(GestureRecognizerState::Failed);
}

void TapGestureRecognizer::ended(const Touch& touch) {
    if (state() != GestureRecognizerState::Possible) return;
    if (distance(touch.location, startLocation()) > kAllowableMovement)
        setState(GestureRecognizerState::Failed);
    else
        setState(GestureRecognizerState::Ended);
}

// ---- long press ----

LongPressGestureRecognizer::~LongPressGestureRecognizer() { cancelTimer(); }

void LongPressGestureRecognizer::cancelTimer() {
    if (timer_) RunLoop::main().cancel(timer_);
    timer_ = 0;
}

void LongPressGestureRecognizer::began(const Touch&) {
    cancelTimer();
    // The callback holds a weak pointer, so a waiting press does not keep the recogniser alive,
    // and members are touched only after the lock succeeds.
    std::weak_ptr<GestureRecognizer> weak = weak_from_this();
    timer_ = RunLoop::main().after(minimumPressDuration_, [this, weak] {
        auto self = weak.lock();
        if (!self) return;
        // The timer has fired, so its id is dropped before the action can lead to another
        // cancelTimer.
        timer_ = 0;
        if (state() == GestureRecognizerState::Possible) setState(GestureRecognizerState::Began);
    });
}

void LongPressGestureRecognizer::moved(const Touch& touch) {
    if (state() == GestureRecognizerState::Possible) {
        if (distance(touch.location, startLocation()) > kAllowableMovement) {
            cancelTimer();
            setState(GestureRecognizerState::Failed);
        }
    } else if (state() == GestureRecognizerState::Began || state() == GestureRecognizerState::Changed) {
        // Once begun, the press has no movement limit, and each move runs the action again.
        setState(GestureRecognizerState::Changed);
    }
}

void LongPressGestureRecognizer::ended(const Touch&) {
    cancelTimer();
    if (state() == GestureRecognizerState::Possible)
        setState(GestureRecognizerState::Failed);
    else if (state() == GestureRecognizerState::Began || state() == GestureRecognizerState::Changed)
        setState(GestureRecognizerState::Ended);
}

void LongPressGestureRecognizer::didReset() { cancelTimer(); }

// ---- swipe ----

void SwipeGestureRecognizer::moved(const Touch& touch) { judge(touch, false); }
void SwipeGestureRecognizer::ended(const Touch& touch) {
    judge(touch, true);
    if (state() == GestureRecognizerState::Possible) setState(GestureRecognizerState::Failed);
}

void SwipeGestureRecognizer::judge(const Touch& touch, bool) {
    if (state() != GestureRecognizerState::Possible) return;
    // Time is tested before distance: at 0.6 seconds a stroke fails however far it went, while
    // exactly 0.5 still passes.
    if (now() - startTime() > kMaximumDuration) {
        setState(GestureRecognizerState::Failed);
        return;
    }
    const float dx = touch.location.x - startLocation().x, dy = touch.location.y - startLocation().y;
    const bool horizontal = std::fabs(dx) >= std::fabs(dy);
    const float along = horizontal ? std::fabs(dx) : std::fabs(dy);
    if (along < kMinimumDistance) return;
    // A stroke of (60, -20) is horizontal with along = 60, so it gives Right. A positive dy means
    // Down, and equal distances count as horizontal.
    Direction d = horizontal ? (dx > 0 ? Right : Left) : (dy > 0 ? Down : Up);
    if (!(directions_ & d)) {
        setState(GestureRecognizerState::Failed);
        return;
    }
    recognized_ = d;
    setState(GestureRecognizerState::Ended);
}

}  // namespace qm
