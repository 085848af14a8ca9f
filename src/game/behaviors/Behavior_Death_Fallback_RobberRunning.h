#pragma once
#include "game/behaviors/Behavior_Death.h"

namespace qm {

// A running robber falling backwards out of his run. So far the default death's fall; its own
// animation comes with the death variants' work.
class Behavior_Death_Fallback_RobberRunning : public Behavior_Death {};

}  // namespace qm
