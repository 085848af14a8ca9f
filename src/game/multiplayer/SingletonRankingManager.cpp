#include "game/multiplayer/SingletonRankingManager.h"

#include "core/Log.h"
#include "core/SharedInstance.h"

namespace qm {

SingletonRankingManager& SingletonRankingManager::getInstance() { return SharedInstance<SingletonRankingManager>::get(); }

void SingletonRankingManager::reset() { SharedInstance<SingletonRankingManager>::reset(); }

void SingletonRankingManager::sendPlayerFacebookIDWithCompletionHandler(const std::string& facebookId,
                                                                        std::function<void(bool)> completion) {
    if (facebookId != playerFacebookID_) {
        playerFacebookID_ = facebookId;
        QM_LOG_INFO("ranking: the player's social id is kept until the ranking server knows the player");
    }
    if (completion) completion(true);
}

void SingletonRankingManager::requestPlayerWithGameCenterIDCachedWithCompletionHandler(const std::string&, bool,
                                                                                      RecordHandler completion) {
    if (completion) completion(std::nullopt, std::string("no ranking record is known yet"));
}

void SingletonRankingManager::requestFriendWithGameCenterIDCachedWithCompletionHandler(
    const std::optional<std::string>&, bool, RecordHandler completion) {
    if (completion) completion(std::nullopt, std::string("no ranking record is known yet"));
}

}  // namespace qm
