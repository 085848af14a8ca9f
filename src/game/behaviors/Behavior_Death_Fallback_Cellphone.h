#pragma once
#include "game/behaviors/Behavior_Death.h"

namespace qm {

// The fall of phone callers, hiding robbers and people waving for help. So far the default death's
// fall; its own animation comes with the death variants' work.
class Behavior_Death_Fallback_Cellphone : public Behavior_Death {};

}  // namespace qm
