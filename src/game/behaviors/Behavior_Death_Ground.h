#pragma once
#include "game/behaviors/Behavior_Death.h"

namespace qm {

// The death of someone who threw themselves to the ground: shot after the jump, the body stays
// lying as the jump left it (the ground blood starts at once); shot in any other pose it falls as
// the default death does. The jump installs a fresh one each time it starts.
class Behavior_Death_Ground : public Behavior_Death {
public:
    bool drawDeathAnimation(Character& character) override;
};

}  // namespace qm
