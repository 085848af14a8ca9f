#pragma once
#include "game/behaviors/Behavior_Walking.h"

namespace qm {

// A person seated in a moving car (or the car itself): made with the walking
// set-ups (make_shared, then initWithDirSizeSpeedOriginDestination) and moved as
// a walk, with the car drawn the same way whatever the direction.
class Behavior_Sitting_Car : public Behavior_Walking {
public:
    void draw(Character& character) override;
};

}  // namespace qm
