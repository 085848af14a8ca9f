#include "game/behaviors/Behavior.h"

#include "game/engine/Character.h"
#include "game/engine/GameLogic.h"

namespace qm {

bool Behavior::applyToCharacterDtCurTime(Character&, double, double curTime) {
    return duration_ > 0 && curTime - startTime_ > duration_;
}

void Behavior::didStart(Character& character) {
    startTime_ = GameLogic::getGameTime();
    character.updateTargetPosWithDPos(dTargetPos_);
}

}  // namespace qm
