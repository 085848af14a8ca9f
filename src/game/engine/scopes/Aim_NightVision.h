#pragma once
#include "game/engine/Aim.h"

namespace qm {

// The first silenced night-vision rifle (weapon 11).
class Aim_NightVision : public Aim {
public:
    Aim_NightVision(float radius, Point pos);
    std::string aimTexture() override;
};

}  // namespace qm
