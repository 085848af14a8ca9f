#pragma once
#include "game/behaviors/Behavior_Death.h"

namespace qm {

// The death of a person who threw itself to the ground: shot while lying there, it stays lying
// in the jump's last pose. So far the default death's fall; its own drawing comes with the death
// variants' work.
class Behavior_Death_Ground : public Behavior_Death {};

}  // namespace qm
