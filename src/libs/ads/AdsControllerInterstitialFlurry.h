/*
 * Declares an adapter that keeps its state per location and shows only through
 * showAdAtLocationAtViewController(). Callers learn this from
 * hasShowAdAtLocationAtViewController(), as the plain show call is a fixed refusal.
 */
#pragma once
#include <memory>
#include <set>
#include <string>

#include "libs/ads/AdsControllerInterstitialAdapter.h"

namespace qm {

// The "flurry" network's interstitials: the location names the network's ad
// space, and an ad shows only over a screen it is given.
class AdsControllerInterstitialFlurry : public AdsControllerInterstitialAdapter {
public:
    static std::shared_ptr<AdsControllerInterstitialFlurry> initWithRootControllerTestModeAndMulticastInterstitialDelegate(
        ViewController* rootViewController, bool testMode, std::shared_ptr<InterstitialDelegateList> listeners);
    AdsControllerInterstitialFlurry(ViewController* rootViewController, bool testMode,
                                    std::shared_ptr<InterstitialDelegateList> listeners);

    void startSession() override;
    // Starts the session again on each activation, which also registers the listener anew.
    void didBecomeActive() override { startSession(); }
    void cacheAdAtLocation(const std::string& location) override;
    bool isAdAvailableAtLocation(const std::string& location) override;
    // Has no screen to show over, so it refuses without tracking an event or requesting an ad.
    bool showAdAtLocation(const std::string&) override { return false; }
    bool hasShowAdAtLocationAtViewController() const override { return true; }
    bool showAdAtLocationAtViewController(const std::string& location, ViewController* viewController) override;

    ViewController* rootViewController() const { return rootViewController_; }
    bool testMode() const { return testMode_; }

protected:
    void networkLoaded(const std::string& space) override { requested_.erase(space); }
    void networkFailed(const std::string& space) override;
    void networkClicked(const std::string& space) override;
    void networkClosed(const std::string& space) override;

private:
    // A plain pointer that this class never deletes. Showing uses the controller passed to the
    // call, not this one.
    ViewController* rootViewController_;
    bool testMode_;
    // Locations with a load under way, until it succeeds or fails.
    std::set<std::string> requested_;
    // Locations whose ad is up; entered just before the show, removed on close or a failed show.
    std::set<std::string> onScreen_;
};

}  // namespace qm
