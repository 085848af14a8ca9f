#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "game/engine/SceneObject.h"
#include "game/engine/Target.h"
#include "platform/Geometry.h"

namespace qm {

class Behavior;
using BehaviorList = std::vector<std::shared_ptr<Behavior>>;

// An actor of a mission scene (a person, a boat, an egg, a lamp): a position and
// size, a hit area that moves with it, and a script of behaviours: a looping main
// list and a death behaviour that takes over when it is killed. The character is
// alive exactly while its current behaviour is not its death behaviour.
// So far the core that the level and the frame step rely on; reactions, vision
// and the person factories come with the characters' own work.
class Character : public SceneObject {
public:
    Character() = default;
    // A character at pos with a hit area (may be none) and its main script; the
    // first behaviour of the list becomes current without a start of its own.
    Character(float size, std::shared_ptr<Target> mainTarget, Point pos, BehaviorList behaviorList,
              int32_t behaviorLoopIndex = 0);

    // 0 person, 1 lamp, 2 egg, 3 boat.
    virtual int32_t characterType() const { return 0; }

    // The per-frame driver: steps the current behaviour and moves on through the
    // main list when it finishes. A dead character is skipped.
    virtual void behaviourLogicCurTime(double dt, double curTime);
    // The current behaviour becomes the previous one; after the list's last
    // element comes the element at the loop index.
    void proceedToNextBehaviorInListIndex(const BehaviorList& list, int32_t loopIndex);
    void draw() override;

    bool isAlive() const { return curBehavior_ != deathBehavior_; }
    // Nothing for an invulnerable or dead character; otherwise the death behaviour takes over.
    virtual void die();
    bool isPresent(Point p) const { return mainTarget_ && mainTarget_->isPresent(p); }
    bool isOutOfScreen() const { return mainTarget_ && mainTarget_->isOutOfScreen(); }
    // The hit area's dimensions times the factor (cumulative).
    void growTarget(float factor) {
        if (mainTarget_) mainTarget_->growDimBy(factor);
    }
    // Puts the hit area at the character's position plus the offset.
    void updateTargetPosWithDPos(Point offset) {
        if (mainTarget_) mainTarget_->setPos({pos_.x + offset.x, pos_.y + offset.y});
    }
    void appendBehavior(std::shared_ptr<Behavior> behavior) { behaviorList_.push_back(std::move(behavior)); }

    Point pos() const { return pos_; }
    void setPos(Point pos) { pos_ = pos; }
    float size() const { return size_; }
    void setSize(float size) { size_ = size; }
    int32_t style() const { return style_; }
    void setStyle(int32_t style) { style_ = style; }
    const std::shared_ptr<Target>& mainTarget() const { return mainTarget_; }
    void setMainTarget(std::shared_ptr<Target> target) { mainTarget_ = std::move(target); }
    const BehaviorList& behaviorList() const { return behaviorList_; }
    BehaviorList& behaviorList() { return behaviorList_; }
    int32_t behaviorLoopIndex() const { return behaviorLoopIndex_; }
    void setBehaviorLoopIndex(int32_t index) { behaviorLoopIndex_ = index; }
    const std::shared_ptr<Behavior>& curBehavior() const { return curBehavior_; }
    void setCurBehavior(std::shared_ptr<Behavior> behavior) { curBehavior_ = std::move(behavior); }
    const std::shared_ptr<Behavior>& prevBehavior() const { return prevBehavior_; }
    void setPrevBehavior(std::shared_ptr<Behavior> behavior) { prevBehavior_ = std::move(behavior); }
    const std::shared_ptr<Behavior>& deathBehavior() const { return deathBehavior_; }
    void setDeathBehavior(std::shared_ptr<Behavior> behavior) { deathBehavior_ = std::move(behavior); }

    bool client() const { return client_; }
    void setClient(bool client) { client_ = client; }
    bool invisible() const { return invisible_; }
    void setInvisible(bool invisible) { invisible_ = invisible; }
    bool invunerable() const { return invunerable_; }
    void setInvunerable(bool invunerable) { invunerable_ = invunerable; }
    bool blockReaction() const { return blockReaction_; }
    void setBlockReaction(bool block) { blockReaction_ = block; }
    double timeOfReaction() const { return timeOfReaction_; }
    bool wasJustShot() const { return wasJustShot_; }
    void setWasJustShot(bool shot) { wasJustShot_ = shot; }

protected:
    std::shared_ptr<Target> mainTarget_;
    BehaviorList behaviorList_;
    std::shared_ptr<Behavior> prevBehavior_;
    std::shared_ptr<Behavior> curBehavior_;
    int32_t behaviorLoopIndex_ = 0;
    std::shared_ptr<Behavior> deathBehavior_;
    double timeOfReaction_ = -1;
    Point pos_;
    bool client_ = false;
    bool invisible_ = false;
    int32_t style_ = 0;
    bool blockReaction_ = false;
    bool invunerable_ = false;
    bool wasJustShot_ = false;
    float size_ = 1;
};

}  // namespace qm
