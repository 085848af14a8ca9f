#pragma once
#include "game/behaviors/PanicRun.h"

namespace qm {

// Running away in panic after turning about, slowly while turning; a target of the mission
// carries a larger hit area while it runs.
class Behavior_Running_Desperate_Back : public PanicRun<Behavior_Running_Desperate_Back> {
public:
    Point dPosEast() const override { return {0.35f, 0.07f}; }
    Point dPosWest() const override { return {-0.35f, 0.07f}; }

    // Binds the running-off sheet of the character's style (nothing for styles without one).
    static void bind(const Character& character);
    // The sheets face west: mirrored when the run goes east.
    void drawCharacterDir(Character& character, int32_t dir);
    // A fifth of the speed while the person turns about (the first ten frames of the sheet).
    static double speedWhileTurning(float speed, double clock);
    // The turn, then the run looping, with the sheet bound beforehand.
    static void drawRunningOff(float x, float y, bool flip, double clock, float width);

protected:
    double runSpeed(const Character& character) const override;
};

}  // namespace qm
