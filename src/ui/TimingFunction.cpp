/*
 * Turns the elapsed fraction of an animation into its progress along a cubic curve. value() picks
 * the control points for a named curve; bezier() solves x(s) = t for the parameter s and then
 * evaluates y at that s. Both clamp t to 0..1.
 */
#include "ui/TimingFunction.h"

#include <algorithm>
#include <cmath>

namespace qm {
namespace {

// One coordinate of the curve at parameter s, with end points 0 and 1.
double coordinate(double p1, double p2, double s) {
    const double u = 1 - s;
    return 3 * u * u * s * p1 + 3 * u * s * s * p2 + s * s * s;
}

double slope(double p1, double p2, double s) {
    const double u = 1 - s;
    return 3 * u * u * p1 + 6 * u * s * (p2 - p1) + 3 * s * s * (1 - p2);
}

}  // namespace

double TimingFunction::bezier(double x1, double y1, double x2, double y2, double t) {
    t = std::clamp(t, 0.0, 1.0);
    if (t == 0 || t == 1) return t;
    // The parameter s where x(s) = t: Newton's steps, then halving if they stray.
    double s = t;
    for (int i = 0; i < 8; ++i) {
        const double error = coordinate(x1, x2, s) - t;
        if (std::fabs(error) < 1e-9) return coordinate(y1, y2, s);
        const double d = slope(x1, x2, s);
        // A nearly flat x(s) would throw s far off in the division, so the halving below takes
        // over. It starts again from t and relies on x rising with s, which holds while x1 and x2
        // lie within 0..1.
        if (std::fabs(d) < 1e-9) break;
        s -= error / d;
        if (s < 0 || s > 1) break;
    }
    double lo = 0, hi = 1;
    s = t;
    for (int i = 0; i < 60; ++i) {
        const double x = coordinate(x1, x2, s);
        if (std::fabs(x - t) < 1e-9) break;
        (x < t ? lo : hi) = s;
        s = (lo + hi) / 2;
    }
    return coordinate(y1, y2, s);
}

double TimingFunction::value(AnimationCurve curve, double t) {
    switch (curve) {
    case AnimationCurve::EaseInOut: return bezier(0.42, 0, 0.58, 1, t);
    case AnimationCurve::EaseIn: return bezier(0.42, 0, 1, 1, t);
    case AnimationCurve::EaseOut: return bezier(0, 0, 0.58, 1, t);
    case AnimationCurve::Linear: break;
    }
    return std::clamp(t, 0.0, 1.0);
}

}  // namespace qm
