#pragma once
#include <map>
#include <memory>
#include <string>

#include "platform/AdNetwork.h"
#include "platform/headless/ScriptedInterstitials.h"

namespace qm {

// The ad networks for tests: one scripted interstitial network per provider
// name, made on first use; no rewarded videos or banners.
class ScriptedAdNetwork : public AdNetwork {
public:
    std::shared_ptr<InterstitialAdNetwork> interstitials(const std::string& provider) override {
        return scripted(provider);
    }
    std::shared_ptr<RewardedVideoAdNetwork> rewardedVideos(const std::string&) override { return nullptr; }
    std::shared_ptr<BannerAdNetwork> banners(const std::string&) override { return nullptr; }

    // The network of a provider, for the test to drive.
    std::shared_ptr<ScriptedInterstitials> scripted(const std::string& provider) {
        auto& network = networks_[provider];
        if (!network) network = std::make_shared<ScriptedInterstitials>();
        return network;
    }

private:
    std::map<std::string, std::shared_ptr<ScriptedInterstitials>> networks_;
};

}  // namespace qm
