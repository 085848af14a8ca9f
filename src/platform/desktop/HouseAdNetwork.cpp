/*
 * Hands out the house ads for a provider name, built from the settings as they stand when the
 * object is made. Interstitials and videos are kept by name, so a second request gets the same
 * object with its loaded ads, listener and old settings; banners are a new object on every call.
 * The two presenters are remembered here because they may arrive before or after the networks they
 * serve.
 */
#include "platform/desktop/HouseAdNetwork.h"

#include <algorithm>
#include <cmath>

#include "core/Log.h"
#include "core/Settings.h"
#include "platform/desktop/HouseBanners.h"

namespace qm {
namespace {

// Keeps a value within low and high and warns when it had to change it. NaN and infinities become
// high, since std::clamp cannot order NaN: a fill of 1.5 or NaN gives 1, and -0.2 gives 0.
double clampedSetting(const std::string& key, double value, double low, double high) {
    if (std::isfinite(value) && value >= low && value <= high) return value;
    const double clamped = std::isfinite(value) ? std::clamp(value, low, high) : high;
    QM_LOG_WARN("ads: the setting %s (%g) is outside %g to %g; %g is used", key.c_str(), value, low, high, clamped);
    return clamped;
}

}  // namespace

void HouseAdNetwork::setPresenter(HouseInterstitials::Presenter presenter) {
    presenter_ = std::move(presenter);
    for (auto& [provider, network] : interstitials_) network->setPresenter(presenter_);
}

std::shared_ptr<InterstitialAdNetwork> HouseAdNetwork::interstitials(const std::string& provider) {
    // operator[] puts a null pointer in the map for a new name, and the reference lets the
    // assignment below fill that same slot.
    auto& network = interstitials_[provider];
    if (!network) {
        network = std::make_shared<HouseInterstitials>(provider, fillFor(provider), loadDelay(), clickUrl());
        // The presenter may still be empty here; setPresenter reaches this object later through
        // the map.
        network->setPresenter(presenter_);
    }
    return network;
}

void HouseAdNetwork::setVideoPresenter(HouseRewardedVideos::Presenter presenter) {
    videoPresenter_ = std::move(presenter);
    for (auto& [provider, network] : videos_) network->setPresenter(videoPresenter_);
}

std::shared_ptr<RewardedVideoAdNetwork> HouseAdNetwork::rewardedVideos(const std::string& provider) {
    auto& network = videos_[provider];
    if (!network) {
        network = std::make_shared<HouseRewardedVideos>(provider, fillFor(provider), loadDelay(), videoSeconds(),
                                                        clickUrl());
        network->setPresenter(videoPresenter_);
    }
    return network;
}

std::shared_ptr<BannerAdNetwork> HouseAdNetwork::banners(const std::string& provider) {
    return std::make_shared<HouseBanners>(provider, fillFor(provider), loadDelay(), clickUrl());
}

double HouseAdNetwork::fillFor(const std::string& provider) {
    // "ads.house.fill" is one number for every provider, or an object of
    // provider names with "all" for the others.
    const Value& fill = Settings::shared().get("ads.house.fill");
    if (fill.isNumber()) return clampedSetting("ads.house.fill", fill.asDouble(), 0.0, 1.0);
    // The provider's own entry goes before "all", and an entry that is no number is passed over.
    // With {"a": 0.3, "all": 0.8}, "a" gets 0.3 and the others 0.8; with neither entry the result
    // is 1.
    for (const std::string& name : {provider, std::string("all")}) {
        const Value& entry = fill[name];
        if (entry.isNumber()) return clampedSetting("ads.house.fill." + name, entry.asDouble(), 0.0, 1.0);
    }
    return 1.0;
}

double HouseAdNetwork::loadDelay() {
    return clampedSetting("ads.house.loadDelay", Settings::shared().getDouble("ads.house.loadDelay", 2.0), 0.0, 3600.0);
}

double HouseAdNetwork::videoSeconds() {
    // The lower bound of 1 second keeps the length a usable divisor when HouseRewardedVideos works
    // out the share watched.
    return clampedSetting("ads.house.videoSeconds", Settings::shared().getDouble("ads.house.videoSeconds", 15.0), 1.0,
                          600.0);
}

std::string HouseAdNetwork::clickUrl() {
    const Settings& settings = Settings::shared();
    return settings.getString("store.webHost") + "/app/id" + settings.getString("store.freeAppId");
}

}  // namespace qm
