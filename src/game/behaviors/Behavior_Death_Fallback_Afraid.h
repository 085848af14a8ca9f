#pragma once
#include "game/behaviors/Behavior_Death.h"

namespace qm {

// The death of an afraid talker: one in a beret shot while talking falls back with a sheet of its
// own; any other falls as the default death does.
class Behavior_Death_Fallback_Afraid : public Behavior_Death {
public:
    bool drawDeathAnimation(Character& character) override;
};

}  // namespace qm
