#pragma once
// The gear tables live with the player record, so that the duel (below the shop) reads them too.
#include "game/records/WeaponUpgradeParameters.h"
