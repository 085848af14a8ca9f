#pragma once
#include "game/engine/Aim.h"

namespace qm {

// The rocket launcher (weapon 10): silenced, each shot vibrates the device and
// shakes the camera up and down for 1.2 s.
class Aim_Rocket : public Aim {
public:
    static constexpr double kShakeDuration = 1.2;

    Aim_Rocket(float radius, Point pos);
    void playFireSound() override;
    void updateShake(double t) override;
    std::string aimTexture() override;
};

}  // namespace qm
