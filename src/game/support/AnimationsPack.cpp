/*
 * Plays shared tweens one after another: run() steps the tween at the current index, and
 * getValue() reads that same one. The pack is finished when its last tween is, and the next run()
 * then either does nothing or, when looping, rewinds every tween and starts again from index 0.
 */
#include "game/support/AnimationsPack.h"

#include "core/Log.h"

namespace qm {

void AnimationsPack::initWithLoop(bool loop) {
    animations_.clear();
    currentAnimationIndex_ = 0;
    loop_ = loop;
    numberOfInitialFramesToDiscard_ = 0;
}

void AnimationsPack::initHoldThenFadeOut(float delay, float fadeDuration) {
    initWithLoop(false);
    addAnimation(std::make_shared<Animation>(1.0f, 1.0f, delay, Animation::Linear));
    addAnimation(std::make_shared<Animation>(1.0f, 0.0f, fadeDuration, Animation::Linear));
}

void AnimationsPack::addAnimation(std::shared_ptr<Animation> animation) {
    if (animation) animations_.push_back(std::move(animation));
}

void AnimationsPack::run(float dt) {
    if (isFinished()) {
        // A looping pack spends this step going back to its start.
        if (loop_ && !animations_.empty()) {
            for (auto& animation : animations_) animation->reset();
            currentAnimationIndex_ = 0;
        }
        return;
    }
    // Discarded frames are counted down once; a loop's restart does not bring them back.
    if (numberOfInitialFramesToDiscard_ > 0) {
        --numberOfInitialFramesToDiscard_;
        return;
    }
    // The index cannot pass the end here, because a finished last tween has already returned
    // above. Time by which a tween overshot its duration is not carried into the next.
    if (animations_[currentAnimationIndex_]->isFinished()) ++currentAnimationIndex_;
    if (isFinished()) return;
    animations_[currentAnimationIndex_]->run(dt);
}

float AnimationsPack::getValue() const {
    if (animations_.empty()) {
        QM_LOG_ERROR("value of an empty tween pack asked");
        return 0;
    }
    return animations_[currentAnimationIndex_]->getValue();
}

// The loop flag and the frames still to discard stay; initWithLoop() resets those too.
void AnimationsPack::reset() {
    animations_.clear();
    currentAnimationIndex_ = 0;
}

}  // namespace qm
