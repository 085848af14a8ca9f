/*
 * Keeps a view's running animations in one list and works out, for a given time, the values to
 * show in place of the model's. Reading changes nothing: presentation() asks progress() how far
 * each animation is and lets mix() write that one property over a copy of the model. Ending takes
 * two steps: the animations first leave the list, then release() settles their groups' counts and
 * completions. That order matters, because release() looks at what is still in the list.
 */
#include "ui/LayerAnimations.h"

#include <algorithm>
#include <cmath>

#include "ui/View.h"

namespace qm {
namespace {

constexpr double kPi = 3.14159265358979323846;

// The sum is done in double because p is double; p = 0 gives a exactly.
float lerp(float a, float b, double p) { return float(a + (b - a) * p); }

// A transform as rotation, scale, shear and translation, so a turn animates as a turn.
struct Decomposed {
    // angle is in radians. A mirrored transform shows up as a negative sy, since sx is a length
    // and cannot be negative.
    double angle, sx, sy, shear, tx, ty;
};

// The turn is read off the first column (a, b), and the second column is then turned back by it. A
// quarter turn (a, b, c, d) = (0, 1, -1, 0) gives sx = 1, angle = pi/2, shear = 0 and sy = 1.
Decomposed decompose(const AffineTransform& t) {
    Decomposed d;
    d.sx = std::hypot(t.a, t.b);
    // With a first column of zero there is no direction to measure, so the turn counts as none.
    d.angle = d.sx > 0 ? std::atan2(t.b, t.a) : 0;
    const double cs = std::cos(d.angle), sn = std::sin(d.angle);
    d.shear = cs * t.c + sn * t.d;
    d.sy = -sn * t.c + cs * t.d;
    d.tx = t.tx;
    d.ty = t.ty;
    return d;
}

AffineTransform compose(const Decomposed& d) {
    const double cs = std::cos(d.angle), sn = std::sin(d.angle);
    // Rotation times the upper-triangular [[sx, shear], [0, sy]], columns (a, b) and (c, d).
    return {float(cs * d.sx), float(sn * d.sx), float(cs * d.shear - sn * d.sy), float(sn * d.shear + cs * d.sy),
            float(d.tx), float(d.ty)};
}

AffineTransform mixTransforms(const AffineTransform& from, const AffineTransform& to, double p) {
    // Equal ends skip the round trip through decompose(), so no rounding creeps into a transform
    // that stands still.
    if (from == to) return to;
    Decomposed a = decompose(from), b = decompose(to);
    // The shorter way round.
    double turn = b.angle - a.angle;
    // From 170 to -170 degrees the plain difference is -340; adding a full turn makes it 20, so
    // the view passes through 180 instead of spinning back.
    if (turn > kPi) turn -= 2 * kPi;
    if (turn < -kPi) turn += 2 * kPi;
    Decomposed m{a.angle + turn * p,           a.sx + (b.sx - a.sx) * p, a.sy + (b.sy - a.sy) * p,
                 a.shear + (b.shear - a.shear) * p, a.tx + (b.tx - a.tx) * p, a.ty + (b.ty - a.ty) * p};
    return compose(m);
}

}  // namespace

LayerAnimations::~LayerAnimations() {
    // The list is emptied before release(), which then finds nothing left of any group here and
    // takes this view's pointer out of the groups' views.
    std::vector<Animation> gone = std::move(animations_);
    animations_.clear();
    release(gone, false, false);
}

void LayerAnimations::add(Animation animation) {
    std::vector<Animation> replaced;
    for (auto it = animations_.begin(); it != animations_.end();) {
        if (it->property == animation.property) {
            replaced.push_back(std::move(*it));
            it = animations_.erase(it);
        } else {
            ++it;
        }
    }
    // Kept aside because the animation is moved into the list on the next line. The group's
    // running count is not raised here, though release() will lower it.
    std::shared_ptr<Group> group = animation.group;
    animations_.push_back(std::move(animation));
    if (group && std::find(group->views.begin(), group->views.end(), &view_) == group->views.end())
        group->views.push_back(&view_);
    // Comes after the new animation is in the list: if old and new share a group, the view must
    // stay among that group's views.
    release(replaced, false, false);
}

void LayerAnimations::removeAll() {
    std::vector<Animation> gone = std::move(animations_);
    animations_.clear();
    release(gone, false, false);
}

void LayerAnimations::endGroup(const std::shared_ptr<Group>& group, bool finished) {
    std::vector<Animation> gone;
    for (auto it = animations_.begin(); it != animations_.end();) {
        if (it->group == group) {
            gone.push_back(std::move(*it));
            it = animations_.erase(it);
        } else {
            ++it;
        }
    }
    release(gone, finished, true);
}

// The caller has already taken gone out of animations_. Counts are lowered for the whole batch
// first, so a group with three animations in it is settled once, not three times.
void LayerAnimations::release(std::vector<Animation>& gone, bool finished, bool fromEndTimer) {
    std::vector<std::shared_ptr<Group>> groups;
    for (Animation& a : gone) {
        if (!a.group) continue;
        a.group->running--;
        // One animation cut short makes the whole group unfinished, whatever the others report.
        a.group->finished = a.group->finished && finished;
        if (std::find(groups.begin(), groups.end(), a.group) == groups.end()) groups.push_back(a.group);
    }
    for (const std::shared_ptr<Group>& group : groups) {
        const bool keeps = std::any_of(animations_.begin(), animations_.end(),
                                       [&](const Animation& a) { return a.group == group; });
        if (!keeps) group->views.erase(std::remove(group->views.begin(), group->views.end(), &view_), group->views.end());
        if (group->running > 0) continue;
        // Taken out of the group before it is called, so it cannot run a second time if the call
        // leads back here.
        std::function<void(bool)> completion = std::move(group->completion);
        group->completion = nullptr;
        const bool allFinished = group->finished;
        if (fromEndTimer) {
            // The end timer itself: the completion runs at the end time.
            if (completion) completion(allFinished);
            continue;
        }
        // The group ended early, so its end timer has nothing left to do.
        if (group->timer) RunLoop::main().cancel(group->timer);
        group->timer = 0;
        // Posted so that foreign code does not run in the middle of add(), removeAll() or the
        // destructor. The closure holds copies and no pointer to this object, which may be gone by
        // then.
        if (completion) RunLoop::main().post([completion, allFinished] { completion(allFinished); });
    }
}

bool LayerAnimations::isAnimating(AnimatedProperty property) const {
    return std::any_of(animations_.begin(), animations_.end(),
                       [&](const Animation& a) { return a.property == property; });
}

double LayerAnimations::endTime(double start, const AnimationOptions& options) {
    const double cycle = std::max(0.0, options.duration) * (options.autoreverses ? 2 : 1);
    // Tested before multiplying, since a zero cycle times infinity would be NaN.
    if (std::isinf(options.repeatCount)) return std::numeric_limits<double>::infinity();
    // A count of 0 plays once. With duration 0.5, autoreverses and count 3, a cycle lasts 1 second
    // and the end is start + 3.
    const double count = options.repeatCount > 0 ? double(options.repeatCount) : 1.0;
    return start + cycle * count;
}

// A negative result means the animation has no say and the model's value shows.
double LayerAnimations::progress(const Animation& a, double now) {
    const double elapsed = now - a.start;
    const double d = a.options.duration;
    if (d <= 0) return -1;
    if (elapsed <= 0) return 0;  // in its delay: the old value
    if (now >= endTime(a.start, a.options)) return -1;
    const double cycle = d * (a.options.autoreverses ? 2 : 1);
    double t = std::fmod(elapsed, cycle) / d;
    // The way back of an autoreversing cycle: with duration 2 and 3 seconds elapsed, t = 1.5
    // becomes 0.5.
    if (t > 1) t = 2 - t;
    return TimingFunction::value(a.options.curve, t);
}

// Writes just the named property of out, so several animations can be laid over the same state.
void LayerAnimations::mix(AnimatedProperty property, const LayerState& from, const LayerState& to, double p,
                          LayerState& out) {
    switch (property) {
    case AnimatedProperty::Center:
        out.center = {lerp(from.center.x, to.center.x, p), lerp(from.center.y, to.center.y, p)};
        break;
    case AnimatedProperty::Bounds:
        out.bounds = {{lerp(from.bounds.origin.x, to.bounds.origin.x, p), lerp(from.bounds.origin.y, to.bounds.origin.y, p)},
                      {lerp(from.bounds.size.width, to.bounds.size.width, p),
                       lerp(from.bounds.size.height, to.bounds.size.height, p)}};
        break;
    case AnimatedProperty::Transform: out.transform = mixTransforms(from.transform, to.transform, p); break;
    case AnimatedProperty::Alpha: out.alpha = lerp(from.alpha, to.alpha, p); break;
    case AnimatedProperty::BackgroundColor: {
        const Color& a = from.backgroundColor;
        const Color& b = to.backgroundColor;
        out.backgroundColor = {lerp(a.r, b.r, p), lerp(a.g, b.g, p), lerp(a.b, b.b, p), lerp(a.a, b.a, p)};
        break;
    }
    }
}

LayerState LayerAnimations::presentation(const LayerState& model, double now) const {
    LayerState shown = model;
    // add() leaves at most one animation per property, so the order of the list does not affect
    // the outcome.
    for (const Animation& a : animations_) {
        const double p = progress(a, now);
        if (p >= 0) mix(a.property, a.from, a.to, p, shown);
    }
    return shown;
}

// The delay before the start blocks as well, and an endless animation blocks until it is removed.
bool LayerAnimations::blocksInteraction(double now) const {
    return std::any_of(animations_.begin(), animations_.end(), [&](const Animation& a) {
        return !a.options.allowUserInteraction && now < endTime(a.start, a.options);
    });
}

}  // namespace qm
