#pragma once
#include "game/behaviors/Behavior_Death.h"
#include "game/support/AnimationsPack.h"

namespace qm {

// The death of a parachutist shot in the air: the body drifts on down the descent line at the
// descent speed, without stopping at the landing point, and fades out. The character driver keeps
// stepping a dead character whose death answers this name.
class Behavior_Death_Parashooter : public Behavior_Death {
public:
    // fadeOutDelay seconds opaque, then transparent over fadeOutDuration; no ground blood. The
    // size is not used.
    void initWithDirSizeSpeedOriginDestinationFadeOutDelayDuration(int32_t dir, float size, float speed, Point origin,
                                                                   Point destination, double fadeOutDelay,
                                                                   double fadeOutDuration);
    std::optional<std::string> name() const override { return "Behavior_Death_Parashooter"; }

    // Advances the fade and moves the body along origin -> destination at the speed (not at all
    // when the two points are the same); the hit area stays where it was shot.
    bool applyToCharacterDtCurTime(Character& character, double dt, double curTime) override;
    bool drawDeathAnimation(Character& character) override;

    // The body's opacity now.
    float fadeValue() const { return animationsFadeOut.isEmpty() ? 1.0f : animationsFadeOut.getValue(); }

    AnimationsPack animationsFadeOut;
    float speed = 0;
    Point origin;
    Point destination;
};

}  // namespace qm
