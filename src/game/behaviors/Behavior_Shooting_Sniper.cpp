/*
 * Fires one shot per start and lets the drawing decide when the pose is over. didStart re-arms
 * both flags and raises the count; drawSouth plays the firing frames and the flash and records
 * when each has run out; the next step reads hasFinished and ends the pose. The count is cleared
 * only by the set-up, so it builds up over restarts of the same object.
 */
#include "game/behaviors/Behavior_Shooting_Sniper.h"

#include "game/behaviors/SpriteAnimation.h"
#include "game/engine/Character.h"
#include "game/support/SoundManager.h"

namespace qm {
namespace {

constexpr int32_t kStyleBeret = 2;

const SpriteAnimation kFiring{"tc_shooting_sniper_beret", "tpf_shooting_sniper_beret", 10};
const SpriteAnimation kFlash{"tc_hurt_shooting_light", "tpf_hurt_shooting_light", 1};

}  // namespace

std::shared_ptr<Behavior_Shooting_Sniper> Behavior_Shooting_Sniper::atDirSizeVictimNShotsToKill(
    int32_t dir, float size, std::shared_ptr<Character> victim, int32_t nShotsToKill) {
    auto made = std::make_shared<Behavior_Shooting_Sniper>();
    made->initWithDirSizeVictimNShotsToKill(dir, size, std::move(victim), nShotsToKill);
    return made;
}

void Behavior_Shooting_Sniper::initWithDirSizeVictimNShotsToKill(int32_t dir, float size,
                                                                 std::shared_ptr<Character> victim_,
                                                                 int32_t nShotsToKill_) {
    initWithDirSize(dir, size);
    victim = std::move(victim_);
    hasFinished = false;
    hasFinishedLight = false;
    nShotsToKill = nShotsToKill_;
    nShots = 0;
}

void Behavior_Shooting_Sniper::didStart(Character& character) {
    // Without this reset a restarted pose would end on its first step, since hasFinished would
    // still be true from the previous shot.
    hasFinishedLight = false;
    hasFinished = false;
    ++nShots;
    SoundManager::playSoundFileFormatInLoop("tiro_9_menor", "wav", false);
    Behavior::didStart(character);
}

bool Behavior_Shooting_Sniper::applyToCharacterDtCurTime(Character&, double, double curTime) {
    if (hasElapsed(curTime) || hasFinished) return true;
    // With nShotsToKill at 3, the first two starts only show a shot; the third brings the count to
    // 3 and its steps kill.
    if (nShots >= nShotsToKill) killVictim();
    return false;
}

void Behavior_Shooting_Sniper::killVictim() { killVictimOrPlayer(victim.get()); }

Point Behavior_Shooting_Sniper::shotPosForCharacter(const Character& character) const {
    const Point p = character.pos();
    const float s = character.size();
    return {p.x - 0.4f * s, p.y - 0.25f * s};
}

void Behavior_Shooting_Sniper::drawSouth(Character& character) {
    ImageManager& images = ImageManager::sharedImageManager();
    const float s = character.size();
    if (character.style() == kStyleBeret) {
        images.bind_shooting_sniper_beret();
        const Point p = character.pos();
        // Only this style's frames can set hasFinished, so for other styles the pose lasts until
        // its duration elapses.
        hasFinished = kFiring.drawOnce(p.x, p.y, false, drawTimer(), s);
    }
    // Once played through, the flash stays off until the next start, even while the firing frames
    // go on.
    if (hasFinishedLight) return;
    images.bind_hurt();
    const Point flash = shotPosForCharacter(character);
    hasFinishedLight = kFlash.drawOnce(flash.x, flash.y, false, drawTimer(), s);
}

}  // namespace qm
