#pragma once
#include "game/behaviors/Behavior_Death.h"

namespace qm {

// The fall of phone callers, hiding robbers and people waving for help: a backward fall of its own
// for the plain caller (always mirrored), the hiding robber and the waving person; any other style
// falls as the default death does.
class Behavior_Death_Fallback_Cellphone : public Behavior_Death {
public:
    bool drawDeathAnimation(Character& character) override;
};

}  // namespace qm
