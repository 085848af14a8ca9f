/*
 * Declares an adapter with one ad slot shared by all locations, whose small state machine goes
 * from requested to cached to on screen. The public calls start a load or a show, and the
 * protected network callbacks move the state on.
 */
#pragma once
#include <memory>
#include <optional>
#include <string>

#include "libs/ads/AdsControllerInterstitialAdapter.h"

namespace qm {

// The "applovin" network's interstitials: one loaded ad serves every location;
// its events carry the location it was shown at.
class AdsControllerInterstitialAppLovin : public AdsControllerInterstitialAdapter {
public:
    // The network's one placement.
    static constexpr const char* kPlacement = "interstitial";

    static std::shared_ptr<AdsControllerInterstitialAppLovin> initWithMulticastInterstitialDelegate(
        std::shared_ptr<InterstitialDelegateList> listeners);
    explicit AdsControllerInterstitialAppLovin(std::shared_ptr<InterstitialDelegateList> listeners);

    void startSession() override;
    // Nothing to restart here; the session begins with startSession() alone.
    void didBecomeActive() override {}
    void cacheAdAtLocation(const std::string& location) override;
    // The location is ignored, since the one cached ad fits them all.
    bool isAdAvailableAtLocation(const std::string&) override { return cachedAd_.has_value(); }
    bool showAdAtLocation(const std::string& location) override;

    bool isRequestingAd() const { return isRequestingAd_; }
    const std::optional<std::string>& locationShowedAd() const { return locationShowedAd_; }

protected:
    void networkLoaded(const std::string& placement) override;
    void networkFailed(const std::string& placement) override;
    void networkShown(const std::string& placement) override;
    void networkClicked(const std::string& placement) override;
    void networkClosed(const std::string& placement) override;

private:
    bool isRequestingAd_ = false;
    // Placement of the loaded ad, empty when there is none to show.
    std::optional<std::string> cachedAd_;
    // Outlives the close, until the next show attempt resets it.
    std::optional<std::string> locationShowedAd_;
    bool onScreen_ = false;
};

}  // namespace qm
