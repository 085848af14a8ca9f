#pragma once
#include "game/engine/Aim.h"

namespace qm {

// The rifle whose scope shows wind and distance (weapon 2).
class Aim_WindAndDistance : public Aim {
public:
    Aim_WindAndDistance(float radius, Point pos);
    std::string aimTexture() override;
};

}  // namespace qm
