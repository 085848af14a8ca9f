/*
 * Runs the "applovin" interstitials around a single cached ad that any location may use up.
 * cacheAdAtLocation() asks for a load, networkLoaded() or networkFailed() settles it, and
 * showAdAtLocation() spends the ad and asks for the next. The location of the show is remembered,
 * because the later shown, clicked and closed events are reported under it.
 */
#include "libs/ads/AdsControllerInterstitialAppLovin.h"

#include "platform/InterstitialAdNetwork.h"

namespace qm {

std::shared_ptr<AdsControllerInterstitialAppLovin> AdsControllerInterstitialAppLovin::initWithMulticastInterstitialDelegate(
    std::shared_ptr<InterstitialDelegateList> listeners) {
    return std::make_shared<AdsControllerInterstitialAppLovin>(std::move(listeners));
}

AdsControllerInterstitialAppLovin::AdsControllerInterstitialAppLovin(std::shared_ptr<InterstitialDelegateList> listeners)
    : AdsControllerInterstitialAdapter("applovin", std::move(listeners), false) {}

void AdsControllerInterstitialAppLovin::startSession() {
    if (!network()) return;
    network()->start({});
    listenToNetwork();
}

void AdsControllerInterstitialAppLovin::cacheAdAtLocation(const std::string&) {
    // One request at a time, and none while an ad is waiting. After this guard network() is known
    // to be there.
    if (isRequestingAd_ || cachedAd_ || !network()) return;
    if (network()->isReady(kPlacement)) {
        cachedAd_ = kPlacement;  // loaded before this adapter was made
        return;
    }
    // Set before the call, since networkLoaded() drops a load that arrives while the flag is off,
    // even one reported from within cache().
    isRequestingAd_ = true;
    network()->cache(kPlacement);
}

bool AdsControllerInterstitialAppLovin::showAdAtLocation(const std::string& location) {
    locationShowedAd_.reset();
    bool result = false;
    if (cachedAd_) {
        // Set before show(): networkShown() ignores an ad without a location, and it may be called
        // before show() returns.
        locationShowedAd_ = location;
        result = network()->show(*cachedAd_, {});
        // The ad is spent whether or not it showed; left in place, it would stop the
        // cacheAdAtLocation() call below at its guard.
        cachedAd_.reset();
        if (!result) locationShowedAd_.reset();
    }
    if (!result) track(2, location);
    cacheAdAtLocation(location);
    return result;
}

void AdsControllerInterstitialAppLovin::networkLoaded(const std::string& placement) {
    if (!isRequestingAd_) return;  // a load nobody asked for
    cachedAd_ = placement;
    isRequestingAd_ = false;
}

void AdsControllerInterstitialAppLovin::networkFailed(const std::string&) {
    if (!isRequestingAd_) return;
    cachedAd_.reset();
    isRequestingAd_ = false;
}

void AdsControllerInterstitialAppLovin::networkShown(const std::string&) {
    // A second report for the ad already up is dropped, so one show is tracked once.
    if (onScreen_ || !locationShowedAd_) return;
    onScreen_ = true;
    track(1, locationShowedAd_);
}

void AdsControllerInterstitialAppLovin::networkClicked(const std::string&) {
    if (!onScreen_) return;
    track(3, locationShowedAd_);
    tellClicked(locationShowedAd_);
}

void AdsControllerInterstitialAppLovin::networkClosed(const std::string&) {
    if (!onScreen_) return;
    onScreen_ = false;
    track(4, locationShowedAd_);
    tellDismissed(locationShowedAd_);
}

}  // namespace qm
