#pragma once
#include <string>
#include <vector>

#include "core/SharedInstance.h"

namespace qm {

class ViewController;

// The advertising facade. For now only the minimum time between two
// interstitials, which the start-up, the A/B update and the configuration
// document set, and the interstitial requests by location. The ad networks
// behind it come later: until then a request is only logged and kept.
class AdsController {
public:
    static AdsController& instance();
    static void resetInstance();  // tests

    void setMinInterstitialIntervalInSec(double seconds) { minInterstitialIntervalInSec_ = seconds; }
    double minInterstitialIntervalInSec() const { return minInterstitialIntervalInSec_; }

    // Shows an interstitial for the location over the controller (when the ad
    // layer's own rules allow one), or pre-loads one for the location.
    void showInterstitialAtLocationAtViewController(const std::string& location, ViewController* controller);
    void cacheInterstitial(const std::string& location);

    // The requests received so far, as "show:LOCATION" or "cache:LOCATION".
    const std::vector<std::string>& interstitialRequests() const { return interstitialRequests_; }

private:
    template <class, bool> friend class SharedInstance;
    AdsController() = default;
    std::vector<std::string> interstitialRequests_;
    double minInterstitialIntervalInSec_ = 0;
};

}  // namespace qm
