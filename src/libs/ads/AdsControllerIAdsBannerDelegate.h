#pragma once
#include <string>

namespace qm {

class IAdBannerView;

// The one listener of every "iads" banner view (the mediation controller owns
// it): loads and failures go to the view's slot; an action that stays in the
// game and is allowed becomes "iAdBannerClicked".
class AdsControllerIAdsBannerDelegate {
public:
    static constexpr const char* kClicked = "iAdBannerClicked";

    static bool allowActionToRun() { return true; }

    void bannerViewWillLoadAd(IAdBannerView&) {}
    void bannerViewDidLoadAd(IAdBannerView& view);
    void bannerViewDidFailToReceiveAdWithError(IAdBannerView& view, const std::string& error);
    bool bannerViewActionShouldBeginWillLeaveApplication(IAdBannerView& view, bool willLeave);
    void bannerViewActionDidFinish(IAdBannerView&) {}
};

}  // namespace qm
