#include "game/behaviors/Behavior_Assassin_Shooting.h"

#include <algorithm>

#include "game/support/SoundManager.h"

namespace qm {
namespace {

constexpr double kFirstShot = 0.8, kSecondShot = 1.5;

void fire() { SoundManager::playSoundFileFormatInLoop("revolver", "wav", false); }

}  // namespace

const FugitiveLook& Behavior_Assassin_Shooting::look() {
    static const FugitiveLook look{&ImageManager::bind_assassin_shooting,
                                   {"tc_assassin_shoot", "tpf_assassin_shoot", 43}, West};
    return look;
}

bool Behavior_Assassin_Shooting::applyToCharacterDtCurTime(Character&, double, double curTime) {
    const double elapsed = curTime - startTime_;
    if (elapsed > kFirstShot && shots_fired_ == 0) {
        fire();
        shots_fired_ = 1;
    }
    if (elapsed > kSecondShot && shots_fired_ == 1) {
        fire();
        shots_fired_ = 2;
        // Held for the call: the victim's death may change what holds it.
        if (const std::shared_ptr<Character> victim = victim_) victim->die();
    }
    return false;
}

void Behavior_Assassin_Shooting::drawCharacterDir(Character& character, int32_t) {
    const FugitiveLook& firing = look();
    bind(character);
    const Point p = character.pos();
    // The 1.9 s are within the animation's one cycle, so holding the clock holds the frame.
    firing.animation.drawCompound(p.x, p.y, dir_ == firing.mirroredFacing, 0, std::min(drawTimer(), duration_),
                                  character.size());
}

}  // namespace qm
