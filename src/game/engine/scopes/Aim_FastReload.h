#pragma once
#include "game/engine/Aim.h"

namespace qm {

// The fast-reload rifle (weapon 1): half the reload, whatever the rewards.
class Aim_FastReload : public Aim {
public:
    Aim_FastReload(float radius, Point pos);
    std::string aimTexture() override;
};

}  // namespace qm
