#include "game/behaviors/Behavior_exclamate.h"

#include "game/engine/Character.h"
#include "game/engine/GameLogic.h"
#include "game/shell/SoundManager.h"

namespace qm {

void Behavior_exclamate::didStart(Character& character) {
    startTime_ = GameLogic::getGameTime();
    if (character.curBehavior()) dir_ = character.curBehavior()->dir();
    SoundManager::playSoundFileFormatInLoop("alerta", "wav", false);
}

bool Behavior_exclamate::applyToCharacterDtCurTime(Character& character, double, double curTime) {
    if (hasElapsed(curTime)) return true;
    if (character.curBehavior()) dir_ = character.curBehavior()->dir();
    return false;
}

}  // namespace qm
