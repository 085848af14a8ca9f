#pragma once
#include "game/engine/Aim.h"

namespace qm {

// The super rifle (weapon 6): with it the level marks every living target of
// its kill list with a kill circle where a shot must be aimed.
class Aim_Gauss : public Aim {
public:
    Aim_Gauss(float radius, Point pos);

    Text weaponDescription() const override { return "Locates foes and corrects wind/distance!"; }
    Text weaponOfferMessage() const override { return "Get Super Rifle to locate foes and correct wind!"; }
    Text weaponName() const override { return "SUPER RIFLE"; }
    std::optional<Image> weaponImage() const override;
    std::optional<Image> weaponImageOffer() const override;
    Text priceString() const override;
    bool canBeSilenced() const override { return true; }
    void enemyWasCreated(const std::shared_ptr<Character>& character) override {
        createKillCircleForCharacter(character);
    }
    void enemyWasRemoved(const std::shared_ptr<Character>& character) override {
        removeKillCircleForCharacter(character);
    }
    // The level draws the circles itself (drawAtLevel), so the scope keeps none.
    void createKillCircleList() {}
    void createKillCircleForCharacter(const std::shared_ptr<Character>&) {}
    void removeKillCircleForCharacter(const std::shared_ptr<Character>&) {}
    void drawKillCircles() {}
    void drawAtLevel() override;
    std::string aimTexture() override;
};

}  // namespace qm
