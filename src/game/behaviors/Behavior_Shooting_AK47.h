#pragma once
#include <memory>

#include "game/behaviors/Behavior.h"
#include "game/behaviors/SpriteAnimation.h"

namespace qm {

// A person firing bursts from an assault rifle. Each start counts one shot and each 0.4 s of the
// burst one more (counted across restarts); once the count reaches nShotsToKill its victim (or,
// with none, the player) dies. It ends only with its duration. The gunman keeps its victim alive
// while it holds it.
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

    // One more shot and the burst heard.
    void didStart(Character& character) override;
    bool applyToCharacterDtCurTime(Character& character, double dt, double curTime) override;
    void drawEast(Character& character) override;
    void drawWest(Character& character) override;
    void drawSouth(Character& character) override;

    // Where the muzzle flash shows.
    Point shotPosForCharacter(const Character& character) const;
    void killVictim();

    // The character killed; none: the player.
    std::shared_ptr<Character> victim;
    int32_t nShotsToKill = 0;
    int32_t nShots = 0;
    Point offset;

private:
    // The burst's body (played once) and its looping flash at the points given.
    void drawBurst(Character& character, SheetBinder sheet, bool southTable, Point body, Point flash, bool mirrored);
};

}  // namespace qm
