#pragma once
#include "game/behaviors/Behavior_Death.h"

namespace qm {

// The fall of an enemy sniper, whatever its style. So far the default death's fall; its own
// animation comes with the death variants' work.
class Behavior_Death_Sniper : public Behavior_Death {};

}  // namespace qm
