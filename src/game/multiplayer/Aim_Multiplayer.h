#pragma once
#include "game/engine/Aim.h"

namespace qm {

// The two-player duel's scope (weapon 15). So far the normal rifle's cycle;
// the duel's own scope comes with the two-player mode.
class Aim_Multiplayer : public Aim {
public:
    Aim_Multiplayer(float radius, Point pos);
};

}  // namespace qm
