#pragma once
#include "game/engine/Aim.h"

namespace qm {

// The third silenced night-vision rifle (weapon 13).
class Aim_NightVision3 : public Aim {
public:
    Aim_NightVision3(float radius, Point pos);
    std::string aimTexture() override;
};

}  // namespace qm
