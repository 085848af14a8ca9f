#pragma once
#include <memory>
#include <string>

#include "libs/ads/AdsControllerRewardedVideoAppLovin.h"

namespace qm {

// The "vungle" network's videos, which the launch configuration names alone:
// they behave as the "applovin" ones, under their own provider, and the
// adapter connects and starts loading as soon as it is built.
class AdsControllerRewardedVideoVungle : public AdsControllerRewardedVideoAppLovin {
public:
    static std::shared_ptr<AdsControllerRewardedVideoVungle> initWithAppId(const std::string& appId);

    const std::string& appId() const { return appId_; }
    void startSession() override;

    explicit AdsControllerRewardedVideoVungle(std::string appId)
        : AdsControllerRewardedVideoAppLovin("vungle"), appId_(std::move(appId)) {}

private:
    std::string appId_;
};

}  // namespace qm
