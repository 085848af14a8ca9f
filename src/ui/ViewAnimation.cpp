/*
 * Turns property changes made inside an animations function into timed movements of what is drawn.
 * An animate call opens a transaction, runs the function while willChange notes the states before
 * the changes, then hands one animation per noted change to its view. The animations of a call
 * share a group that holds the completion, and a run loop timer ends them together unless they
 * repeat for ever. An open transaction holds views by plain pointer, so viewDestroyed has to be
 * called before a view goes.
 */
#include "ui/ViewAnimation.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "core/Clock.h"
#include "core/RunLoop.h"
#include "ui/LayerAnimations.h"
#include "ui/View.h"

namespace qm {
namespace {

struct Change {
    View* view;
    AnimatedProperty property;
    LayerState before;  // the model before the change
    LayerState shown;   // what was drawn at that moment
};

// One open animations function (they may nest; the innermost takes the changes).
struct Transaction {
    std::vector<Change> changes;
};

std::vector<Transaction>& transactions() {
    static std::vector<Transaction> open;
    return open;
}

}  // namespace

AnimationOptions AnimationOptions::fromBits(double duration, double delay, uint32_t bits) {
    AnimationOptions o;
    o.duration = duration;
    o.delay = delay;
    o.allowUserInteraction = bits & ViewAnimationOptionAllowUserInteraction;
    o.beginFromCurrentState = bits & ViewAnimationOptionBeginFromCurrentState;
    o.autoreverses = bits & ViewAnimationOptionAutoreverse;
    if (bits & ViewAnimationOptionRepeat) o.repeatCount = kRepeatForever;
    // The curve is a two-bit number, not separate flags, so it is compared whole: 3 << 16 is
    // linear, not ease-in plus ease-out, and 0 falls to the default.
    switch (bits & (3u << 16)) {
    case ViewAnimationOptionCurveEaseIn: o.curve = AnimationCurve::EaseIn; break;
    case ViewAnimationOptionCurveEaseOut: o.curve = AnimationCurve::EaseOut; break;
    case ViewAnimationOptionCurveLinear: o.curve = AnimationCurve::Linear; break;
    default: o.curve = AnimationCurve::EaseInOut; break;
    }
    return o;
}

void ViewAnimation::animate(double duration, const Animations& animations, Completion completion) {
    AnimationOptions o;
    o.duration = duration;
    animate(o, animations, std::move(completion));
}

void ViewAnimation::animate(double duration, double delay, uint32_t options, const Animations& animations,
                            Completion completion) {
    animate(AnimationOptions::fromBits(duration, delay, options), animations, std::move(completion));
}

void ViewAnimation::animate(const AnimationOptions& options, const Animations& animations, Completion completion) {
    transactions().emplace_back();
    if (animations) animations();
    std::vector<Change> changes = std::move(transactions().back().changes);
    transactions().pop_back();

    RunLoop& loop = RunLoop::main();
    // Zero, negative, NaN and infinite durations animate nothing; the model already holds the new
    // values.
    const bool timed = options.duration > 0 && std::isfinite(options.duration);
    if (changes.empty() || !timed) {
        if (completion) loop.post([completion] { completion(true); });
        return;
    }
    const double now = loop.clock().monotonic();
    auto group = std::make_shared<LayerAnimations::Group>();
    group->completion = std::move(completion);
    AnimationOptions o = options;
    o.delay = std::isfinite(options.delay) && options.delay > 0 ? options.delay : 0;
    // Written as a negation so that NaN, which fails the comparison, becomes 0 along with negative
    // counts.
    if (!(o.repeatCount >= 0)) o.repeatCount = 0;
    const double start = now + o.delay;
    for (const Change& c : changes) {
        LayerAnimations::Animation a;
        a.property = c.property;
        a.from = o.beginFromCurrentState ? c.shown : c.before;
        // Read after the function has run, so alpha set from 1 to 0.5 and then to 0 makes one
        // animation from 1 to 0.
        a.to = c.view->layerState();
        a.start = start;
        a.options = o;
        a.group = group;
        group->running++;
        c.view->animations().add(std::move(a));
    }
    const double end = LayerAnimations::endTime(start, o);
    // An endless repeat gets no timer, so only removal or replacement ends it.
    if (!std::isfinite(end)) return;
    // Weak, so the pending timer does not keep a group whose animations are gone.
    std::weak_ptr<LayerAnimations::Group> weak = group;
    group->timer = loop.after(end - now, [weak] {
        std::shared_ptr<LayerAnimations::Group> g = weak.lock();
        if (!g) return;
        g->timer = 0;
        // A copy, since endGroup may change the group's list while this loop runs.
        std::vector<View*> views = g->views;
        for (View* view : views) {
            // A view is listed only while it holds animations of the group (and lives).
            if (std::find(g->views.begin(), g->views.end(), view) == g->views.end()) continue;
            view->animations().endGroup(g, true);
        }
    });
}

void ViewAnimation::willChange(View& view, AnimatedProperty property) {
    if (transactions().empty()) return;
    std::vector<Change>& changes = transactions().back().changes;
    // Only the first change of a property is noted, which keeps the value from before the whole
    // function.
    for (const Change& c : changes)
        if (c.view == &view && c.property == property) return;
    changes.push_back({&view, property, view.layerState(), view.presentationState()});
}

void ViewAnimation::viewDestroyed(View& view) {
    for (Transaction& t : transactions())
        std::erase_if(t.changes, [&](const Change& c) { return c.view == &view; });
}

bool ViewAnimation::isRecording() { return !transactions().empty(); }

}  // namespace qm
