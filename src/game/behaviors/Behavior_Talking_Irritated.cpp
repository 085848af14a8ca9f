/*
 * Plays an argument in two parts, then fires at a victim or at the player. Drawing and updating
 * share the finished flags: drawing moves the scene from part A to part B and reports when part B
 * is over, and the update waits for that report before it shoots. The set-up methods reset the
 * flags and then record the victim.
 */
#include "game/behaviors/Behavior_Talking_Irritated.h"

#include "game/behaviors/SpriteAnimation.h"
#include "game/engine/Character.h"
#include "game/engine/Level.h"
#include "game/support/SoundManager.h"

namespace qm {
namespace {

const SpriteAnimation kPartA{"tc_talking_irritated_A", "tpf_talking_irritated_A", 33};
const SpriteAnimation kPartB{"tc_talking_irritated_B", "tpf_talking_irritated_B", 32};
// Uses the frame table of part B, but with 17 frames instead of 32.
const SpriteAnimation kGunOnly{"tc_talking_irritated_B_only_gun", "tpf_talking_irritated_B", 17};
const SpriteAnimation kFlash{"tc_hurt_shooting_light", "", 1};
// The muzzle flash shows strictly between these clock values.
constexpr double kFlashFrom = 4.45;
constexpr double kFlashTo = 4.5;

}  // namespace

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
    // The -1 means that part A has not ended in a draw; with skipA it stays so, and the gun-only
    // drawing does not read it.
    timePartAFinished = -1;
    finished_part_A = skip;
    finished_part_B = false;
    setVictim(who);
}

void Behavior_Talking_Irritated::initWithDirDTargetPosVictim(int32_t dir, Point dTargetPos,
                                                             const std::shared_ptr<Character>& who) {
    skipA = false;
    initWithDirDTargetPos(dir, dTargetPos);
    timePartAFinished = -1;
    finished_part_A = false;
    finished_part_B = false;
    setVictim(who);
}

// The flag is needed because an expired weak_ptr looks the same as one that was never set: the
// first must spare the player, the second means the player is the target.
void Behavior_Talking_Irritated::setVictim(const std::shared_ptr<Character>& who) {
    victim = who;
    hasVictim_ = who != nullptr;
    shotThePlayer_ = false;
}

// Does not call the base update. An elapsed duration is tested first, so it ends the behaviour
// even if no shot was fired.
bool Behavior_Talking_Irritated::applyToCharacterDtCurTime(Character&, double, double curTime) {
    if (hasElapsed(curTime)) return true;
    if (!finished_part_B) return false;
    if (hasVictim_) {
        const auto shot = victim.lock();
        // Asked again on each update, so killVictim() repeats for as long as the victim still
        // reports being alive.
        if (shot && shot->isAlive()) killVictim();
    } else if (!shotThePlayer_) {
        // Set before the shot, so later updates do not fire at the player again.
        shotThePlayer_ = true;
        killVictim();
    }
    return false;
}

void Behavior_Talking_Irritated::killVictim() {
    // The sound comes before the victim is looked up, so a direct call with a victim that has gone
    // is heard but kills no one.
    SoundManager::playSoundFileFormatInLoop("revolver", "wav", false);
    // A victim that has gone is not replaced by the player.
    if (!hasVictim_) killVictimOrPlayer(nullptr);
    else if (const auto shot = victim.lock()) killVictimOrPlayer(shot.get());
}

Point Behavior_Talking_Irritated::shotPosForCharacter(const Character& character) const {
    const Point p = character.pos();
    const float dx = 0.01f * character.size();
    return {dir_ == West ? p.x - dx : p.x + dx, p.y};
}

void Behavior_Talking_Irritated::drawTalk(Character& character, float gunShift) {
    ImageManager& images = ImageManager::sharedImageManager();
    const Point p = character.pos();
    const float size = character.size();
    const double t = drawTimer();
    if (!finished_part_A) {
        images.bind_talking_irritated_A();
        // Drawn twice over itself, as the art expects.
        kPartA.drawOnce(p.x, p.y, invX(), t, size);
        if (kPartA.drawOnce(p.x, p.y, invX(), t, size)) {
            // The next draw takes the other branch, so part A and part B are never drawn in the
            // same call.
            finished_part_A = true;
            timePartAFinished = t;
        }
    } else {
        images.bind_talking_irritated_B();
        // The gun-only drawing runs on the whole clock, as no part A came before it. The full part
        // B counts from the end of part A: with part A over at 3.3, t = 4.0 is 0.7 into it.
        if (skipA)
            finished_part_B = kGunOnly.drawOnce(p.x + gunShift, p.y, invX(), t, size);
        else
            finished_part_B = kPartB.drawOnce(p.x, p.y, invX(), t - timePartAFinished, size);
    }
    // Tested against the whole clock, not that of part B, so the flash keeps its moment in the
    // scene whichever part is showing.
    if (t > kFlashFrom && t < kFlashTo) {
        images.bind_hurt();
        const Point muzzle = shotPosForCharacter(character);
        kFlash.drawLooping(muzzle.x, muzzle.y, dir_ == West, t, size);
    }
}

}  // namespace qm
