#include "game/behaviors/Behavior_Death_Knees_Irritated.h"

// The fall is the default death's until the variant draws its own.
