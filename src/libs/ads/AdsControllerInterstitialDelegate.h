#pragma once
#include <optional>
#include <string>

#include "libs/ads/MulticastDelegate.h"

namespace qm {

// Hears that an interstitial was closed or clicked, with its location (which
// some networks do not tell).
class AdsControllerInterstitialDelegate {
public:
    virtual ~AdsControllerInterstitialDelegate() = default;
    virtual void userDismiss(const std::optional<std::string>& location) = 0;
    virtual void userClicked(const std::optional<std::string>& location) = 0;
};

using InterstitialDelegateList = MulticastDelegate<AdsControllerInterstitialDelegate>;

}  // namespace qm
