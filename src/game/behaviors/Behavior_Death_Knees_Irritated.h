#pragma once
#include "game/behaviors/Behavior_Death.h"

namespace qm {

// The death of an irritated talker: shot while talking it sinks to its knees with a sheet of its
// own; shot in any other pose it falls as the default death does.
class Behavior_Death_Knees_Irritated : public Behavior_Death {
public:
    bool drawDeathAnimation(Character& character) override;
};

}  // namespace qm
