/*
 * Plays a rifle burst in which one shot count decides the kill and the draw timer paces both the
 * count and the pictures. A factory stores the victim, the shots needed and the drawing offset;
 * didStart counts the first shot, and each step may add another until killVictim is reached. The
 * draw methods choose a sheet by the character's style and pass it to drawBurst. They never touch
 * the count, so a style that has no picture still shoots and kills.
 */
#include "game/behaviors/Behavior_Shooting_AK47.h"

#include "game/behaviors/SpriteAnimation.h"
#include "game/engine/Character.h"
#include "game/support/SoundManager.h"

namespace qm {
namespace {

using IM = ImageManager;

constexpr int32_t kStyleRifleman = 1;
constexpr int32_t kStyleCriminal = 30;
constexpr double kShotEvery = 0.4;

const SpriteAnimation kBurst{"tc_shooting_ak47", "tpf_shooting_ak47", 40};
const SpriteAnimation kCriminalBurst{"tc_shooting_et_criminal", "tpf_shooting_et_criminal", 20};
const SpriteAnimation kSouthBurst{"tc_walking", "tpf_walking", 9};
const SpriteAnimation kFlash{"tc_hurt_shooting_light_ak47", "tpf_hurt_shooting_light_ak47", 2};

// The criminal's flash sits off the muzzle by this much (x towards the side it is drawn for).
constexpr Point kCriminalFlash{0.08f, 0.05f};

Point plus(Point a, Point b) { return {a.x + b.x, a.y + b.y}; }

}  // namespace

std::shared_ptr<Behavior_Shooting_AK47> Behavior_Shooting_AK47::atDirSizeVictimNShotsToKill(
    int32_t dir, float size, std::shared_ptr<Character> victim, int32_t nShotsToKill) {
    auto made = std::make_shared<Behavior_Shooting_AK47>();
    made->initWithDirSize(dir, size);
    made->victim = std::move(victim);
    made->nShotsToKill = nShotsToKill;
    made->nShots = 0;
    made->offset = {};
    return made;
}

std::shared_ptr<Behavior_Shooting_AK47> Behavior_Shooting_AK47::atDirSizeVictimNShotsToKillWithOffset(
    int32_t dir, float size, std::shared_ptr<Character> victim, int32_t nShotsToKill, Point offset) {
    auto made = atDirSizeVictimNShotsToKill(dir, size, std::move(victim), nShotsToKill);
    // Replaces the hit area's place so that it moves with the shifted body; directions other than
    // east and west keep what initWithDirSize set. With size 0.5 and offset {0.1, 0}, east gives
    // {0.1 + 0.14, 0.125} = {0.24, 0.125}.
    if (dir == East) made->dTargetPos_ = {offset.x + 0.28f * size, offset.y + 0.25f * size};
    if (dir == West) made->dTargetPos_ = {offset.x - 0.28f * size, offset.y + 0.25f * size};
    made->offset = offset;
    return made;
}

void Behavior_Shooting_AK47::didStart(Character& character) {
    ++nShots;
    SoundManager::playSoundFileFormatInLoop("ak47_varios_tiros", "wav", false);
    Behavior::didStart(character);
}

bool Behavior_Shooting_AK47::applyToCharacterDtCurTime(Character&, double, double curTime) {
    if (hasElapsed(curTime)) return true;
    // The start has already counted shot 1, so the second falls due once the timer passes 0.4 s
    // and the third past 0.8 s. A step adds at most one shot, so after a long frame the count
    // catches up over the following steps.
    if (drawTimer() > nShots * kShotEvery) ++nShots;
    // Holds on every later step too, so killVictim is called repeatedly until the duration ends.
    // The step that finds the duration elapsed returns before this test.
    if (nShots >= nShotsToKill) killVictim();
    return false;
}

void Behavior_Shooting_AK47::killVictim() { killVictimOrPlayer(victim.get()); }

// Leaves out the drawing offset, which callers add where they want it. Any direction but east and
// south takes the western muzzle.
Point Behavior_Shooting_AK47::shotPosForCharacter(const Character& character) const {
    const Point p = character.pos();
    const float s = character.size();
    if (dir_ == East) return {p.x + 0.4f * s, p.y};
    if (dir_ == South) return p;
    return {p.x - 0.4f * s, p.y};
}

void Behavior_Shooting_AK47::drawBurst(Character& character, SheetBinder sheet, bool southTable, Point body,
                                       Point flash, bool mirrored) {
    const float s = character.size();
    const double t = drawTimer();
    bindSheet(sheet);
    // The south sheets use the walking frame table whatever the style.
    const SpriteAnimation& burst =
        southTable ? kSouthBurst : (character.style() == kStyleCriminal ? kCriminalBurst : kBurst);
    burst.drawOnce(body.x, body.y, mirrored, t, s);
    ImageManager::sharedImageManager().bind_hurt();
    kFlash.drawLooping(flash.x, flash.y, mirrored, t, s);
}

// The criminal's frames are mirrored here and plain facing west, the reverse of the rifleman's.
// His flash correction is not scaled by size: at size 0.5 the flash lies 0.2 - 0.08 = 0.12 east of
// his position.
void Behavior_Shooting_AK47::drawEast(Character& character) {
    const Point body = plus(character.pos(), offset), shot = shotPosForCharacter(character);
    if (character.style() == kStyleRifleman)
        drawBurst(character, &IM::bind_shooting_ak47, false, body, plus(shot, offset), false);
    else if (character.style() == kStyleCriminal)
        drawBurst(character, &IM::bind_shooting_et_criminal, false, body,
                  plus(shot, {-kCriminalFlash.x, kCriminalFlash.y}), true);
}

void Behavior_Shooting_AK47::drawWest(Character& character) {
    const Point body = plus(character.pos(), offset), shot = shotPosForCharacter(character);
    if (character.style() == kStyleRifleman)
        drawBurst(character, &IM::bind_shooting_ak47, false, body, plus(shot, offset), true);
    else if (character.style() == kStyleCriminal)
        drawBurst(character, &IM::bind_shooting_et_criminal, false, body, plus(shot, kCriminalFlash), false);
}

void Behavior_Shooting_AK47::drawSouth(Character& character) {
    SheetBinder sheet = nullptr;
    switch (character.style()) {
        case 32:
        case 33: sheet = &IM::bind_shooting_ak47_south; break;
        case 34:
        case 35: sheet = &IM::bind_shooting_ak47_south_green; break;
        // Leaving here keeps a null sheet from reaching bindSheet.
        default: return;
    }
    const Point body = plus(character.pos(), offset);
    drawBurst(character, sheet, true, body, plus(shotPosForCharacter(character), offset), true);
}

}  // namespace qm
