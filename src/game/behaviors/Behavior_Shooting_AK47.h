#pragma once
#include <memory>

#include "game/behaviors/Behavior.h"

namespace qm {

// A person firing bursts from an assault rifle; after the given number of counted shots its victim
// (or, with none, the player) dies. Its step and drawing come with the behaviour's own work; so far
// it holds what the character factories set.
class Behavior_Shooting_AK47 : public Behavior {
public:
    static std::shared_ptr<Behavior_Shooting_AK47> atDirSizeVictimNShotsToKill(int32_t dir, float size,
                                                                               std::shared_ptr<Character> victim,
                                                                               int32_t nShotsToKill);
    // The body and the flash drawn at the offset, with the hit area around it.
    static std::shared_ptr<Behavior_Shooting_AK47> atDirSizeVictimNShotsToKillWithOffset(
        int32_t dir, float size, std::shared_ptr<Character> victim, int32_t nShotsToKill, Point offset);
    Point dPosEast() const override { return {0.27f, 0.25f}; }
    Point dPosWest() const override { return {-0.27f, 0.25f}; }
    Point dPosSouth() const override { return {0, 0.25f}; }

    // The character killed (kept by the gunman); none: the player.
    std::shared_ptr<Character> victim;
    int32_t nShotsToKill = 0;
    int32_t nShots = 0;
    Point offset;
};

}  // namespace qm
