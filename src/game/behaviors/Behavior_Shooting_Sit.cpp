/*
 * Times a seated shooter's single kill from the moment the pose starts and draws nothing itself.
 * The two set-ups differ only in whether the hit area is derived from a size or given outright;
 * both then store a weak reference to the victim, which killVictim must lock before use.
 */
#include "game/behaviors/Behavior_Shooting_Sit.h"

#include "game/engine/Character.h"

namespace qm {
namespace {

constexpr double kTimeToKill = 1.2;

}  // namespace

std::shared_ptr<Behavior_Shooting_Sit> Behavior_Shooting_Sit::atDirSizeVictim(
    int32_t dir, float size, const std::shared_ptr<Character>& victim) {
    auto made = std::make_shared<Behavior_Shooting_Sit>();
    made->initWithDirSizeVictim(dir, size, victim);
    return made;
}

void Behavior_Shooting_Sit::initWithDirSizeVictim(int32_t dir, float size, const std::shared_ptr<Character>& who) {
    initWithDirSize(dir, size);
    victim = who;
}

void Behavior_Shooting_Sit::initWithDirDTargetPosVictim(int32_t dir, Point dTargetPos,
                                                        const std::shared_ptr<Character>& who) {
    initWithDirDTargetPos(dir, dTargetPos);
    victim = who;
}

// At size 0.5 facing east this is {0.025, 0.18}; west mirrors x, and other directions get no
// shift.
Point Behavior_Shooting_Sit::dPosForSize(float size) const {
    if (dir_ == East) return {size / 20, 0.36f * size};
    if (dir_ == West) return {-size / 20, 0.36f * size};
    return {};
}

bool Behavior_Shooting_Sit::applyToCharacterDtCurTime(Character&, double, double curTime) {
    if (hasElapsed(curTime)) return true;
    // A duration of 1.2 s or less ends the pose before this can fire.
    if (curTime - startTime_ > kTimeToKill) killVictim();
    return false;
}

void Behavior_Shooting_Sit::killVictim() {
    if (const auto shot = victim.lock()) shot->die();
}

}  // namespace qm
