#pragma once
#include <functional>

namespace qm {

// A number moving from an initial to a final value over a duration along one
// of four curves, stepped by the caller with each frame's time step. It is
// finished only once its time has gone past the duration.
class Animation {
public:
    enum Interpolation { Linear = 0, EaseIn = 1, EaseOut = 2, EaseInOut = 3 };

    Animation() = default;
    Animation(float initial, float final, float duration, int interpolation) {
        initWithInitialAndFinalAndDurationUsingInterpolation(initial, final, duration, interpolation);
    }

    // Another interpolation number leaves the value where it is while the tween runs.
    void initWithInitialAndFinalAndDurationUsingInterpolation(float initial, float final, float duration,
                                                             int interpolation);
    void run(float dt);
    bool isFinished() const { return durationTime_ < currentTime_; }
    // Back to the start; frames to discard and the start call are not given back.
    void reset();

    // Called once, at the first step that advances the tween. The callback
    // binds its object without owning it (the object outlives the tween).
    void setDelegateToCallMethodWhenAnimationStart(std::function<void()> onStart) { onStart_ = std::move(onStart); }
    void setNumberOfInitialFramesToDiscard(int frames) { numberOfInitialFramesToDiscard_ = frames; }
    void setCurrentTime(float time) { currentTime_ = time; }
    void setValue(float value) { value_ = value; }

    float getValue() const { return value_; }
    float getInitialValue() const { return initialValue_; }
    float getFinalValue() const { return finalValue_; }
    float getCurrentTime() const { return currentTime_; }
    float getDurationTime() const { return durationTime_; }
    int getInterpolation() const { return interpolationMethod_; }

private:
    std::function<void()> onStart_;
    float initialValue_ = 0, finalValue_ = 0;
    float currentTime_ = 0;
    float durationTime_ = 0;
    float value_ = 0;
    int interpolationMethod_ = Linear;
    int numberOfInitialFramesToDiscard_ = 0;
};

}  // namespace qm
