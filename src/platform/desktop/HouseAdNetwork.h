#pragma once
#include <map>
#include <memory>
#include <string>

#include "platform/AdNetwork.h"
#include "platform/desktop/HouseInterstitials.h"
#include "platform/desktop/HouseRewardedVideos.h"

namespace qm {

// The desktop's ad networks: every provider name is served by the game's own
// house ads. Each provider fills with the chance "ads.house.fill.NAME", else
// "ads.house.fill.all" (0 to 1; "ads.house.fill" may also be one number for
// all), "ads.house.loadDelay" seconds after a load is asked for; a click opens
// the game's store page. Rewarded videos play as a countdown of
// "ads.house.videoSeconds" (default 15) on the screen the video presenter puts
// up; banners show the game's own advertisement in the banner views.
class HouseAdNetwork : public AdNetwork {
public:
    HouseAdNetwork() = default;

    // Hands the presenter to every provider's interstitials, now and later.
    void setPresenter(HouseInterstitials::Presenter presenter);
    // Hands the countdown screen to every provider's videos, now and later.
    void setVideoPresenter(HouseRewardedVideos::Presenter presenter);

    std::shared_ptr<InterstitialAdNetwork> interstitials(const std::string& provider) override;
    std::shared_ptr<RewardedVideoAdNetwork> rewardedVideos(const std::string& provider) override;
    std::shared_ptr<BannerAdNetwork> banners(const std::string& provider) override;

    // The settings as they apply to one provider; out-of-range fills are clamped.
    static double fillFor(const std::string& provider);
    static double loadDelay();
    static double videoSeconds();
    static std::string clickUrl();

private:
    HouseInterstitials::Presenter presenter_;
    std::map<std::string, std::shared_ptr<HouseInterstitials>> interstitials_;
    HouseRewardedVideos::Presenter videoPresenter_;
    std::map<std::string, std::shared_ptr<HouseRewardedVideos>> videos_;
};

}  // namespace qm
