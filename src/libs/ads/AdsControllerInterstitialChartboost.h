#pragma once
#include <memory>
#include <set>
#include <string>

#include "libs/ads/AdsControllerInterstitialAdapter.h"

namespace qm {

// The "chartboost" network's interstitials: it connects only with both its
// application id and signature, caches per location and shows over the key window.
class AdsControllerInterstitialChartboost : public AdsControllerInterstitialAdapter {
public:
    static std::shared_ptr<AdsControllerInterstitialChartboost>
    initWithChartboostIdAndChartboostSignatureAndMulticastInterstitialDelegate(
        std::string chartboostId, std::string chartboostSignature, std::shared_ptr<InterstitialDelegateList> listeners);

    void startSession() override;
    void didBecomeActive() override { startSession(); }
    void cacheAdAtLocation(const std::string& location) override;
    bool isAdAvailableAtLocation(const std::string& location) override;
    bool showAdAtLocation(const std::string& location) override;
    // The network may always load.
    bool shouldRequestInterstitial(const std::string&) const { return true; }

    const std::string& chartboostId() const { return chartboostId_; }
    const std::string& chartboostSignature() const { return chartboostSignature_; }
    bool isStarted() const { return started_; }

    AdsControllerInterstitialChartboost(std::string chartboostId, std::string chartboostSignature,
                                        std::shared_ptr<InterstitialDelegateList> listeners);

protected:
    void networkLoaded(const std::string& location) override { requested_.erase(location); }
    void networkFailed(const std::string& location) override;
    void networkClicked(const std::string& location) override;
    void networkClosed(const std::string& location) override;

private:
    std::string chartboostId_;
    std::string chartboostSignature_;
    bool started_ = false;
    std::set<std::string> requested_;  // locations asked to load, until they loaded or failed
    std::set<std::string> onScreen_;   // locations whose ad is up, until it closes
};

}  // namespace qm
