#pragma once
#include <memory>
#include <string>

namespace qm {

class AdsControllerInterstitialController;
class ViewController;

// One ad network's interstitials behind the mediation: connect, cache for a
// location, ask, show. The optional operations are there when the adapter
// says it has them.
class AdsControllerInterstitialProtocol {
public:
    virtual ~AdsControllerInterstitialProtocol() = default;

    // Called once after construction and on every did-become-active.
    virtual void startSession() = 0;
    virtual void didBecomeActive() = 0;
    virtual void cacheAdAtLocation(const std::string& location) = 0;
    virtual bool isAdAvailableAtLocation(const std::string& location) = 0;
    // True when an ad is being shown.
    virtual bool showAdAtLocation(const std::string& location) = 0;

    virtual bool hasShowAdAtLocationAtViewController() const { return false; }
    virtual bool showAdAtLocationAtViewController(const std::string&, ViewController*) { return false; }
    virtual bool hasSetInterstitialController() const { return false; }
    virtual void setInterstitialController(std::shared_ptr<AdsControllerInterstitialController>) {}
};

}  // namespace qm
