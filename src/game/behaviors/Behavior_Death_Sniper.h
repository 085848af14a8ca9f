#pragma once
#include "game/behaviors/Behavior_Death.h"

namespace qm {

// The fall of an enemy sniper: the beret sniper's fall, whatever the style.
class Behavior_Death_Sniper : public Behavior_Death {
public:
    bool drawDeathAnimation(Character& character) override;
};

}  // namespace qm
