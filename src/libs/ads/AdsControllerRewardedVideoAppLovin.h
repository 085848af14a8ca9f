#pragma once
#include <memory>
#include <string>

#include "libs/ads/AdsControllerRewardedVideoProtocol.h"

namespace qm {

class RewardedVideoAdNetwork;

// The "applovin" network's incentivised videos: one shared video, loaded
// ahead, shown over the key window; its video events under the provider's
// code. A video watched to its end posts the layer's watched notification.
class AdsControllerRewardedVideoAppLovin : public AdsControllerRewardedVideoProtocol,
                                           public std::enable_shared_from_this<AdsControllerRewardedVideoAppLovin> {
public:
    AdsControllerRewardedVideoAppLovin() : AdsControllerRewardedVideoAppLovin("applovin") {}

    void startSession() override;
    void loadVideo() override;
    bool showVideoOnTopOfController(ViewController* viewController) override;
    bool isVideoAvailable() override { return hasLoadedVideo_; }

    const std::string& provider() const { return provider_; }
    bool hasLoadedVideo() const { return hasLoadedVideo_; }
    bool clickedAppStore() const { return clickedAppStore_; }
    // The platform's network for the provider; null without one (nothing ever loads).
    const std::shared_ptr<RewardedVideoAdNetwork>& network() const { return network_; }

protected:
    explicit AdsControllerRewardedVideoAppLovin(std::string provider);

    // The network's callbacks.
    void videoLoaded();
    void videoLoadFailed();
    void playbackEnded(double percentPlayed, bool fullyWatched);
    void videoClicked();
    void videoHidden();

private:
    void listen();

    std::string provider_;
    std::shared_ptr<RewardedVideoAdNetwork> network_;
    bool hasLoadedVideo_ = false;
    bool clickedAppStore_ = false;
    bool listening_ = false;
};

}  // namespace qm
