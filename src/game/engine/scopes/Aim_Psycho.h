#pragma once
#include "game/engine/Aim.h"

namespace qm {

// The psycho sniper (weapon 5): a tiny recoil of 0.1 s, next to no reload, and
// it keeps firing while the finger stays down.
class Aim_Psycho : public Aim {
public:
    Aim_Psycho(float radius, Point pos);

    Text weaponDescription() const override { return "Shoot at will! No need to reload!"; }
    Text weaponOfferMessage() const override { return "Get Psycho and shoot at will! Skip reload time!"; }
    Text weaponName() const override { return "PSYCHO SNIPER"; }
    std::optional<Image> weaponImage() const override;
    std::optional<Image> weaponImageOffer() const override;
    Text priceString() const override;
    bool canBeSilenced() const override { return true; }
    float maxRadiusF() const override { return 1.05f; }
    float maxRadiusF_sceneryMoves() const override { return 1.05f; }
    float growShrinkT() const override { return 100 * reloadT(); }
    float growShrinkT_sceneryMoves() const override { return 100 * reloadT(); }
    void fireAtWill(Point p) override { fire(p); }
    std::string aimTexture() override;
};

}  // namespace qm
