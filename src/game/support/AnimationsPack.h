#pragma once
#include <memory>
#include <vector>

#include "game/support/Animation.h"

namespace qm {

// Tweens played one after another, once or over and over.
class AnimationsPack {
public:
    AnimationsPack() = default;
    explicit AnimationsPack(bool loop) { initWithLoop(loop); }

    void initWithLoop(bool loop);
    // Played once: 1 for `delay` seconds, then from 1 down to 0 over `fadeDuration`.
    void initHoldThenFadeOut(float delay, float fadeDuration);
    void addAnimation(std::shared_ptr<Animation> animation);
    void run(float dt);
    // The value of the tween playing; 0 (logged) for an empty pack.
    float getValue() const;
    bool isEmpty() const { return animations_.empty(); }
    // Empty, or its last tween finished.
    bool isFinished() const { return animations_.empty() || animations_.back()->isFinished(); }
    // Removes every tween.
    void reset();
    void setLoop(bool loop) { loop_ = loop; }
    void setNumberOfInitialFramesToDiscard(int frames) { numberOfInitialFramesToDiscard_ = frames; }

    size_t currentAnimationIndex() const { return currentAnimationIndex_; }

private:
    std::vector<std::shared_ptr<Animation>> animations_;
    size_t currentAnimationIndex_ = 0;
    bool loop_ = false;
    int numberOfInitialFramesToDiscard_ = 0;
};

}  // namespace qm
