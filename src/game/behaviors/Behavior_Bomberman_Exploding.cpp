/*
 * Plays a bomber's detonation in two layers timed by one clock: the fading bomber sprite from the
 * start, then the larger explosion over it. The step advances the fade and follows the character's
 * position, while drawSouth reads both and starts the sound.
 */
#include "game/behaviors/Behavior_Bomberman_Exploding.h"

#include "game/behaviors/SpriteAnimation.h"
#include "game/engine/Character.h"
#include "game/support/SoundManager.h"

namespace qm {
namespace {

const SpriteAnimation kExploding{"tc_bomberman_exploding", "tpf_bomberman_exploding", 20};
const SpriteAnimation kExplosion{"tc_bomberman_explosion", "tpf_bomberman_explosion", 17};
// The explosion follows the detonation this long after the start, this many times the bomber's width.
constexpr double kExplosionDelay = 0.5;
constexpr float kExplosionWidthFactor = 5;

}  // namespace

void Behavior_Bomberman_Exploding::initWithDirSizeSpeedOriginDestinationFadeOutDelayDuration(
    int32_t, float, float bomberSpeed, Point from, Point to, double delay, double fadeDuration) {
    // init resets dir_ to None, so South has to be set after it, or draw would pick no hook.
    init();
    animationsFadeOut.initHoldThenFadeOut(float(delay), float(fadeDuration));
    dir_ = South;
    speed = bomberSpeed;
    origin = from;
    destination = to;
    playedSound = false;
}

bool Behavior_Bomberman_Exploding::applyToCharacterDtCurTime(Character& character, double dt, double curTime) {
    character.setInvunerable(true);
    animationsFadeOut.run(float(dt));
    // Replaces the origin given at set-up from the first step on.
    origin = character.pos();
    return hasElapsed(curTime);
}

void Behavior_Bomberman_Exploding::drawSouth(Character& character) {
    const double t = drawTimer();
    const float size = character.size();
    ImageManager& images = ImageManager::sharedImageManager();
    images.bind_bomberman_exploding();
    setSpriteOpacity(fadeValue());
    kExploding.drawOnce(origin.x, origin.y, true, t, size);
    // Opacity is put back before the explosion is drawn, so neither it nor later sprites inherit
    // the fade.
    setSpriteOpacity(1);
    images.bind_bomberman_explosion();
    if (!(t > kExplosionDelay)) return;
    kExplosion.drawOnce(origin.x, origin.y, true, t - kExplosionDelay, kExplosionWidthFactor * size);
    // The flag limits the sound to the first draw past the delay.
    if (!playedSound) {
        SoundManager::playSoundFileFormatInLoop("bomberman_explosion", "wav", false);
        playedSound = true;
    }
}

}  // namespace qm
