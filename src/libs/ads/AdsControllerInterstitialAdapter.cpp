/*
 * Gives the interstitial adapters their shared plumbing: it looks up the provider's network on the
 * platform, turns that network's callbacks into virtual calls on the adapter, and sends clicks,
 * dismissals and tracked events outward. A subclass starts its network and then calls
 * listenToNetwork(); from there control returns through the network... methods. The callbacks hold
 * the adapter weakly, so it has to be owned by a shared_ptr before it listens.
 */
#include "libs/ads/AdsControllerInterstitialAdapter.h"

#include <algorithm>
#include <cstdlib>
#include <sstream>
#include <vector>

#include "libs/ads/AdsControllerEvents.h"
#include "libs/ads/AdsControllerInterstitialController.h"
#include "platform/AdNetwork.h"
#include "platform/Device.h"
#include "platform/InterstitialAdNetwork.h"
#include "platform/Platform.h"

namespace qm {
namespace {

// Yields one number per dotted part. strtol stops at the first non-digit and a part without a
// leading number counts as 0, so "7.1b2.x" gives 7, 1, 0.
std::vector<long> versionParts(const std::string& version) {
    std::vector<long> parts;
    std::stringstream stream(version);
    std::string part;
    while (std::getline(stream, part, '.')) {
        char* end = nullptr;
        const long value = std::strtol(part.c_str(), &end, 10);
        parts.push_back(end == part.c_str() ? 0 : value);
    }
    return parts;
}

}  // namespace

AdsControllerInterstitialAdapter::AdsControllerInterstitialAdapter(std::string provider,
                                                                   std::shared_ptr<InterstitialDelegateList> listeners,
                                                                   bool takesController)
    : provider_(std::move(provider)), listeners_(std::move(listeners)), takesController_(takesController) {
    // Reads provider_ because the parameter has already been moved from. Without platform ads
    // network_ stays null, which is why users of network() test it first.
    if (const auto& ads = Platform::shared().ads) network_ = ads->interstitials(provider_);
}

int AdsControllerInterstitialAdapter::compareVersions(const std::string& a, const std::string& b) {
    const std::vector<long> left = versionParts(a), right = versionParts(b);
    // Missing parts count as 0: "7" equals "7.0", and "7.0.1" is above both. Comparing numbers
    // puts "10.0" above "9.3", which a text comparison would reverse.
    for (size_t i = 0; i < std::max(left.size(), right.size()); ++i) {
        const long l = i < left.size() ? left[i] : 0, r = i < right.size() ? right[i] : 0;
        if (l != r) return l < r ? -1 : 1;
    }
    return 0;
}

bool AdsControllerInterstitialAdapter::systemVersionIsAtLeast(const std::string& version) {
    const auto& device = Platform::shared().device;
    // With no device the answer is false, whatever the version asked for.
    return device && compareVersions(device->systemVersion(), version) >= 0;
}

bool AdsControllerInterstitialAdapter::isTablet() {
    const auto& device = Platform::shared().device;
    return device && device->idiom() == Idiom::Tablet;
}

void AdsControllerInterstitialAdapter::listenToNetwork() {
    if (!network_) return;
    // A strong reference here would let the stored listener keep the adapter alive.
    // weak_from_this() is still empty inside a constructor, so this must run after construction.
    std::weak_ptr<AdsControllerInterstitialAdapter> weak = weak_from_this();
    InterstitialAdNetwork::Listener listener;
    listener.loaded = [weak](const std::string& p) {
        if (auto self = weak.lock()) self->networkLoaded(p);
    };
    listener.failed = [weak](const std::string& p, const std::string&) {
        if (auto self = weak.lock()) self->networkFailed(p);
    };
    listener.shouldDisplay = [weak](const std::string& p) {
        auto self = weak.lock();
        // Once the adapter is gone nobody is left to object, so the ad may display.
        return !self || self->networkShouldDisplay(p);
    };
    listener.shown = [weak](const std::string& p) {
        if (auto self = weak.lock()) self->networkShown(p);
    };
    listener.clicked = [weak](const std::string& p) {
        if (auto self = weak.lock()) self->networkClicked(p);
    };
    listener.closed = [weak](const std::string& p) {
        if (auto self = weak.lock()) self->networkClosed(p);
    };
    network_->setListener(std::move(listener));
}

bool AdsControllerInterstitialAdapter::arbiterAllows() const { return !controller_ || controller_->shouldDisplayInterstitial(); }

void AdsControllerInterstitialAdapter::tellDismissed(const std::optional<std::string>& location) const {
    if (listeners_) listeners_->forEach([location](AdsControllerInterstitialDelegate& l) { l.userDismiss(location); });
}

void AdsControllerInterstitialAdapter::tellClicked(const std::optional<std::string>& location) const {
    if (listeners_) listeners_->forEach([location](AdsControllerInterstitialDelegate& l) { l.userClicked(location); });
}

void AdsControllerInterstitialAdapter::track(int kind, const std::optional<std::string>& location, bool global) const {
    AdsControllerEvents::trackInterstitialAdEventWithLocationAndProvider(kind, location,
                                                                         global ? std::string("global") : provider_);
}

}  // namespace qm
