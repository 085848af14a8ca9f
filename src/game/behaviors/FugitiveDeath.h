#pragma once
#include "game/behaviors/Behavior_Death.h"
#include "game/behaviors/SpriteAnimation.h"

namespace qm {

// How a fugitive falls backwards out of his run or walk: the sheet, the fall and its width for
// a character of size 1.
struct FugitiveFall {
    SheetBinder sheet;
    SpriteAnimation animation;
    float widthFactor;
};

// The fall, blood pool and head-shot splash shared by the fugitives' deaths. The fall faces
// east or west with the death, mirrored when it faces east; the pool lies 0.45 x size to the
// side the death faces; the splash bursts where the hit area was when the shot landed.
bool drawFugitiveFall(const Behavior_Death& death, const Character& character, const FugitiveFall& fall);
Point fugitiveBloodGroundPos(const Behavior_Death& death, const Character& character);
void drawFugitiveSkullCrush(const Behavior_Death& death, const Character& character);

// The common make of the fugitives' deaths; Self gives its fall (static const FugitiveFall& fall()).
template <class Self>
class FugitiveDeath : public Behavior_Death {
public:
    bool drawDeathAnimation(Character& character) override {
        return drawFugitiveFall(*this, character, Self::fall());
    }
    Point bloodGroundPos(const Character& character) const override {
        return fugitiveBloodGroundPos(*this, character);
    }
    void drawBlood_skullCrush(Character& character) override { drawFugitiveSkullCrush(*this, character); }
};

}  // namespace qm
