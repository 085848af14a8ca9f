/*
 * Places the hit area of a seated person by an offset worked out from the size, and holds it there
 * until the duration elapses.
 */
#include "game/behaviors/Behavior_Laughing_Sit.h"

#include "game/engine/Character.h"

namespace qm {

std::shared_ptr<Behavior_Laughing_Sit> Behavior_Laughing_Sit::atDirSize(int32_t dir, float size) {
    auto laughing = std::make_shared<Behavior_Laughing_Sit>();
    laughing->initWithDirSize(dir, size);
    return laughing;
}

Point Behavior_Laughing_Sit::dPosForSize(float s) const { return seatedOffset(s, 0.55f, 0.4f); }

// The time step is ignored because nothing moves.
bool Behavior_Laughing_Sit::applyToCharacterDtCurTime(Character& character, double, double curTime) {
    return holdTargetUntilElapsed(character, curTime);
}

}  // namespace qm
