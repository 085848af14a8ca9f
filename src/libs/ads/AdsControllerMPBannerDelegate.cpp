/*
 * Passes a banner view's load results to its current slot, if it has one, and announces a click by
 * notification.
 */
#include "libs/ads/AdsControllerMPBannerDelegate.h"

#include "core/NotificationCenter.h"
#include "libs/ads/BannerController.h"
#include "libs/ads/MoPubBannerView.h"

namespace qm {

void AdsControllerMPBannerDelegate::adViewDidLoadAd(MoPubBannerView& view) {
    // Set before the slot is told, so the slot already sees the new state.
    view.setIsBannerLoaded(true);
    if (auto slot = view.activeBannerController()) slot->bannerDidLoad(view);
}

void AdsControllerMPBannerDelegate::adViewDidFailToLoadAd(MoPubBannerView& view) {
    view.setIsBannerLoaded(false);
    if (auto slot = view.activeBannerController()) slot->bannerLoadFail(view);
}

void AdsControllerMPBannerDelegate::willPresentModalViewForAd(MoPubBannerView&) {
    NotificationCenter::defaultCenter().post(kClicked, this);
}

}  // namespace qm
