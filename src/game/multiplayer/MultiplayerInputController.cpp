#include "game/multiplayer/MultiplayerInputController.h"

#include "game/engine/LevelManager.h"
#include "game/multiplayer/HumanMultiplayerSniper.h"
#include "game/multiplayer/Level_Multiplayer.h"

namespace qm {

void MultiplayerInputControllerFriend::queueInputShotFromPlayerShooting(const std::string& firer,
                                                                        const std::optional<std::string>& victim) {
    inputs_.push_back({firer, victim});
}

void MultiplayerInputControllerFriend::updateForSniper(double, HumanMultiplayerSniper& sniper) {
    if (inputs_.empty()) return;
    const Input input = inputs_.front();
    inputs_.pop_front();
    sniper.shoot();
    if (auto duel = std::dynamic_pointer_cast<Level_Multiplayer>(LevelManager::sharedLevelManager().curLevel()))
        duel->handleFriendShooting(input.firer, input.victim);
}

void MultiplayerInputControllerAI::updateForSniper(double dt, HumanMultiplayerSniper&) { triggerTime_ += dt; }

}  // namespace qm
