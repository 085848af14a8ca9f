#pragma once
#include "game/behaviors/Behavior.h"

namespace qm {

// The exclamation mark over a character that noticed a shot: kept aside from the lists, it plays
// the alarm sound when it starts and follows the character's facing; it pops up over 0.15 s, stays
// opaque for a second and fades out over the next two. It never ends by itself and is drawn only
// while the character lives.
class Behavior_exclamate : public Behavior {
public:
    static constexpr double kGrowTime = 0.15;
    static constexpr double kOpaqueTime = 1;
    static constexpr double kFadeTime = 2;

    // Stamps the start and takes the character's facing; the hit area stays where it is.
    void didStart(Character& character) override;
    bool applyToCharacterDtCurTime(Character& character, double dt, double curTime) override;
    void draw(Character& character) override;

    // The mark's width for a character of this size, and its opacity, at the mark's clock t.
    static float widthAt(double t, float size);
    static float alphaAt(double t);
    // Where the mark sits relative to the character, by the facing.
    Point offsetForSize(float size) const;
};

}  // namespace qm
