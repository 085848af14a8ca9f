#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/AdNetwork.h"
#include "platform/headless/ScriptedBanners.h"
#include "platform/headless/ScriptedInterstitials.h"
#include "platform/headless/ScriptedRewardedVideos.h"

namespace qm {

// The ad networks for tests: one scripted interstitial and one rewarded-video
// network per provider name, made on first use, and a new scripted banner for
// every banner asked for (kept per provider, in order).
class ScriptedAdNetwork : public AdNetwork {
public:
    std::shared_ptr<InterstitialAdNetwork> interstitials(const std::string& provider) override {
        return scripted(provider);
    }
    std::shared_ptr<RewardedVideoAdNetwork> rewardedVideos(const std::string& provider) override {
        return scriptedVideos(provider);
    }
    std::shared_ptr<BannerAdNetwork> banners(const std::string& provider) override {
        auto banner = std::make_shared<ScriptedBanners>();
        banners_[provider].push_back(banner);
        return banner;
    }

    // The network of a provider, for the test to drive.
    std::shared_ptr<ScriptedInterstitials> scripted(const std::string& provider) {
        auto& network = networks_[provider];
        if (!network) network = std::make_shared<ScriptedInterstitials>();
        return network;
    }
    std::shared_ptr<ScriptedRewardedVideos> scriptedVideos(const std::string& provider) {
        auto& network = videos_[provider];
        if (!network) network = std::make_shared<ScriptedRewardedVideos>();
        return network;
    }
    // The banners made for a provider so far, oldest first.
    const std::vector<std::shared_ptr<ScriptedBanners>>& scriptedBanners(const std::string& provider) {
        return banners_[provider];
    }

private:
    std::map<std::string, std::shared_ptr<ScriptedInterstitials>> networks_;
    std::map<std::string, std::shared_ptr<ScriptedRewardedVideos>> videos_;
    std::map<std::string, std::vector<std::shared_ptr<ScriptedBanners>>> banners_;
};

}  // namespace qm
