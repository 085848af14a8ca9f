#pragma once
#include "game/engine/Aim.h"

namespace qm {

// The rifle won in chapter 8 (weapon 8).
class Aim_Chapter8 : public Aim {
public:
    Aim_Chapter8(float radius, Point pos);
    std::string aimTexture() override;
};

}  // namespace qm
