#include "game/behaviors/Behavior_Death_Trampulim.h"

// Made with the parachute death's set-up under its own name.
