#pragma once
#include "game/behaviors/Behavior_Death.h"

namespace qm {

// A boat blowing up with its passenger: the body flies off to the west for 1.1 s (part A), then
// splashes into the water where it came down (part B), while the explosion, five times the
// passenger's size, plays over the boat until 2.1083 s.
class Behavior_Death_Boat_Explosion : public Behavior_Death {
public:
    Behavior_Death_Boat_Explosion() { init(); }

    void init() override;
    bool drawDeathAnimation(Character& character) override;

    bool finished_part_A() const { return finished_part_A_; }
    double timePartAFinished() const { return timePartAFinished_; }

private:
    bool finished_part_A_ = false;
    double timePartAFinished_ = -1;
};

}  // namespace qm
