#pragma once
#include <string>

namespace qm {

class AdMobBannerView;

// The one listener of every "admob" banner view (the mediation controller owns
// it): loads and failures go to the view's slot, a click becomes "adMobBannerClicked".
class AdsControllerGADBannerDelegate {
public:
    static constexpr const char* kClicked = "adMobBannerClicked";

    void adViewDidReceiveAd(AdMobBannerView& view);
    void adViewDidFailToReceiveAdWithError(AdMobBannerView& view, const std::string& error);
    void adViewWillPresentScreen(AdMobBannerView&) {}
    void adViewWillDismissScreen(AdMobBannerView&) {}
    void adViewDidDismissScreen(AdMobBannerView&) {}
    void adViewWillLeaveApplication(AdMobBannerView& view);
};

}  // namespace qm
