#pragma once
#include <memory>

#include "game/behaviors/Behavior.h"

namespace qm {

// A standing gunman firing a revolver at a victim at a fixed cadence (a little faster at the
// quick-footed style 23), with a muzzle light after each shot; the victim dies once the given
// number of shots has been fired. Without a victim the gunman just keeps shooting.
class Behavior_Shooting : public Behavior {
public:
    static std::shared_ptr<Behavior_Shooting> atDirSizeVictimNShotsToKill(int32_t dir, float size,
                                                                          std::shared_ptr<Character> victim,
                                                                          int32_t nShotsToKill);
    void initWithDirSizeVictimNShotsToKill(int32_t dir, float size, std::shared_ptr<Character> victim,
                                           int32_t nShotsToKill);
    Point dPosEast() const override { return {-0.07f, 0.27f}; }
    Point dPosWest() const override { return {0.07f, 0.27f}; }

    // The revolver's first report (or the knife-woman's cry); the shot count goes on from an
    // earlier run.
    void didStart(Character& character) override;
    bool applyToCharacterDtCurTime(Character& character, double dt, double curTime) override;
    // At most one shot a frame, as the cadence falls due; the kill once enough were fired.
    void shoot();
    void killVictim();
    // The muzzle, a little in front of the character.
    Point shotPosForCharacter(const Character& character) const;
    static void bind(int32_t style);
    // Never mirrored facing east, always facing west.
    void drawEast(Character& character) override { drawShooter(character, false); }
    void drawWest(Character& character) override { drawShooter(character, true); }
    void drawShotLight(Character& character);

    // The character shot at, kept by the gunman so it can never be a dangling one; none: nobody dies.
    std::shared_ptr<Character> victim;
    int32_t nShotsToKill = 0;
    int32_t nShots = 0;
    bool drawShot = false;
    double shootLightStartTime = 0;

private:
    void drawShooter(Character& character, bool flip);
    int32_t victimStyle() const;
};

}  // namespace qm
