#pragma once
#include <cstdint>
#include <functional>
#include <limits>

#include "ui/TimingFunction.h"

namespace qm {

class View;

// The animatable properties of a view (a frame change animates centre and bounds).
enum class AnimatedProperty { Center, Bounds, Transform, Alpha, BackgroundColor };

// The phone's animation option bits, for the bitmask form of ViewAnimation::animate.
enum ViewAnimationOption : uint32_t {
    ViewAnimationOptionAllowUserInteraction = 1 << 1,
    ViewAnimationOptionBeginFromCurrentState = 1 << 2,
    ViewAnimationOptionRepeat = 1 << 3,
    ViewAnimationOptionAutoreverse = 1 << 4,
    ViewAnimationOptionCurveEaseInOut = 0 << 16,
    ViewAnimationOptionCurveEaseIn = 1 << 16,
    ViewAnimationOptionCurveEaseOut = 2 << 16,
    ViewAnimationOptionCurveLinear = 3 << 16,
};

struct AnimationOptions {
    static constexpr float kRepeatForever = std::numeric_limits<float>::infinity();

    double duration = 0.2;  // seconds, one way
    double delay = 0;
    AnimationCurve curve = AnimationCurve::EaseInOut;
    // Touches reach the animated views while they move (otherwise they pass them by).
    bool allowUserInteraction = false;
    // Start from what is shown now instead of the value before the change.
    bool beginFromCurrentState = false;
    // Each repeat goes there and back.
    bool autoreverses = false;
    // Cycles to run; 0 is one, fractions end part-way, kRepeatForever never ends.
    float repeatCount = 0;

    static AnimationOptions fromBits(double duration, double delay, uint32_t bits);
};

// View animations, as on the phone: inside the animations function the changes
// to the views' centre, frame, bounds, transform, alpha and background colour
// take effect at once in the model (hit tests, layout and reads see the new
// values), while what is drawn (View::presentationState) moves from the old
// value to the new one over the duration on the main run loop's clock. A new
// animation of a property replaces the one in flight, which then finishes with
// NO. The completion runs once every animation of the call has ended: with YES
// at the end time (from the timer that ends it, so a chained animation starts
// on time), with NO when one was removed or replaced early (posted to the run
// loop, never inside the call that removed it). A call that animates nothing
// completes with YES on the next turn of the loop.
class ViewAnimation {
public:
    using Animations = std::function<void()>;
    using Completion = std::function<void(bool finished)>;

    static void animate(double duration, const Animations& animations, Completion completion = nullptr);
    static void animate(double duration, double delay, uint32_t options, const Animations& animations,
                        Completion completion = nullptr);
    static void animate(const AnimationOptions& options, const Animations& animations,
                        Completion completion = nullptr);

    // Called by View before one of its animatable properties changes.
    static void willChange(View& view, AnimatedProperty property);
    // Called by View when it goes, so an open animations function forgets it.
    static void viewDestroyed(View& view);
    static bool isRecording();
};

}  // namespace qm
