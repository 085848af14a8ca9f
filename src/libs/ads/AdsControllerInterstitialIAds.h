#pragma once
#include <memory>
#include <string>

#include "libs/ads/AdsControllerInterstitialAdapter.h"

namespace qm {

// The platform's own interstitial ("iads"): on tablets, and on phones from
// system 7.0 on, one interstitial object loads at a time and shows over the
// screen it is given; its clicks carry no location.
class AdsControllerInterstitialIAds : public AdsControllerInterstitialAdapter {
public:
    static constexpr const char* kPlacement = "interstitial";

    static std::shared_ptr<AdsControllerInterstitialIAds> initWithMulticastInterstitialDelegate(
        std::shared_ptr<InterstitialDelegateList> listeners);
    explicit AdsControllerInterstitialIAds(std::shared_ptr<InterstitialDelegateList> listeners);

    void startSession() override;
    void didBecomeActive() override { startSession(); }
    void cacheAdAtLocation(const std::string&) override { startSession(); }
    bool isAdAvailableAtLocation(const std::string&) override;
    bool showAdAtLocation(const std::string&) override { return false; }
    bool hasShowAdAtLocationAtViewController() const override { return true; }
    bool showAdAtLocationAtViewController(const std::string& location, ViewController* viewController) override;

    // Whether this device can show the platform's interstitials at all.
    static bool deviceSupportsInterstitials();
    bool hasInterstitial() const { return interstitial_ != 0; }
    bool hasLoadedInterstitial() const { return interstitialAd_ != 0; }

protected:
    void networkLoaded(const std::string&) override;
    void networkClicked(const std::string&) override;
    void networkClosed(const std::string&) override { onScreen_ = false; }

private:
    int nextObject_ = 0;
    int interstitial_ = 0;    // the object loading, 0 for none
    int interstitialAd_ = 0;  // the object that reported loaded, 0 for none
    bool onScreen_ = false;
};

}  // namespace qm
