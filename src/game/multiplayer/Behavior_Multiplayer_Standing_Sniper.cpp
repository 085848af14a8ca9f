#include "game/multiplayer/Behavior_Multiplayer_Standing_Sniper.h"

namespace qm {

std::shared_ptr<Behavior_Multiplayer_Standing_Sniper> Behavior_Multiplayer_Standing_Sniper::atDirSize(int32_t dir,
                                                                                                      float size) {
    auto made = std::make_shared<Behavior_Multiplayer_Standing_Sniper>();
    made->initWithDirSize(dir, size);
    return made;
}

}  // namespace qm
