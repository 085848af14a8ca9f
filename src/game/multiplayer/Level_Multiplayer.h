#pragma once
#include "game/engine/Level.h"

namespace qm {

// The two-player duel mission, the base of its five arenas. So far only what
// the pause overlay asks of it; the duel itself comes with the two-player mode.
class Level_Multiplayer : public Level {
public:
    // The player resigned: a defeat.
    static constexpr int32_t kResultPlayerResigned = 24;

    bool isMultiplayer() const override { return true; }
    // Tells the opponent (with the duel's messages), then ends with kResultPlayerResigned.
    virtual void handlePlayerResign();
};

}  // namespace qm
