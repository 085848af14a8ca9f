#pragma once
#include "game/engine/Aim.h"

namespace qm {

// The silenced rifle (weapon 3).
class Aim_Silenced : public Aim {
public:
    Aim_Silenced(float radius, Point pos);
    std::string aimTexture() override;
};

}  // namespace qm
