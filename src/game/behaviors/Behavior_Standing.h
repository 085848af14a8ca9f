#pragma once
#include <memory>

#include "game/behaviors/Behavior.h"

namespace qm {

// A person standing in place: the idle pose of the character's style, the two
// dance routines played in turn, or a person waving whose hit area follows the
// waving arm. Ends only by its duration.
class Behavior_Standing : public Behavior {
public:
    static std::shared_ptr<Behavior_Standing> atDirSize(int32_t dir, float size);

    Point dPosEast() const override { return {offset_target.x - 0.075f, offset_target.y + 0.26f}; }
    Point dPosWest() const override { return {offset_target.x + 0.075f, offset_target.y + 0.26f}; }
    Point dPosSouth() const override { return {offset_target.x + 0.075f, offset_target.y + 0.26f}; }

    void drawEast(Character& character) override;
    void drawWest(Character& character) override;
    void drawSouth(Character& character) override;
    void drawNorth(Character& character) override;

    // Additional shift of the hit area (scaled as for a size-1 figure) on top of
    // the pose's own offset.
    Point offset_target;
    // The dance: part A has finished and part B plays; the clock values at
    // which each part last finished (each part is clocked from the other's end).
    bool finished_part_A = false;
    double time_part_A_finished = 0;
    bool finished_part_B = false;
    double time_part_B_finished = 0;

private:
    void drawSide(Character& character, bool west);
    void drawDance(Character& character);
    // The waving person's hit area sits on the waving hand.
    void followWavingHand(Character& character);
};

}  // namespace qm
