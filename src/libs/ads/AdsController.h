#pragma once

namespace qm {

// The advertising facade. For now only the minimum time between two
// interstitials, which the start-up, the A/B update and the configuration
// document set; the ad networks behind it come later.
class AdsController {
public:
    static AdsController& instance();
    static void resetInstance();  // tests

    void setMinInterstitialIntervalInSec(double seconds) { minInterstitialIntervalInSec_ = seconds; }
    double minInterstitialIntervalInSec() const { return minInterstitialIntervalInSec_; }

private:
    AdsController() = default;
    double minInterstitialIntervalInSec_ = 0;
};

}  // namespace qm
