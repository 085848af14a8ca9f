/*
 * Moves a float from an initial to a final value along a chosen curve, advanced by run(dt). The
 * init method clears the start callback and the count of frames to discard, so both must be set
 * after it.
 */
#include "game/support/Animation.h"

namespace qm {

void Animation::initWithInitialAndFinalAndDurationUsingInterpolation(float initial, float final, float duration,
                                                                    int interpolation) {
    onStart_ = nullptr;
    initialValue_ = initial;
    finalValue_ = final;
    durationTime_ = duration;
    interpolationMethod_ = interpolation;
    value_ = initial;
    currentTime_ = 0;
    numberOfInitialFramesToDiscard_ = 0;
}

// Rewinds time and value only; a start callback that has already fired is not put back.
void Animation::reset() {
    currentTime_ = 0;
    value_ = initialValue_;
}

void Animation::run(float dt) {
    if (isFinished()) return;
    if (numberOfInitialFramesToDiscard_ > 0) {
        // A discarded frame's dt is not added, so the tween still lasts its full duration
        // afterwards.
        --numberOfInitialFramesToDiscard_;
        return;
    }
    if (onStart_) {
        // Moved out before the call, so it fires once and may itself install a new callback.
        auto onStart = std::move(onStart_);
        onStart_ = nullptr;
        onStart();
    }
    currentTime_ += dt;
    if (isFinished()) {
        value_ = finalValue_;
        return;
    }
    const float a = initialValue_, b = finalValue_, t = currentTime_, D = durationTime_;
    // A tween of no duration has no curve to follow (t / D would be 0 / 0) until it finishes.
    if (!(D > 0)) return;
    switch (interpolationMethod_) {
    case Linear: value_ = a + (b - a) * t / D; break;
    case EaseIn: value_ = a + (b - a) * t * t / (D * D); break;
    case EaseOut: {
        // From 0 to 10 in 2 s, k is -2.5, and at 1 s the value is already 7.5.
        const float k = float((double(a) - double(b)) / (double(D) * double(D)));
        value_ = a + k * t * t - 2 * k * D * t;
        break;
    }
    case EaseInOut:
        if (t < D / 2) {
            const float k = float(2.0 * (double(b) - double(a)) / (double(D) * double(D)));
            value_ = a + k * t * t;
        } else {
            // The second parabola meets the first at half time: from 0 to 10 in 2 s, both give 5
            // at 1 s.
            const float c0 = float(2.0 * double(a) - double(b));
            const float c1 = float(4.0 * (double(b) - double(a)) / double(D));
            const float c2 = float(-2.0 * (double(b) - double(a)) / (double(D) * double(D)));
            value_ = c0 + c1 * t + c2 * t * t;
        }
        break;
    default: break;
    }
}

}  // namespace qm
