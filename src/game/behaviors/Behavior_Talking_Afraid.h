#pragma once
#include <memory>

#include "game/behaviors/Behavior.h"

namespace qm {

// A person in a beret talking in fear, in two parts, then holding the last pose until its
// duration runs out. Other styles have no such sheets and draw nothing.
class Behavior_Talking_Afraid : public Behavior {
public:
    static std::shared_ptr<Behavior_Talking_Afraid> atDirSize(int32_t dir, float size);
    // The plain set-up, with part A still to play.
    void init() override;

    std::optional<std::string> name() const override { return "alarm"; }
    int32_t type() const override { return kTypeAlarm; }
    Point dPosEast() const override { return {0.26f, 0.245f}; }
    Point dPosWest() const override { return {-0.26f, 0.245f}; }

    // The sheets face west: mirrored facing east.
    void drawEast(Character& character) override { drawTalk(character, true); }
    void drawWest(Character& character) override { drawTalk(character, false); }

    bool finished_part_A = false;
    double time_part_A_finished = 0;

private:
    void drawTalk(Character& character, bool flip);
};

}  // namespace qm
