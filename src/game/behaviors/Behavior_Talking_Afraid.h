#pragma once
#include <memory>

#include "game/behaviors/Behavior.h"

namespace qm {

// A person in a beret talking in fear, in two parts, then holding the last pose. Its step and
// drawing come with the behaviour's own work; so far it holds what the character factories set.
class Behavior_Talking_Afraid : public Behavior {
public:
    static std::shared_ptr<Behavior_Talking_Afraid> atDirSize(int32_t dir, float size);

    std::optional<std::string> name() const override { return "alarm"; }
    int32_t type() const override { return kTypeAlarm; }
    Point dPosEast() const override { return {0.26f, 0.245f}; }
    Point dPosWest() const override { return {-0.26f, 0.245f}; }

    bool finished_part_A = false;
    double time_part_A_finished = 0;
};

}  // namespace qm
