#pragma once
#include <memory>

#include "game/behaviors/Behavior.h"

namespace qm {

// The duel's sniper standing behind the shield. So far a plain pose; it comes with the two-player
// mode.
class Behavior_Multiplayer_Standing_Sniper : public Behavior {
public:
    static std::shared_ptr<Behavior_Multiplayer_Standing_Sniper> atDirSize(int32_t dir, float size);
};

}  // namespace qm
