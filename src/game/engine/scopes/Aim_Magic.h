#pragma once
#include "game/engine/Aim.h"

namespace qm {

// The shotgun sniper (weapon 4): on its first update it enlarges the hit areas
// of the mission's targets four times, once per scope.
class Aim_Magic : public Aim {
public:
    Aim_Magic(float radius, Point pos);

    Text weaponDescription() const override { return "Enlarges the headshot area! Easy kills!"; }
    Text weaponOfferMessage() const override { return "Get Shotgun and enlarge headshot area!"; }
    Text weaponName() const override { return "SHOTGUN SNIPER"; }
    std::optional<Image> weaponImage() const override;
    std::optional<Image> weaponImageOffer() const override;
    Text priceString() const override;
    bool canBeSilenced() const override { return true; }
    void updateDt(double t, double dt) override;
    std::string aimTexture() override;

    bool hasGrownTargets() const { return hasGrownTargets_; }

private:
    bool hasGrownTargets_ = false;
};

}  // namespace qm
