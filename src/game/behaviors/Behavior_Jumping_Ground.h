#pragma once
#include "game/behaviors/StraightRun.h"

namespace qm {

// Throwing oneself to the ground towards a point, and lying there for good: the jump never ends
// by itself, and from its start the person's death is the one drawn lying on the ground. Jumping
// on in the direction of a run carries its momentum for the first frames.
class Behavior_Jumping_Ground : public StraightRun<Behavior_Jumping_Ground> {
public:
    void initWithDirDTargetPosSpeedDestination(int32_t dir, Point dTargetPos, float speed, Point destination);

    std::optional<std::string> name() const override { return "jumpingGround"; }
    int32_t type() const override { return kTypeJumpingGround; }
    Point dPosEast() const override { return {0.15f, -0.32f}; }
    Point dPosWest() const override { return {-0.15f, -0.32f}; }

    // Jumps from where the character stands, and gives it the death of one lying on the ground.
    void didStart(Character& character) override;
    // Never true but for a set duration; once landed the person stays put.
    bool applyToCharacterDtCurTime(Character& character, double dt, double curTime) override;
    void drawEast(Character& character) override { drawJump(character, false); }
    void drawWest(Character& character) override { drawJump(character, true); }

private:
    void drawJump(Character& character, bool flip);
};

}  // namespace qm
