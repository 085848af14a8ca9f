#pragma once
#include "game/behaviors/Behavior.h"
#include "game/support/AnimationsPack.h"

namespace qm {

// A suicide bomber's last act: the bomber turns invulnerable, its sprite detonates and fades, and
// half a second in a large explosion is drawn over it with its sound, played once. It always
// faces south and never ends; started again, it restarts its clock but neither the fade nor the
// sound.
class Behavior_Bomberman_Exploding : public Behavior {
public:
    // The size is not used; the direction is always south.
    void initWithDirSizeSpeedOriginDestinationFadeOutDelayDuration(int32_t dir, float size, float speed, Point origin,
                                                                   Point destination, double fadeOutDelay,
                                                                   double fadeOutDuration);
    std::optional<std::string> name() const override { return "Behavior_Bomberman_Exploding"; }

    bool applyToCharacterDtCurTime(Character& character, double dt, double curTime) override;
    void drawSouth(Character& character) override;

    // The bomber sprite's opacity now.
    float fadeValue() const { return animationsFadeOut.isEmpty() ? 1.0f : animationsFadeOut.getValue(); }

    AnimationsPack animationsFadeOut;
    float speed = 0;
    Point origin;  // where the detonation is drawn: the bomber's position at the last step
    Point destination;
    bool playedSound = false;
};

}  // namespace qm
