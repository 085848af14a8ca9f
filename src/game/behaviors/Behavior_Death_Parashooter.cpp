#include "game/behaviors/Behavior_Death_Parashooter.h"

namespace qm {

void Behavior_Death_Parashooter::initWithDirSizeSpeedOriginDestinationFadeOutDelayDuration(int32_t dir, float,
                                                                                           float driftSpeed, Point from,
                                                                                           Point to, double delay,
                                                                                           double fadeDuration) {
    init();
    dir_ = dir;
    speed = driftSpeed;
    origin = from;
    destination = to;
    fadeOutDelay = delay;
    fadeOutDuration = fadeDuration;
    shouldSpillBloodGround_ = false;
}

}  // namespace qm
