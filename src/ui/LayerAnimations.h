#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "core/RunLoop.h"
#include "ui/LayerState.h"
#include "ui/ViewAnimation.h"

namespace qm {

class View;

// The animations in flight on one view (owned by the view): each moves one
// property from a value to another on the main run loop's clock. The animations
// made by one ViewAnimation call share a group, which runs the completion when
// the last of them has ended.
class LayerAnimations {
public:
    struct Group {
        std::function<void(bool)> completion;
        int running = 0;
        bool finished = true;
        TimerId timer = 0;
        std::vector<View*> views;  // views that hold animations of this group
    };

    struct Animation {
        AnimatedProperty property = AnimatedProperty::Center;
        LayerState from;
        LayerState to;
        double start = 0;  // monotonic seconds, after the delay
        AnimationOptions options;
        std::shared_ptr<Group> group;
    };

    explicit LayerAnimations(View& view) : view_(view) {}
    ~LayerAnimations();  // what is still running ends with NO
    LayerAnimations(const LayerAnimations&) = delete;
    LayerAnimations& operator=(const LayerAnimations&) = delete;

    // Replaces an animation of the same property (which ends with NO).
    void add(Animation animation);
    // Every animation ends with NO.
    void removeAll();
    // The animations of the group end with finished.
    void endGroup(const std::shared_ptr<Group>& group, bool finished);
    bool empty() const { return animations_.empty(); }
    size_t count() const { return animations_.size(); }
    // True when an animation of the property is in flight.
    bool isAnimating(AnimatedProperty property) const;

    // What is shown at the time now, over the model's values.
    LayerState presentation(const LayerState& model, double now) const;
    // True while an animation that does not allow user interaction has not ended.
    bool blocksInteraction(double now) const;

    // When an animation with these options, started at start, has ended (infinity: never).
    static double endTime(double start, const AnimationOptions& options);
    // The eased progress (0 at from, 1 at to) at the time now; nullopt after the end.
    static double progress(const Animation& animation, double now);
    // One property of to mixed into from at progress p.
    static void mix(AnimatedProperty property, const LayerState& from, const LayerState& to, double p,
                    LayerState& out);

private:
    // Ends the animations taken out of the list: a group whose last animation
    // this was completes (at once from its end timer, otherwise posted).
    void release(std::vector<Animation>& gone, bool finished, bool fromEndTimer);

    View& view_;
    std::vector<Animation> animations_;
};

}  // namespace qm
