#pragma once
#include "game/behaviors/SpriteAnimation.h"
#include "game/behaviors/StraightRun.h"
#include "game/engine/Character.h"

namespace qm {

// How a fugitive is drawn: one sheet and its cycle, facing east or west, mirrored when the
// behaviour faces `mirroredFacing`.
struct FugitiveLook {
    SheetBinder sheet;
    SpriteAnimation animation;
    int32_t mirroredFacing;
};

// The common make of the characters whose escape or approach the player must stop (the robber,
// the bomber on the run, the assassin): one straight segment from wherever the character stands
// at a constant speed, a hit area half as large again while a target of the mission runs, and a
// looping sheet of their own drawn at the character's size. Self is the behaviour class and
// gives its look (static const FugitiveLook& look()).
template <class Self>
class FugitiveRun : public StraightRun<Self> {
public:
    using Behavior::East;
    using Behavior::West;

    static void bind(const Character&) { bindSheet(Self::look().sheet); }

    // The plain start (the character is not moved to the origin), then a target grows.
    void didStart(Character& character) override {
        Behavior::didStart(character);
        this->path_.growTargetIfCriminal(character);
    }
    void didFinish(Character& character) override { this->path_.shrinkTarget(character); }
    bool applyToCharacterDtCurTime(Character& character, double dt, double curTime) override {
        return this->runSegment(character, currentSpeed(), dt, curTime);
    }
    bool isRunning() const override { return true; }

    void drawEast(Character& character) override { drawCharacterDir(character, East); }
    void drawWest(Character& character) override { drawCharacterDir(character, West); }
    // The mirroring follows the behaviour's own facing, whichever side is asked.
    virtual void drawCharacterDir(Character& character, int32_t) {
        const FugitiveLook& look = Self::look();
        bind(character);
        const Point p = character.pos();
        look.animation.drawLooping(p.x, p.y, this->dir() == look.mirroredFacing, this->drawTimer(), character.size());
    }

protected:
    // The speed of this step.
    virtual double currentSpeed() const { return this->speed(); }
};

}  // namespace qm
