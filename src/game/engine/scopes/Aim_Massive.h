#pragma once
#include "game/engine/scopes/Aim_Psycho.h"

namespace qm {

// The rapid-fire gun the wave-defence missions lend (weapon 14): the psycho's
// cycle, shots scattered over the steadiness range, and a scope seen only when
// zoomed in, with a blinking warning when an intruder comes from the south.
class Aim_Massive : public Aim_Psycho {
public:
    Aim_Massive(float radius, Point pos) : Aim_Psycho(radius, pos) {}

    std::optional<Image> weaponImageOffer() const override;
    void fireAtWill(Point p) override;
    void draw() override;
    void drawAim() override;
    std::string aimTexture() override;
};

}  // namespace qm
