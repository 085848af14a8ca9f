/*
 * Runs the "chartboost" interstitials with a separate ad for each location. Nothing is loaded or
 * shown until startSession() has found both credentials and a network. Two sets then decide which
 * callbacks count: requested_ for loads under way and onScreen_ for ads being shown. Each show
 * attempt, successful or not, also asks for the location's next ad.
 */
#include "libs/ads/AdsControllerInterstitialChartboost.h"

#include "core/Log.h"
#include "platform/InterstitialAdNetwork.h"

namespace qm {

std::shared_ptr<AdsControllerInterstitialChartboost>
AdsControllerInterstitialChartboost::initWithChartboostIdAndChartboostSignatureAndMulticastInterstitialDelegate(
    std::string chartboostId, std::string chartboostSignature, std::shared_ptr<InterstitialDelegateList> listeners) {
    return std::make_shared<AdsControllerInterstitialChartboost>(std::move(chartboostId), std::move(chartboostSignature),
                                                                 std::move(listeners));
}

AdsControllerInterstitialChartboost::AdsControllerInterstitialChartboost(std::string chartboostId,
                                                                         std::string chartboostSignature,
                                                                         std::shared_ptr<InterstitialDelegateList> listeners)
    : AdsControllerInterstitialAdapter("chartboost", std::move(listeners), true),
      chartboostId_(std::move(chartboostId)),
      chartboostSignature_(std::move(chartboostSignature)) {}

void AdsControllerInterstitialChartboost::startSession() {
    // Leaves started_ false when anything is missing. The other methods test that flag before
    // using network(), so it also stands for the network being there.
    if (chartboostId_.empty() || chartboostSignature_.empty() || !network()) return;
    network()->start({chartboostId_, chartboostSignature_, false});
    listenToNetwork();
    started_ = true;
}

void AdsControllerInterstitialChartboost::cacheAdAtLocation(const std::string& location) {
    // A library never started loads nothing.
    if (!started_ || network()->isReady(location)) return;
    // Noted before the call, so that a failure reported from within cache() is recognised in
    // networkFailed().
    requested_.insert(location);
    network()->cache(location);
}

bool AdsControllerInterstitialChartboost::isAdAvailableAtLocation(const std::string& location) {
    return started_ && network()->isReady(location);
}

bool AdsControllerInterstitialChartboost::showAdAtLocation(const std::string& location) {
    bool shown = false;
    if (isAdAvailableAtLocation(location)) {
        // Entered before show() so that a click or close arriving during the call already finds
        // its location; taken out again if nothing was shown.
        onScreen_.insert(location);
        shown = network()->show(location, {});
        if (!shown) onScreen_.erase(location);
    }
    if (!shown) {
        cacheAdAtLocation(location);
        track(2, location);
        return false;
    }
    cacheAdAtLocation(location);
    track(1, location);
    // A successful show counts twice, once under "chartboost" and once under "global"; a failed
    // one counts only under the provider.
    track(1, location, true);
    return true;
}

void AdsControllerInterstitialChartboost::networkFailed(const std::string& location) {
    // erase() returns how many entries it removed, so this both tests and settles the request. A
    // second failure for the same request is only logged.
    if (!requested_.erase(location)) {
        QM_LOG_DEBUG("ads: chartboost reported a failed load at \"%s\", which was never asked for", location.c_str());
        return;
    }
    track(2, location);
}

void AdsControllerInterstitialChartboost::networkClicked(const std::string& location) {
    // The location stays in the set, so several clicks on one ad each count; networkClosed() is
    // what removes it, which makes a repeated close a mere log line.
    if (!onScreen_.count(location)) return;
    track(3, location);
    tellClicked(location);
}

void AdsControllerInterstitialChartboost::networkClosed(const std::string& location) {
    if (!onScreen_.erase(location)) {
        QM_LOG_DEBUG("ads: chartboost closed an ad at \"%s\" that is not on screen", location.c_str());
        return;
    }
    track(4, location);
    tellDismissed(location);
}

}  // namespace qm
