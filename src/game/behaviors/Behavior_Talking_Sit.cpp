/*
 * Keeps the hit area on a seated speaker and ends with the duration, leaving both tasks to helpers
 * it inherits.
 */
#include "game/behaviors/Behavior_Talking_Sit.h"

#include "game/engine/Character.h"

namespace qm {

std::shared_ptr<Behavior_Talking_Sit> Behavior_Talking_Sit::atDirSize(int32_t dir, float size) {
    auto talking = std::make_shared<Behavior_Talking_Sit>();
    talking->initWithDirSize(dir, size);
    return talking;
}

Point Behavior_Talking_Sit::dPosForSize(float s) const { return seatedOffset(s, 1.0f / 20, 0.18f); }

// Replaces the base update; the helper's result is what tells the caller to end.
bool Behavior_Talking_Sit::applyToCharacterDtCurTime(Character& character, double, double curTime) {
    return holdTargetUntilElapsed(character, curTime);
}

}  // namespace qm
