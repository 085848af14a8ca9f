#pragma once
#include <memory>
#include <optional>
#include <string>

#include "libs/ads/AdsControllerInterstitialDelegate.h"
#include "libs/ads/AdsControllerInterstitialProtocol.h"

namespace qm {

class AdsControllerInterstitialController;
class InterstitialAdNetwork;

// What the four adapters share: the platform network of their provider, the
// controller's listener list, the arbiter, the network's callbacks routed to
// the adapter while it lives, and the events it sends under its own name.
class AdsControllerInterstitialAdapter : public AdsControllerInterstitialProtocol,
                                         public std::enable_shared_from_this<AdsControllerInterstitialAdapter> {
public:
    const std::string& provider() const { return provider_; }
    // The platform's network for the provider; null without one (nothing ever loads).
    const std::shared_ptr<InterstitialAdNetwork>& network() const { return network_; }
    const std::shared_ptr<AdsControllerInterstitialController>& controller() const { return controller_; }
    // Those that take an arbiter keep it here.
    bool hasSetInterstitialController() const override { return takesController_; }
    void setInterstitialController(std::shared_ptr<AdsControllerInterstitialController> controller) override {
        if (takesController_) controller_ = std::move(controller);
    }

    // The platform device's system version compared numerically, dotted part by part.
    static bool systemVersionIsAtLeast(const std::string& version);
    static int compareVersions(const std::string& a, const std::string& b);
    static bool isTablet();

protected:
    AdsControllerInterstitialAdapter(std::string provider, std::shared_ptr<InterstitialDelegateList> listeners,
                                     bool takesController);

    // Makes this adapter the network's listener.
    void listenToNetwork();
    virtual void networkLoaded(const std::string&) {}
    virtual void networkFailed(const std::string&) {}
    virtual bool networkShouldDisplay(const std::string&) { return arbiterAllows(); }
    virtual void networkShown(const std::string&) {}
    virtual void networkClicked(const std::string&) {}
    virtual void networkClosed(const std::string&) {}

    // The arbiter's answer; yes without one.
    bool arbiterAllows() const;
    void tellDismissed(const std::optional<std::string>& location) const;
    void tellClicked(const std::optional<std::string>& location) const;
    // One interstitial event for this provider (or for "global").
    void track(int kind, const std::optional<std::string>& location, bool global = false) const;

private:
    std::string provider_;
    std::shared_ptr<InterstitialAdNetwork> network_;
    std::shared_ptr<InterstitialDelegateList> listeners_;
    std::shared_ptr<AdsControllerInterstitialController> controller_;
    bool takesController_;
};

}  // namespace qm
