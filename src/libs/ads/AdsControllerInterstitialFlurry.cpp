/*
 * Runs the "flurry" interstitials, one ad per location, each shown over a view controller passed
 * in by the caller. Loads are noted in requested_ and shows in onScreen_, and a failure, click or
 * close that matches no entry is dropped. After every show attempt the location's next ad is
 * requested.
 */
#include "libs/ads/AdsControllerInterstitialFlurry.h"

#include <any>

#include "platform/InterstitialAdNetwork.h"

namespace qm {

std::shared_ptr<AdsControllerInterstitialFlurry>
AdsControllerInterstitialFlurry::initWithRootControllerTestModeAndMulticastInterstitialDelegate(
    ViewController* rootViewController, bool testMode, std::shared_ptr<InterstitialDelegateList> listeners) {
    return std::make_shared<AdsControllerInterstitialFlurry>(rootViewController, testMode, std::move(listeners));
}

AdsControllerInterstitialFlurry::AdsControllerInterstitialFlurry(ViewController* rootViewController, bool testMode,
                                                                 std::shared_ptr<InterstitialDelegateList> listeners)
    : AdsControllerInterstitialAdapter("flurry", std::move(listeners), true),
      rootViewController_(rootViewController),
      testMode_(testMode) {}

void AdsControllerInterstitialFlurry::startSession() {
    if (!network()) return;
    // Only the test mode is handed over; the two leading fields, which the Chartboost adapter
    // fills with its id and signature, stay empty.
    network()->start({{}, {}, testMode_});
    listenToNetwork();
}

void AdsControllerInterstitialFlurry::cacheAdAtLocation(const std::string& location) {
    if (!network() || network()->isReady(location)) return;
    // Comes before cache() so that a failure reported during that call still finds its entry.
    requested_.insert(location);
    network()->cache(location);
}

bool AdsControllerInterstitialFlurry::isAdAvailableAtLocation(const std::string& location) {
    return network() && network()->isReady(location);
}

bool AdsControllerInterstitialFlurry::showAdAtLocationAtViewController(const std::string& location,
                                                                       ViewController* viewController) {
    if (isAdAvailableAtLocation(location)) {
        // Comes before show() so that a click or close during the call is not dropped.
        onScreen_.insert(location);
        // std::any keeps the exact type, so the pointer can only be taken out again as
        // ViewController*.
        if (network()->show(location, std::any(viewController))) {
            cacheAdAtLocation(location);
            track(1, location);
            track(1, location, true);
            return true;
        }
        onScreen_.erase(location);
    }
    cacheAdAtLocation(location);
    track(2, location);
    return false;
}

void AdsControllerInterstitialFlurry::networkFailed(const std::string& space) {
    // Only the first failure after a request is tracked. A load that succeeded has already removed
    // the entry.
    if (requested_.erase(space)) track(2, space);
}

void AdsControllerInterstitialFlurry::networkClicked(const std::string& space) {
    if (!onScreen_.count(space)) return;
    track(3, space);
    tellClicked(space);
}

void AdsControllerInterstitialFlurry::networkClosed(const std::string& space) {
    if (!onScreen_.erase(space)) return;
    tellDismissed(space);
    track(4, space);
}

}  // namespace qm
