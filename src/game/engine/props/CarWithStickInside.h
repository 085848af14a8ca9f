#pragma once
#include "game/engine/props/ShootableCar.h"

namespace qm::props {

// A car with someone inside whose shot leaves a broken window and blood on
// the glass.
class CarWithStickInside : public ShootableCar {
public:
    using ShootableCar::ShootableCar;
    void draw() override;
    // The blood mark on the glass: the last frame of its two-frame splash.
    void drawBlood_wall();
};

}  // namespace qm::props
