#pragma once
#include "game/behaviors/StraightRun.h"
#include "game/engine/Character.h"

namespace qm {

// What the panic runs share (forth, back, back with a rifle): a run from wherever the person
// stands when it starts, a hit area half as large again for the mission's targets while they run,
// and an end once the run's length is covered. Each run gives its speed and its drawing
// (Self::drawCharacterDir).
template <class Self>
class PanicRun : public StraightRun<Self> {
public:
    bool isRunning() const override { return true; }

    void didStart(Character& character) override {
        this->path_.origin = character.pos();
        Behavior::didStart(character);
        this->path_.growTargetIfCriminal(character);
    }
    void didFinish(Character& character) override { this->path_.shrinkTarget(character); }

    // Over once the character is the run's length away from where it started (it is left where
    // the last step put it); standing exactly on the destination it waits for its duration.
    bool applyToCharacterDtCurTime(Character& character, double dt, double curTime) override {
        if (this->hasElapsed(curTime)) return true;
        return this->path_.advance(character, runSpeed(character), dt) == StraightPath::Step::Arrived;
    }

    void drawEast(Character& character) override { static_cast<Self*>(this)->drawCharacterDir(character, Behavior::East); }
    void drawWest(Character& character) override { static_cast<Self*>(this)->drawCharacterDir(character, Behavior::West); }

protected:
    // Units per second for this step.
    virtual double runSpeed(const Character& character) const = 0;
};

}  // namespace qm
