#include "game/behaviors/Behavior_Talking_Irritated.h"

namespace qm {

std::shared_ptr<Behavior_Talking_Irritated> Behavior_Talking_Irritated::atDirSizeVictim(
    int32_t dir, float size, const std::shared_ptr<Character>& victim) {
    return atDirSizeVictimSkipA(dir, size, victim, false);
}

std::shared_ptr<Behavior_Talking_Irritated> Behavior_Talking_Irritated::atDirSizeVictimSkipA(
    int32_t dir, float size, const std::shared_ptr<Character>& victim, bool skipA) {
    auto made = std::make_shared<Behavior_Talking_Irritated>();
    made->initWithDirSizeVictimSkipA(dir, size, victim, skipA);
    return made;
}

void Behavior_Talking_Irritated::initWithDirSizeVictimSkipA(int32_t dir, float size,
                                                            const std::shared_ptr<Character>& who, bool skip) {
    skipA = skip;  // first: the offsets depend on it
    initWithDirSize(dir, size);
    timePartAFinished = -1;
    finished_part_A = skip;
    finished_part_B = false;
    victim = who;
}

}  // namespace qm
