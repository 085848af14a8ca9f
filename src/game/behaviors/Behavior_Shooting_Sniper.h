#pragma once
#include <memory>

#include "game/behaviors/Behavior.h"

namespace qm {

// The enemy sniper firing one shot each time it starts; its victim (or, with none, the player) dies
// at the given shot. Its step and drawing come with the behaviour's own work; so far it holds what
// the character factories set.
class Behavior_Shooting_Sniper : public Behavior {
public:
    static std::shared_ptr<Behavior_Shooting_Sniper> atDirSizeVictimNShotsToKill(int32_t dir, float size,
                                                                                 std::shared_ptr<Character> victim,
                                                                                 int32_t nShotsToKill);
    Point dPosSouth() const override { return {-0.06f, 0.1f}; }

    // The character killed by the last shot (kept by the sniper); none: the player.
    std::shared_ptr<Character> victim;
    bool hasFinished = false;
    bool hasFinishedLight = false;
    int32_t nShotsToKill = 0;
    int32_t nShots = 0;
};

}  // namespace qm
