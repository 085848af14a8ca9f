#pragma once

namespace qm {

class MoPubBannerView;
class ViewController;

// The listener of one slot's "mopub" banner view: loads and failures go to the
// slot, a modal page opened by a click becomes "moPubBannerClicked".
class AdsControllerMPBannerDelegate {
public:
    static constexpr const char* kClicked = "moPubBannerClicked";

    ViewController* rootViewController() const { return rootViewController_; }
    void setRootViewController(ViewController* controller) { rootViewController_ = controller; }

    ViewController* viewControllerForPresentingModalView() const { return rootViewController_; }
    void adViewDidLoadAd(MoPubBannerView& view);
    void adViewDidFailToLoadAd(MoPubBannerView& view);
    void willPresentModalViewForAd(MoPubBannerView& view);
    void didDismissModalViewForAd(MoPubBannerView&) {}
    void willLeaveApplicationFromAd(MoPubBannerView&) {}

private:
    ViewController* rootViewController_ = nullptr;  // not owned
};

}  // namespace qm
