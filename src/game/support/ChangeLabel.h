#pragma once
#include "core/RunLoop.h"
#include "game/support/ArvoLabel.h"

namespace qm {

// An Arvo label showing a whole number that counts one step at a time towards
// a target, and can pulse red. The text is always the number when refreshed.
class ChangeLabel : public ArvoLabel {
public:
    // Wall-clock seconds between two steps of animateToValueInLoop.
    static constexpr double kStepInterval = 0.05;
    static constexpr double kPulseStep = 0.2;
    static constexpr int kPulseSteps = 4;

    ChangeLabel();
    explicit ChangeLabel(const Rect& frame);
    ~ChangeLabel() override;
    const char* className() const override { return "ChangeLabel"; }

    int n() const { return n_; }
    int nTarget() const { return nTarget_; }
    double timeOfLastIncrement() const { return timeOfLastIncrement_; }

    // Shows n at once, with nothing left to count.
    void setInitialN(int n);
    // The number to count to from here.
    void setNTarget(int target) { nTarget_ = target; }
    void updateLabel();
    // Called repeatedly (each frame): a step towards the target once more than
    // kStepInterval of wall-clock time has passed since the last step.
    void animateToValueInLoop();
    // One step towards the target, without a refresh.
    void incrementN();
    // A step from the timer; at the target the timer stops.
    void incrementNWithTimer();
    void invalidateTimer();
    void animateToValueWithDt(int, float) {}
    // YES when there is nothing to count (n is at its target); otherwise the
    // target becomes value and the answer is NO.
    bool animateToValueWithTimer(int value);
    // Counts to the target on a repeating timer owned by the label, refreshing each step.
    void startTimer(double interval = kStepInterval);
    bool hasTimer() const { return timer_ != 0; }
    // Red, and twice up to 1.2 times and back in 0.8 s, then black again.
    void grow();

private:
    void step();
    void pulseStep(int index);

    int n_ = 0;
    int nTarget_ = 0;
    double timeOfLastIncrement_ = 0;
    TimerId timer_ = 0;
};

}  // namespace qm
