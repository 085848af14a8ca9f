/*
 * Records the load state on the view and passes the result to the slot using it, if that slot
 * still exists; leaving the application posts a click notification instead.
 */
#include "libs/ads/AdsControllerGADBannerDelegate.h"

#include "core/NotificationCenter.h"
#include "libs/ads/AdMobBannerView.h"
#include "libs/ads/BannerController.h"

namespace qm {

void AdsControllerGADBannerDelegate::adViewDidReceiveAd(AdMobBannerView& view) {
    // Set before the slot is called, so the slot already sees the view as loaded.
    view.setIsBannerLoaded(true);
    if (auto slot = view.activeBannerController()) slot->bannerDidLoad(view);
}

void AdsControllerGADBannerDelegate::adViewDidFailToReceiveAdWithError(AdMobBannerView& view, const std::string&) {
    view.setIsBannerLoaded(false);
    if (auto slot = view.activeBannerController()) slot->bannerLoadFail(view);
}

void AdsControllerGADBannerDelegate::adViewWillLeaveApplication(AdMobBannerView&) {
    NotificationCenter::defaultCenter().post(kClicked, this);
}

}  // namespace qm
