#pragma once
#include <string>

#include "game/engine/Aim.h"

namespace qm {

// The two-player duel's scope (weapon 15): silenced, its own picture, its bars a little
// farther out when the scenery moves under it.
class Aim_Multiplayer : public Aim {
public:
    Aim_Multiplayer(float radius, Point pos);
    std::string aimTexture() override;
    // A new duel against the same opponent: loaded, unrotated, at full radius.
    void setupForRematch();

protected:
    float surroundingBarsDistance(int mode) const override { return mode == 1 ? 3.85f : 3.35f; }
};

}  // namespace qm
