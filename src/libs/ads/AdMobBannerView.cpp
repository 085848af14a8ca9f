/*
 * Passes the house banner's load, failure and click reports to the listener under the ad view's
 * callback names.
 */
#include "libs/ads/AdMobBannerView.h"

#include "core/Log.h"
#include "libs/ads/AdsControllerGADBannerDelegate.h"

namespace qm {

AdMobBannerView::AdMobBannerView() : AdMobBannerView(Rect{{0, 0}, kAdSizeBanner}) {}

AdMobBannerView::AdMobBannerView(const Rect& frame) : HouseBannerView("admob", frame) {}

void AdMobBannerView::loadRequest(const Request& request) {
    requests_.push_back(request);
    Log::once("ads-house-banner", LogLevel::Info, "ads: banners show the house advertisement");
    // Only the unit id is passed on, so set it before calling loadRequest.
    requestAd(adUnitID_);
}

void AdMobBannerView::networkLoaded() {
    // delegate() locks the weak pointer, so the listener lives through the call and a vanished one
    // is skipped.
    if (auto listener = delegate()) listener->adViewDidReceiveAd(*this);
}

void AdMobBannerView::networkFailed(const std::string& reason) {
    if (auto listener = delegate()) listener->adViewDidFailToReceiveAdWithError(*this, reason);
}

void AdMobBannerView::networkClicked() {
    // The house banner's page opens outside the game, as the network's do.
    if (auto listener = delegate()) listener->adViewWillLeaveApplication(*this);
}

}  // namespace qm
