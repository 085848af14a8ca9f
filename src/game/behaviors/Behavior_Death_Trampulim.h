#pragma once
#include "game/behaviors/Behavior_Death_Parashooter.h"

namespace qm {

// The trampolinist's death: the body slides from where it was hit (origin, which the stunts keep
// up to date) down onto the trampoline (destination) in 0.72 s while it plays its fall, drawn
// opaque. Made like the parachute death, but the driver does not step it once the jumper is dead.
class Behavior_Death_Trampulim : public Behavior_Death_Parashooter {
public:
    std::optional<std::string> name() const override { return "Behavior_Death_Trampulim"; }
    bool drawDeathAnimation(Character& character) override;
};

}  // namespace qm
