#pragma once
#include "game/behaviors/Behavior.h"

namespace qm {

// A suicide bomber's last act: the bomber turns invulnerable, detonates and fades, and a large
// explosion follows. It always faces south and never ends. Its step and drawing come with the
// behaviour's own work; so far it holds what the character factories set.
class Behavior_Bomberman_Exploding : public Behavior {
public:
    // The size is not used; the direction is always south.
    void initWithDirSizeSpeedOriginDestinationFadeOutDelayDuration(int32_t dir, float size, float speed, Point origin,
                                                                   Point destination, double fadeOutDelay,
                                                                   double fadeOutDuration);
    std::optional<std::string> name() const override { return "Behavior_Bomberman_Exploding"; }

    float speed = 0;
    Point origin;
    Point destination;
    double fadeOutDelay = 0;
    double fadeOutDuration = 0;
    bool playedSound = false;
};

}  // namespace qm
