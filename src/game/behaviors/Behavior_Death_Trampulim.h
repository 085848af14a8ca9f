#pragma once
#include "game/behaviors/Behavior_Death_Parashooter.h"

namespace qm {

// The trampolinist's death: the body falls from where it was hit back onto the trampoline. Made
// like the parachute death; its fall comes with the behaviour's own work.
class Behavior_Death_Trampulim : public Behavior_Death_Parashooter {
public:
    std::optional<std::string> name() const override { return "Behavior_Death_Trampulim"; }
};

}  // namespace qm
