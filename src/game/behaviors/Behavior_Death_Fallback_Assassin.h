#pragma once
#include "game/behaviors/Behavior_Death.h"

namespace qm {

// The assassin falling backwards out of his walk. So far the default death's fall; its own
// animation comes with the death variants' work.
class Behavior_Death_Fallback_Assassin : public Behavior_Death {};

}  // namespace qm
