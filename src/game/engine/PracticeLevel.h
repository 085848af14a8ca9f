#pragma once
#include "game/engine/Level.h"

namespace qm {

// An empty mission with the base level's scene: what plays where the mission
// table names a script that is not written yet.
class PracticeLevel : public Level {};

}  // namespace qm
