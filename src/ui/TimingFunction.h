#pragma once

namespace qm {

// How an animation's progress follows time: the phone's standard curves, each a
// cubic Bezier from (0, 0) to (1, 1).
enum class AnimationCurve { EaseInOut, EaseIn, EaseOut, Linear };

class TimingFunction {
public:
    // Progress (0..1) at the fraction t (0..1) of the duration.
    static double value(AnimationCurve curve, double t);
    // The Bezier with control points (x1, y1) and (x2, y2) at t.
    static double bezier(double x1, double y1, double x2, double y2, double t);
};

}  // namespace qm
