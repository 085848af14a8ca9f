#include "game/engine/Character.h"

#include "game/behaviors/Behavior.h"
#include "game/engine/GameLogic.h"

namespace qm {

Character::Character(float size, std::shared_ptr<Target> mainTarget, Point pos, BehaviorList behaviorList,
                     int32_t behaviorLoopIndex)
    : mainTarget_(std::move(mainTarget)),
      behaviorList_(std::move(behaviorList)),
      behaviorLoopIndex_(behaviorLoopIndex),
      pos_(pos),
      size_(size) {
    if (!behaviorList_.empty()) curBehavior_ = behaviorList_.front();
}

void Character::behaviourLogicCurTime(double dt, double curTime) {
    if (!isAlive() || !curBehavior_) return;
    if (!curBehavior_->applyToCharacterDtCurTime(*this, dt, curTime)) return;
    std::shared_ptr<Behavior> finished = curBehavior_;
    finished->didFinish(*this);
    proceedToNextBehaviorInListIndex(behaviorList_, behaviorLoopIndex_);
    if (curBehavior_) curBehavior_->didStart(*this);
}

void Character::proceedToNextBehaviorInListIndex(const BehaviorList& list, int32_t loopIndex) {
    if (list.empty()) return;
    prevBehavior_ = curBehavior_;
    size_t at = list.size();
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i] == curBehavior_) at = i;
    size_t next = at + 1;
    if (at + 1 >= list.size()) next = (loopIndex >= 0 && size_t(loopIndex) < list.size()) ? size_t(loopIndex) : 0;
    curBehavior_ = list[next];
}

void Character::draw() {
    if (invisible_ || !curBehavior_) return;
    curBehavior_->draw(*this);
}

void Character::die() {
    if (invunerable_ || !isAlive()) return;
    if (mainTarget_) mainTarget_->setShootTime(GameLogic::getGameTime());
    prevBehavior_ = curBehavior_;
    curBehavior_ = deathBehavior_;
    if (curBehavior_) curBehavior_->didStart(*this);
}

}  // namespace qm
