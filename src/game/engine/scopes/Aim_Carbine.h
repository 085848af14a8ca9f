#pragma once
#include "game/engine/Aim.h"

namespace qm {

// The carbine (weapon 7).
class Aim_Carbine : public Aim {
public:
    Aim_Carbine(float radius, Point pos);
    std::string aimTexture() override;
};

}  // namespace qm
