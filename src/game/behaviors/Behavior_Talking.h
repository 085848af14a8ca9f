#pragma once
#include <memory>

#include "game/behaviors/Behavior.h"

namespace qm {

// A person talking (or nodding) in place, seen from the side; its hit area is
// kept on the speaker every frame. Ends only by its duration.
class Behavior_Talking : public Behavior {
public:
    static std::shared_ptr<Behavior_Talking> atDirSize(int32_t dir, float size);

    std::optional<std::string> name() const override { return "talking"; }
    int32_t type() const override { return kTypeTalking; }
    Point dPosEast() const override { return {-0.036f, 0.245f}; }
    Point dPosWest() const override { return {0.036f, 0.245f}; }

    // The blue-cap speaker's own offset for style 4, else the pose's for its size.
    Point dTargetPosForCharacter(const Character& character) const;
    Point dTargetPos_bluecap(const Character& character) const;
    // The talking sheet of the common styles (0 and 6); nothing for others.
    static void bind(int32_t style);

    bool applyToCharacterDtCurTime(Character& character, double dt, double curTime) override;
    void drawEast(Character& character) override;
    void drawWest(Character& character) override;

private:
    void drawSide(Character& character, bool west);
};

}  // namespace qm
