#pragma once
#include "game/behaviors/Behavior_Death.h"

namespace qm {

// The fall of an afraid talker in a beret shot while talking. So far the default death's fall; its
// own animation comes with the death variants' work.
class Behavior_Death_Fallback_Afraid : public Behavior_Death {};

}  // namespace qm
