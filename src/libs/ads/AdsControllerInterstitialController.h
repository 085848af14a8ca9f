#pragma once

namespace qm {

// The arbiter an adapter asks just before its network puts a loaded
// interstitial on screen.
class AdsControllerInterstitialController {
public:
    virtual ~AdsControllerInterstitialController() = default;
    virtual bool shouldDisplayInterstitial() = 0;
};

}  // namespace qm
