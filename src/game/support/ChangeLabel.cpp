/*
 * Counts a shown integer towards a target by ones, driven either by repeated calls to
 * animateToValueInLoop() or by the label's own run-loop timer. The red pulse is a separate chain
 * of view animations. Timer and pulse callbacks hold the label weakly, so startTimer() and grow()
 * work only on a label already owned by a shared_ptr.
 */
#include "game/support/ChangeLabel.h"

#include <memory>

#include "core/Clock.h"
#include "ui/ViewAnimation.h"

namespace qm {

ChangeLabel::ChangeLabel() { timeOfLastIncrement_ = 0; }

ChangeLabel::ChangeLabel(const Rect& frame) : ArvoLabel(frame) { timeOfLastIncrement_ = 0; }

ChangeLabel::~ChangeLabel() { invalidateTimer(); }

void ChangeLabel::setInitialN(int n) {
    n_ = nTarget_ = n;
    updateLabel();
}

void ChangeLabel::updateLabel() { setText(std::to_string(n_)); }

void ChangeLabel::step() {
    // From 3 towards 5 this gives 4. The second test cannot undo the first, since a step of one
    // never passes the target.
    if (n_ < nTarget_) ++n_;
    if (n_ > nTarget_) --n_;
}

void ChangeLabel::animateToValueInLoop() {
    if (n_ == nTarget_) return;
    const double now = Clock::shared().now();
    // The interval runs from the last step, so a caller at any rate still counts.
    if (now - timeOfLastIncrement_ > kStepInterval) {
        step();
        timeOfLastIncrement_ = now;
    }
    updateLabel();
}

void ChangeLabel::incrementN() { step(); }

void ChangeLabel::incrementNWithTimer() {
    if (n_ == nTarget_) {
        invalidateTimer();
        return;
    }
    step();
}

void ChangeLabel::invalidateTimer() {
    // Zero stands for no timer, so a repeated call, or the destructor's call with none running,
    // does nothing.
    if (timer_) RunLoop::main().cancel(timer_);
    timer_ = 0;
}

bool ChangeLabel::animateToValueWithTimer(int value) {
    if (n_ == nTarget_) return true;
    nTarget_ = value;
    return false;
}

void ChangeLabel::startTimer(double interval) {
    // Cancelling first keeps the label to one timer; two would count at double speed.
    invalidateTimer();
    std::weak_ptr<View> self = weak_from_this();
    timer_ = RunLoop::main().every(interval, [self] {
        auto view = self.lock();
        if (!view) return;
        auto& label = static_cast<ChangeLabel&>(*view);
        // The tick that reaches the target leaves the timer running; the next one finds nothing to
        // count and cancels it.
        label.incrementNWithTimer();
        label.updateLabel();
    });
}

void ChangeLabel::grow() {
    setTransform(AffineTransform::scale(1, 1));
    setTextColor(Color{1, 0, 0, 1});
    pulseStep(0);
}

void ChangeLabel::pulseStep(int index) {
    // Only the colour is set here; the scale stays as the last step left it, which is 1.0 after a
    // full run.
    if (index == kPulseSteps) {
        setTextColor(Color{0, 0, 0, 1});
        return;
    }
    // Up, down, up, down: each step starts when the one before completes.
    const float scale = index % 2 == 0 ? 1.2f : 1.0f;
    std::weak_ptr<View> self = weak_from_this();
    ViewAnimation::animate(
        kPulseStep, 0, ViewAnimationOptionAllowUserInteraction,
        [this, scale] { setTransform(AffineTransform::scale(scale, scale)); },
        [self, index](bool finished) {
            auto view = self.lock();
            if (!view) return;
            auto& label = static_cast<ChangeLabel&>(*view);
            label.pulseStep(finished ? index + 1 : kPulseSteps);  // cut short: black at once
        });
}

}  // namespace qm
