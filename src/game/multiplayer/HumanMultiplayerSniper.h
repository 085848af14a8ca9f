#pragma once
#include <memory>

#include "game/engine/Human.h"
#include "game/support/AnimationsPack.h"

namespace qm {

class Behavior_Multiplayer_Shooting_Sniper;
class Behavior_Multiplayer_Walking_Sniper;
class MultiplayerInputController;

// The duel opponent (a remote player or the bot) as one sniper on the arena's far plane,
// behind its shield. Its input controller says each frame where along the lane it should
// be and whether it walks or shoots; the figure eases there with the far plane, switches
// between its standing, walking and shooting poses, and blinks (immortal) after a spawn.
class HumanMultiplayerSniper : public Human {
public:
    static constexpr int32_t kStyleSniper = 2;
    static constexpr int kBlinkSteps = 5;

    // At pos facing dir, with a hit rectangle of the size given centred on targetPos, on the
    // lane minX ... maxX (scene units), driven by the controller.
    void initWithPosDirSizeTargetWidthTargetHeightTargetPosMaxXMinXWithInputController(
        Point pos, int32_t dir, float size, float targetWidth, float targetHeight, Point targetPos, float maxX,
        float minX, std::shared_ptr<MultiplayerInputController> controller);
    static std::shared_ptr<HumanMultiplayerSniper> withPosDirSizeTargetWidthTargetHeightTargetPosMaxXMinXWithInputController(
        Point pos, int32_t dir, float size, float targetWidth, float targetHeight, Point targetPos, float maxX,
        float minX, std::shared_ptr<MultiplayerInputController> controller);

    // The poses, then the blink, then the controller (which runs while dead too).
    void behaviourLogicCurTime(double dt, double curTime) override;
    // Follows the far plane at its offset this frame and eases towards the lane fraction.
    void updatePlaneOffset(float dt, Point planeOffset);
    void setLastPositionAndMovementState(float fraction, int32_t state);

    // Pose switches; none changes a dead figure.
    void shoot();
    void startMovingToDir(int32_t dir);
    void stopMoving();
    void resetBehaviorsToStanding();

    // Immortal, blinking, for that long: five alpha ramps 0-1-0-1-0-1.
    void beImmortalForSeconds(double seconds);
    bool isBlinking() const { return animationsBlinking_ != nullptr; }
    bool isImmortal() const override { return isBlinking(); }
    float blinkAlpha() const;
    // True while the opponent's armour stops our shots; the duel in progress knows.
    bool isImmortalByProtection() const override;
    // The armour rule: D = min(max(P, 0.18 M), 0.9 M) in double; absorbed when trunc(C - D) > 0.
    static bool absorbsShot(int32_t power, int32_t maxProtection, int32_t currentProtection);

    void draw() override;

    const std::shared_ptr<MultiplayerInputController>& inputController() const { return inputController_; }
    float maxX() const { return maxX_; }
    float minX() const { return minX_; }
    float lastPositionX() const { return lastPositionX_; }
    int32_t movementState() const { return movementState_; }
    const std::shared_ptr<Behavior_Multiplayer_Shooting_Sniper>& behaviorShooting() const { return behaviorShooting_; }
    const std::shared_ptr<Behavior_Multiplayer_Walking_Sniper>& behaviorWalking() const { return behaviorWalking_; }

    // The far plane's offset the figures followed last (one for the process); tests start it afresh.
    static void resetPreviousPlaneOffset();

private:
    std::unique_ptr<AnimationsPack> animationsBlinking_;
    std::shared_ptr<Behavior_Multiplayer_Shooting_Sniper> behaviorShooting_;
    std::shared_ptr<Behavior_Multiplayer_Walking_Sniper> behaviorWalking_;
    float lastPositionX_ = 0;
    float maxX_ = 1.15f;
    float minX_ = -1.15f;
    int32_t movementState_ = 0;
    std::shared_ptr<MultiplayerInputController> inputController_;
};

}  // namespace qm
