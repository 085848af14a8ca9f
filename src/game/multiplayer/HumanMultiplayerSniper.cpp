/*
 * Moves, poses and protects the opponent's sniper figure in a duel. The input controller runs at
 * the end of the logic step; the lane fraction and movement state stored by
 * setLastPositionAndMovementState are applied by the next updatePlaneOffset, which eases the
 * figure along and picks the walking or standing pose. Poses share one behaviour list whose first
 * entry is the standing one, with walking and shooting placed behind it. A running blink pack is
 * itself the mark of immortality, so dropping it ends both the effect and the protection.
 */
#include "game/multiplayer/HumanMultiplayerSniper.h"

#include <algorithm>
#include <cmath>

#include "game/behaviors/Behavior_Death_Sniper.h"
#include "game/behaviors/SpriteAnimation.h"
#include "game/engine/LevelManager.h"
#include "game/multiplayer/Behavior_Multiplayer_Standing_Sniper.h"
#include "game/multiplayer/Level_Multiplayer.h"
#include "game/multiplayer/MultiplayerInputController.h"

namespace qm {
namespace {

// Offset passed to the last updatePlaneOffset call, kept to take the plane's own motion out of a
// figure's position.
float previousPlaneOffsetX = 0;

}  // namespace

void HumanMultiplayerSniper::resetPreviousPlaneOffset() { previousPlaneOffsetX = 0; }

void HumanMultiplayerSniper::initWithPosDirSizeTargetWidthTargetHeightTargetPosMaxXMinXWithInputController(
    Point pos, int32_t dir, float size, float targetWidth, float targetHeight, Point targetPos, float maxX,
    float minX, std::shared_ptr<MultiplayerInputController> controller) {
    initWithSizeTargetWidthTargetHeightTargetPosAtPosBehaviorListBehaviorLoopIndex(
        size, targetWidth, targetHeight, targetPos, pos, {Behavior_Multiplayer_Standing_Sniper::atDirSize(dir, size)},
        0);
    animationsBlinking_.reset();
    setStyle(kStyleSniper);
    setDeathBehavior(std::make_shared<Behavior_Death_Sniper>());
    behaviorShooting_ = Behavior_Multiplayer_Shooting_Sniper::atDirSize(dir, size);
    behaviorWalking_ = Behavior_Multiplayer_Walking_Sniper::atDirSize(dir, this->size());
    inputController_ = std::move(controller);
    maxX_ = maxX;
    minX_ = minX;
    // Start position as a fraction of the lane: x 0.575 on -1.15 ... 1.15 gives 1.725 / 2.3 =
    // 0.75. An empty or reversed lane falls back to the middle, which avoids dividing by zero.
    lastPositionX_ = maxX > minX ? (pos.x - minX) / (maxX - minX) : 0.5f;
    movementState_ = 0;
}

std::shared_ptr<HumanMultiplayerSniper>
HumanMultiplayerSniper::withPosDirSizeTargetWidthTargetHeightTargetPosMaxXMinXWithInputController(
    Point pos, int32_t dir, float size, float targetWidth, float targetHeight, Point targetPos, float maxX,
    float minX, std::shared_ptr<MultiplayerInputController> controller) {
    auto made = std::make_shared<HumanMultiplayerSniper>();
    made->initWithPosDirSizeTargetWidthTargetHeightTargetPosMaxXMinXWithInputController(
        pos, dir, size, targetWidth, targetHeight, targetPos, maxX, minX, std::move(controller));
    return made;
}

void HumanMultiplayerSniper::behaviourLogicCurTime(double dt, double curTime) {
    Human::behaviourLogicCurTime(dt, curTime);
    // The finished test comes before the run, so the pack, and immortality with it, lasts until
    // the update after the one that completes it.
    if (animationsBlinking_) {
        if (animationsBlinking_->isFinished())
            animationsBlinking_.reset();
        else
            animationsBlinking_->run(float(dt));
    }
    // Held for the call: the controller may not outlive a figure replaced meanwhile.
    if (const std::shared_ptr<MultiplayerInputController> controller = inputController_)
        controller->updateForSniper(dt, *this);
}

void HumanMultiplayerSniper::updatePlaneOffset(float dt, Point planeOffset) {
    const Point p = pos();
    // A dead figure gets its own position as target and so no longer heads for the lane fraction.
    const float target = isAlive() ? planeOffset.x + minX_ + lastPositionX_ * (maxX_ - minX_) : p.x;
    const float current = planeOffset.x + (p.x - previousPlaneOffsetX);
    previousPlaneOffsetX = planeOffset.x;
    // First shifted with the plane, then moved by 10 * dt of the remaining way. With offsets 0.1
    // then 0.2, x 0.5, fraction 0.5 and lane -1.15 ... 1.15, current is 0.6 and target 0.2; dt
    // 0.02 gives 0.52. Above dt 0.1 the step overshoots the target, and the clamp still holds it
    // on the lane.
    float x = current + (target - current) * 10.0f * dt;
    x = std::clamp(x, planeOffset.x + minX_, planeOffset.x + maxX_);
    setPos({x, p.y});
    // The hit rectangle moves by the same distance as the figure, or shots would land beside it.
    if (const auto& hit = mainTarget()) hit->incrementPosBy(x - p.x, 0);
    switch (movementState_) {
        case 0: stopMoving(); break;
        case 1: startMovingToDir(Behavior::East); break;
        case 2: startMovingToDir(Behavior::West); break;
        default: break;
    }
}

void HumanMultiplayerSniper::setLastPositionAndMovementState(float fraction, int32_t state) {
    lastPositionX_ = fraction;
    movementState_ = state;
}

// ---- pose switches --------------------------------------------------------------------

void HumanMultiplayerSniper::resetBehaviorsToStanding() {
    if (!isAlive()) return;
    BehaviorList& list = behaviorList();
    while (list.size() > 1) list.pop_back();
}

void HumanMultiplayerSniper::startMovingToDir(int32_t dir) {
    if (!isAlive()) return;
    const std::shared_ptr<Behavior> current = curBehavior();
    // Called every frame while the state says walking, so it must neither cut a shot short nor
    // restart a walk under way.
    if (current == behaviorShooting_ || current == behaviorWalking_) return;
    resetBehaviorsToStanding();
    setPrevBehavior(current);
    behaviorWalking_->setDir(dir);
    appendBehavior(behaviorWalking_);
    setCurBehavior(behaviorWalking_);
    behaviorWalking_->didStart(*this);
}

void HumanMultiplayerSniper::stopMoving() {
    if (!isAlive()) return;
    const std::shared_ptr<Behavior> current = curBehavior();
    // Only a walk is ended; a shot in progress runs on even when the state is 0.
    if (current != behaviorWalking_) return;
    resetBehaviorsToStanding();
    setPrevBehavior(current);
    setCurBehavior(behaviorList().front());
    behaviorList().front()->didStart(*this);
}

void HumanMultiplayerSniper::shoot() {
    if (!isAlive()) return;
    const std::shared_ptr<Behavior> current = curBehavior();
    const bool wasWalking = current == behaviorWalking_;
    resetBehaviorsToStanding();
    setPrevBehavior(current);
    appendBehavior(behaviorShooting_);
    setCurBehavior(behaviorShooting_);
    behaviorShooting_->didStart(*this);
    // Queued behind the shot, giving standing, shooting, walking, so the interrupted walk stays in
    // the list.
    if (wasWalking) appendBehavior(behaviorWalking_);
}

// ---- spawn immunity and armour --------------------------------------------------------

void HumanMultiplayerSniper::beImmortalForSeconds(double seconds) {
    animationsBlinking_ = std::make_unique<AnimationsPack>(false);
    const float step = float(seconds / kBlinkSteps);
    for (int i = 0; i < kBlinkSteps; ++i) {
        const float from = (i % 2 == 0) ? 0.0f : 1.0f;
        animationsBlinking_->addAnimation(std::make_shared<Animation>(from, 1.0f - from, step, Animation::Linear));
    }
}

float HumanMultiplayerSniper::blinkAlpha() const { return animationsBlinking_ ? animationsBlinking_->getValue() : 1.0f; }

// With maximum 100, a power of 10 counts as 18 and one of 200 as 90. Against 50 remaining, the
// first leaves 32 and is absorbed, the second does not. A remainder of 0.5 truncates to 0 and is
// not absorbed either.
bool HumanMultiplayerSniper::absorbsShot(int32_t power, int32_t maxProtection, int32_t currentProtection) {
    const double m = maxProtection;
    const double damage = std::min(std::max(double(power), 0.18 * m), 0.9 * m);
    return std::trunc(double(currentProtection) - damage) > 0;
}

bool HumanMultiplayerSniper::isImmortalByProtection() const {
    const auto duel = std::dynamic_pointer_cast<Level_Multiplayer>(LevelManager::sharedLevelManager().curLevel());
    // Outside a duel level there is no armour to ask about, so it stops nothing.
    if (!duel) return false;
    return absorbsShot(duel->player_power(), duel->friend_maxProtection(), duel->friend_currentProtection());
}

void HumanMultiplayerSniper::draw() {
    if (!isBlinking()) {
        Human::draw();
        return;
    }
    setSpriteOpacity(std::clamp(blinkAlpha(), 0.0f, 1.0f));
    Human::draw();
    // Put back to full because the branch without a blink draws without setting any opacity.
    setSpriteOpacity(1);
}

}  // namespace qm
