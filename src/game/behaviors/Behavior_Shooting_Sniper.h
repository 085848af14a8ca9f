#pragma once
#include <memory>

#include "game/behaviors/Behavior.h"

namespace qm {

// The enemy sniper firing one shot each time it starts (sound, firing frames and a flash); the
// shots are counted across restarts, and at the start that brings them to nShotsToKill its victim
// (or, with none, the player) dies. The pose ends when the firing frames have played, or with its
// duration. The sniper keeps its victim alive while it holds it.
class Behavior_Shooting_Sniper : public Behavior {
public:
    static std::shared_ptr<Behavior_Shooting_Sniper> atDirSizeVictimNShotsToKill(int32_t dir, float size,
                                                                                 std::shared_ptr<Character> victim,
                                                                                 int32_t nShotsToKill);
    void initWithDirSizeVictimNShotsToKill(int32_t dir, float size, std::shared_ptr<Character> victim,
                                           int32_t nShotsToKill);

    Point dPosSouth() const override { return {-0.06f, 0.1f}; }
    // One more shot: the flags re-armed, the count up by one, the shot heard.
    void didStart(Character& character) override;
    bool applyToCharacterDtCurTime(Character& character, double dt, double curTime) override;
    void drawSouth(Character& character) override;

    // Where the muzzle flash shows.
    Point shotPosForCharacter(const Character& character) const;
    void killVictim();

    // The character killed by the last shot; none: the player.
    std::shared_ptr<Character> victim;
    bool hasFinished = false;
    bool hasFinishedLight = false;
    int32_t nShotsToKill = 0;
    int32_t nShots = 0;
};

}  // namespace qm
