/*
 * Builds an adapter that connects with its own app id before requesting the first video; loading,
 * showing and callbacks are the inherited "applovin" ones.
 */
#include "libs/ads/AdsControllerRewardedVideoVungle.h"

#include "platform/RewardedVideoAdNetwork.h"

namespace qm {

std::shared_ptr<AdsControllerRewardedVideoVungle> AdsControllerRewardedVideoVungle::initWithAppId(const std::string& appId) {
    auto adapter = std::make_shared<AdsControllerRewardedVideoVungle>(appId);
    adapter->startSession();
    adapter->loadVideo();
    return adapter;
}

void AdsControllerRewardedVideoVungle::startSession() {
    if (network()) network()->start(appId_, {});
}

}  // namespace qm
