#pragma once
#include "game/engine/Aim.h"

namespace qm {

// The silenced rifle won in chapter 9 (weapon 9).
class Aim_Chapter9 : public Aim {
public:
    Aim_Chapter9(float radius, Point pos);
    std::string aimTexture() override;
};

}  // namespace qm
