#pragma once
#include "game/behaviors/Behavior_Death.h"

namespace qm {

// The kneeling death of an irritated talker shot while talking. So far the default death's fall;
// its own animation comes with the death variants' work.
class Behavior_Death_Knees_Irritated : public Behavior_Death {};

}  // namespace qm
