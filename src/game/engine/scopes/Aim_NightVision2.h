#pragma once
#include "game/engine/Aim.h"

namespace qm {

// The second silenced night-vision rifle (weapon 12).
class Aim_NightVision2 : public Aim {
public:
    Aim_NightVision2(float radius, Point pos);
    std::string aimTexture() override;
};

}  // namespace qm
