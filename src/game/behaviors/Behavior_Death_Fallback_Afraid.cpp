#include "game/behaviors/Behavior_Death_Fallback_Afraid.h"

// The fall is the default death's until the variant draws its own.
