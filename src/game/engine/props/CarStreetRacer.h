#pragma once
#include "game/engine/props/ShootableCar.h"

namespace qm::props {

// A street racer seen from the side at night; a hit leaves a hole and a crack in its window.
class CarStreetRacer : public ShootableCar {
public:
    using ShootableCar::ShootableCar;
    void draw() override;
};

}  // namespace qm::props
