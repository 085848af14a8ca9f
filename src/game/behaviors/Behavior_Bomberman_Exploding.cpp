#include "game/behaviors/Behavior_Bomberman_Exploding.h"

namespace qm {

void Behavior_Bomberman_Exploding::initWithDirSizeSpeedOriginDestinationFadeOutDelayDuration(
    int32_t, float, float bomberSpeed, Point from, Point to, double delay, double fadeDuration) {
    init();
    dir_ = South;
    speed = bomberSpeed;
    origin = from;
    destination = to;
    fadeOutDelay = delay;
    fadeOutDuration = fadeDuration;
    playedSound = false;
}

}  // namespace qm
