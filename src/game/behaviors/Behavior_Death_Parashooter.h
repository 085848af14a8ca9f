#pragma once
#include "game/behaviors/Behavior_Death.h"

namespace qm {

// The death of a parachutist shot in the air: the body drifts on along the descent line and fades
// out. The character driver keeps stepping a dead character whose death answers this name. Its
// drift, fade and drawing come with the behaviour's own work.
class Behavior_Death_Parashooter : public Behavior_Death {
public:
    // fadeOutDelay seconds opaque, then transparent over fadeOutDuration; no ground blood.
    void initWithDirSizeSpeedOriginDestinationFadeOutDelayDuration(int32_t dir, float size, float speed, Point origin,
                                                                   Point destination, double fadeOutDelay,
                                                                   double fadeOutDuration);
    std::optional<std::string> name() const override { return "Behavior_Death_Parashooter"; }

    float speed = 0;
    Point origin;
    Point destination;
    double fadeOutDelay = 0;
    double fadeOutDuration = 0;
};

}  // namespace qm
