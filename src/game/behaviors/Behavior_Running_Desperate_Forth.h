#pragma once
#include "game/behaviors/PanicRun.h"

namespace qm {

// Running away in panic in the direction the person already faced, slowly for its first strides;
// a target of the mission carries a larger hit area while it runs. Also the panic of the cars,
// the president and the visitors from space, who keep their own pace.
class Behavior_Running_Desperate_Forth : public PanicRun<Behavior_Running_Desperate_Forth> {
public:
    Point dPosEast() const override { return {-0.145f, 0.215f}; }
    Point dPosWest() const override { return {0.145f, 0.215f}; }

    // Binds the running sheet of the character's style (nothing for styles without one).
    static void bind(const Character& character);
    // The sheets face east: mirrored when the run goes west.
    void drawCharacterDir(Character& character, int32_t dir);

protected:
    double runSpeed(const Character& character) const override;
};

}  // namespace qm
