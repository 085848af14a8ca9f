#pragma once
#include "game/behaviors/Behavior.h"

namespace qm {

// The exclamation mark over a character that noticed a shot: kept aside from the lists, it plays
// the alarm sound when it starts and follows the character's facing; it never ends by itself. Its
// drawing comes with the behaviour's own work.
class Behavior_exclamate : public Behavior {
public:
    // Stamps the start and takes the character's facing; the hit area stays where it is.
    void didStart(Character& character) override;
    bool applyToCharacterDtCurTime(Character& character, double dt, double curTime) override;
    void draw(Character&) override {}
};

}  // namespace qm
