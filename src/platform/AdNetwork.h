#pragma once
#include <memory>
#include <string>

namespace qm {

class BannerAdNetwork;
class InterstitialAdNetwork;
class RewardedVideoAdNetwork;

// The ad networks the device can reach, each by its provider name ("chartboost",
// "applovin", ...). Interstitials and rewarded videos: the same object for the
// same name for the whole run; banners: a new banner each call (one per banner
// view). A role the network has not got answers null.
class AdNetwork {
public:
    virtual ~AdNetwork() = default;
    virtual std::shared_ptr<InterstitialAdNetwork> interstitials(const std::string& provider) = 0;
    virtual std::shared_ptr<RewardedVideoAdNetwork> rewardedVideos(const std::string& provider) = 0;
    virtual std::shared_ptr<BannerAdNetwork> banners(const std::string& provider) = 0;
};

}  // namespace qm
