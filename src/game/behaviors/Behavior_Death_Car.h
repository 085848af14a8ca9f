#pragma once
#include "game/behaviors/Behavior_Death.h"

namespace qm {

// The death of people in a moving vehicle (a car, a flying sleigh): the vehicle
// keeps moving from where it was while the death is drawn.
class Behavior_Death_Car : public Behavior_Death {
public:
    bool drawDeathAnimation(Character& character) override;
    // The car rolls on to the left from where it stood at the death.
    void updatePosition(Character& character);
    // The sleigh flies on up and to the right.
    void updateSleighPosition(Character& character);

private:
    // The first call takes the character's position as the start of the ride.
    Point rideOrigin(const Character& character);
};

}  // namespace qm
