#pragma once
#include <memory>

#include "game/behaviors/Behavior.h"

namespace qm {

// A parachutist touching down: its start swaps the parachute death for an ordinary fall
// backwards, and once the landing has been drawn to its end it leaves the folded parachute
// lying in the scene, behind everything else, and ends. It does so only once.
class Behavior_Parashooter_Landing : public Behavior {
public:
    static std::shared_ptr<Behavior_Parashooter_Landing> atDirSizeDyingAtDir(int32_t dir, float size,
                                                                             int32_t dyingDirection);
    void initWithDirSizeDyingAtDir(int32_t dir, float size, int32_t dyingDirection);
    Point dPosForSize(float size) const override { return {0.18f * size, -0.162f * size}; }

    void didStart(Character& character) override;
    bool applyToCharacterDtCurTime(Character& character, double dt, double curTime) override;
    // Drawn facing south only; a landing facing elsewhere is never drawn and never ends.
    void drawSouth(Character& character) override;

    bool animationFinished = false;
    int32_t dyingDirection = None;
    bool usedParashooter = false;
};

}  // namespace qm
