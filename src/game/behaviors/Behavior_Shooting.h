#pragma once
#include <memory>

#include "game/behaviors/Behavior.h"

namespace qm {

// A standing gunman firing a revolver at a victim at a fixed cadence; the victim dies once the
// given number of shots has been fired. Its step and drawing come with the behaviour's own work; so
// far it holds what the character factories set.
class Behavior_Shooting : public Behavior {
public:
    static std::shared_ptr<Behavior_Shooting> atDirSizeVictimNShotsToKill(int32_t dir, float size,
                                                                          std::shared_ptr<Character> victim,
                                                                          int32_t nShotsToKill);
    void initWithDirSizeVictimNShotsToKill(int32_t dir, float size, std::shared_ptr<Character> victim,
                                           int32_t nShotsToKill);
    Point dPosEast() const override { return {-0.07f, 0.27f}; }
    Point dPosWest() const override { return {0.07f, 0.27f}; }

    // The character shot at (kept by the gunman); none: nobody dies.
    std::shared_ptr<Character> victim;
    int32_t nShotsToKill = 0;
    int32_t nShots = 0;
    bool drawShot = false;
    double shootLightStartTime = 0;
};

}  // namespace qm
