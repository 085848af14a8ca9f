#pragma once
#include <map>
#include <memory>
#include <string>

#include "platform/AdNetwork.h"
#include "platform/desktop/HouseInterstitials.h"

namespace qm {

// The desktop's ad networks: every provider name is served by the game's own
// house ads. Each provider fills with the chance "ads.house.fill.NAME", else
// "ads.house.fill.all" (0 to 1; "ads.house.fill" may also be one number for
// all), "ads.house.loadDelay" seconds after a load is asked for; a click opens
// the game's store page. Rewarded videos and banners are not served yet.
class HouseAdNetwork : public AdNetwork {
public:
    HouseAdNetwork() = default;

    // Hands the presenter to every provider's interstitials, now and later.
    void setPresenter(HouseInterstitials::Presenter presenter);

    std::shared_ptr<InterstitialAdNetwork> interstitials(const std::string& provider) override;
    std::shared_ptr<RewardedVideoAdNetwork> rewardedVideos(const std::string&) override { return nullptr; }
    std::shared_ptr<BannerAdNetwork> banners(const std::string&) override { return nullptr; }

    // The settings as they apply to one provider; out-of-range fills are clamped.
    static double fillFor(const std::string& provider);
    static double loadDelay();
    static std::string clickUrl();

private:
    HouseInterstitials::Presenter presenter_;
    std::map<std::string, std::shared_ptr<HouseInterstitials>> interstitials_;
};

}  // namespace qm
