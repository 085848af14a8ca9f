/*
 * Runs the "iads" interstitials as a chain of numbered objects, one at a time. startSession()
 * opens an object and requests its ad, networkLoaded() marks it as loaded, and a show attempt uses
 * it up and starts the next. Caching and becoming active both lead back to startSession(), which
 * does nothing while an object exists.
 */
#include "libs/ads/AdsControllerInterstitialIAds.h"

#include <any>

#include "platform/InterstitialAdNetwork.h"

namespace qm {

std::shared_ptr<AdsControllerInterstitialIAds> AdsControllerInterstitialIAds::initWithMulticastInterstitialDelegate(
    std::shared_ptr<InterstitialDelegateList> listeners) {
    return std::make_shared<AdsControllerInterstitialIAds>(std::move(listeners));
}

AdsControllerInterstitialIAds::AdsControllerInterstitialIAds(std::shared_ptr<InterstitialDelegateList> listeners)
    : AdsControllerInterstitialAdapter("iads", std::move(listeners), true) {}

// A tablet on 6.1 qualifies, a phone on 6.1 does not, and a phone on 7.0 does.
bool AdsControllerInterstitialIAds::deviceSupportsInterstitials() { return isTablet() || systemVersionIsAtLeast("7.0"); }

void AdsControllerInterstitialIAds::startSession() {
    if (interstitial_ || !network() || !deviceSupportsInterstitials()) return;
    // Counting starts at 1, which leaves 0 free to mean no object.
    interstitial_ = ++nextObject_;
    network()->start({});
    listenToNetwork();
    network()->cache(kPlacement);
}

bool AdsControllerInterstitialIAds::isAdAvailableAtLocation(const std::string&) {
    // network() needs no test of its own: interstitialAd_ is set only from interstitial_, which
    // startSession() sets only when there is a network.
    return interstitialAd_ && network()->isReady(kPlacement);
}

bool AdsControllerInterstitialIAds::showAdAtLocationAtViewController(const std::string& location,
                                                                     ViewController* viewController) {
    if (!deviceSupportsInterstitials()) return false;
    if (!isAdAvailableAtLocation(location)) {
        track(2, location);
        cacheAdAtLocation(location);
        return false;
    }
    onScreen_ = true;
    const bool shown = network()->show(kPlacement, std::any(viewController));
    interstitialAd_ = 0;
    // Must be cleared before the cacheAdAtLocation() call below, or startSession() would return at
    // once and no further ad would load.
    interstitial_ = 0;
    if (shown) {
        track(1, location);
        track(1, location, true);
    } else {
        onScreen_ = false;
        track(2, location);
    }
    cacheAdAtLocation(location);
    return shown;
}

void AdsControllerInterstitialIAds::networkLoaded(const std::string&) {
    if (interstitial_) interstitialAd_ = interstitial_;
}

void AdsControllerInterstitialIAds::networkClicked(const std::string&) {
    if (onScreen_) tellClicked(std::nullopt);
}

}  // namespace qm
