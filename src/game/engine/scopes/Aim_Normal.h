#pragma once
#include "game/engine/Aim.h"

namespace qm {

// The plain sniper rifle (weapon 0).
class Aim_Normal : public Aim {
public:
    Aim_Normal(float radius, Point pos);
    std::string aimTexture() override;
};

}  // namespace qm
