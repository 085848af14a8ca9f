#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "libs/ads/AdsControllerInterstitialDelegate.h"

namespace qm {

class AdsControllerInterstitialProtocol;
class ViewController;

// The interstitial adapter classes the game has, by class name, each with the
// factory that builds it: the mediation looks a provider's adapter up here and
// treats a name that is not registered as a class that is absent.
class AdsControllerAdapterRegistry {
public:
    // Everything a constructor may take; each adapter reads its own inputs.
    struct Inputs {
        std::string id;
        std::string signature;
        std::string unitId;
        std::string promoConfigUrl;
        int promoRelevanceFactor = 0;
        std::vector<std::string> promoInterstitialLocations;
        ViewController* rootViewController = nullptr;
        bool testMode = false;
        std::shared_ptr<InterstitialDelegateList> listeners;
    };
    using Factory = std::function<std::shared_ptr<AdsControllerInterstitialProtocol>(const Inputs& inputs)>;

    // Made with the game's four adapters.
    static AdsControllerAdapterRegistry& shared();
    static void reset();  // tests: back to the four

    void registerClass(const std::string& className, Factory factory) { factories_[className] = std::move(factory); }
    void removeClass(const std::string& className) { factories_.erase(className); }
    // Null when the class is absent.
    const Factory* find(const std::string& className) const;

private:
    template <class, bool> friend class SharedInstance;
    AdsControllerAdapterRegistry();
    std::map<std::string, Factory> factories_;
};

}  // namespace qm
