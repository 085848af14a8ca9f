/*
 * Drifts and fades a body shot in the air. Stepping advances the fade and the position by dt,
 * while drawing only reads them, so both stand still unless the character is stepped after its
 * death.
 */
#include "game/behaviors/Behavior_Death_Parashooter.h"

#include <cmath>

#include "game/behaviors/SpriteAnimation.h"
#include "game/engine/Character.h"

namespace qm {
namespace {

const SpriteAnimation kDying{"tc_paraquedas_dying", "tpf_paraquedas_dying", 31};
constexpr float kWidthFactor = 1.8f;

}  // namespace

void Behavior_Death_Parashooter::initWithDirSizeSpeedOriginDestinationFadeOutDelayDuration(int32_t dir, float,
                                                                                           float driftSpeed, Point from,
                                                                                           Point to, double delay,
                                                                                           double fadeDuration) {
    // Must come first: it turns ground blood back on, which the last assignment here switches off.
    init();
    animationsFadeOut.initHoldThenFadeOut(float(delay), float(fadeDuration));
    dir_ = dir;
    speed = driftSpeed;
    origin = from;
    destination = to;
    shouldSpillBloodGround_ = false;
}

bool Behavior_Death_Parashooter::applyToCharacterDtCurTime(Character& character, double dt, double curTime) {
    animationsFadeOut.run(float(dt));
    const float dx = destination.x - origin.x, dy = destination.y - origin.y;
    const float length = std::hypot(dx, dy);
    // A line of no length gives no direction to drift in.
    if (length > 0) {
        // The share of the line covered in this step: speed 0.2 and dt 0.5 on a line of length 2
        // give 0.05. It is not capped, so the body passes the destination.
        const float k = float(speed * dt) / length;
        const Point p = character.pos();
        character.setPos({p.x + k * dx, p.y + k * dy});
    }
    return hasElapsed(curTime);
}

bool Behavior_Death_Parashooter::drawDeathAnimation(Character& character) {
    ImageManager::sharedImageManager().bind_paraquedas_dying();
    setSpriteOpacity(fadeValue());
    const Point p = character.pos();
    const bool ended = kDying.drawOnce(p.x, p.y, true, drawTimer(), kWidthFactor * character.size());
    // Restored so that the fade does not carry over to sprites drawn later.
    setSpriteOpacity(1);
    return ended;
}

}  // namespace qm
