/*
 * Forwards load results to the slot that uses the view, without setting the view's loaded flag,
 * and decides whether a banner action may run.
 */
#include "libs/ads/AdsControllerIAdsBannerDelegate.h"

#include "core/NotificationCenter.h"
#include "libs/ads/BannerController.h"
#include "libs/ads/IAdBannerView.h"

namespace qm {

void AdsControllerIAdsBannerDelegate::bannerViewDidLoadAd(IAdBannerView& view) {
    if (auto slot = view.activeBannerController()) slot->bannerDidLoad(view);
}

void AdsControllerIAdsBannerDelegate::bannerViewDidFailToReceiveAdWithError(IAdBannerView& view, const std::string&) {
    if (auto slot = view.activeBannerController()) slot->bannerLoadFail(view);
}

bool AdsControllerIAdsBannerDelegate::bannerViewActionShouldBeginWillLeaveApplication(IAdBannerView&, bool willLeave) {
    const bool allowed = allowActionToRun();
    // With willLeave true the action is still allowed, but no click is posted.
    if (!willLeave && allowed) NotificationCenter::defaultCenter().post(kClicked, this);
    return allowed;
}

}  // namespace qm
