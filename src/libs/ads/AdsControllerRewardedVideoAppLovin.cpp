/*
 * Runs one network's rewarded video through a load, show and reload cycle, with its state held in
 * hasLoadedVideo_ and clickedAppStore_. The network is looked up once by provider name, and its
 * callbacks return through the listener that the first loadVideo installs. A show request with
 * nothing loaded starts a load and normally returns false, so the video serves a later request.
 * Hiding a video requests the next one.
 */
#include "libs/ads/AdsControllerRewardedVideoAppLovin.h"

#include <any>

#include "core/NotificationCenter.h"
#include "libs/ads/AdsControllerEvents.h"
#include "libs/ads/AdsControllerRewardedVideo.h"
#include "platform/AdNetwork.h"
#include "platform/Platform.h"
#include "platform/RewardedVideoAdNetwork.h"

namespace qm {

AdsControllerRewardedVideoAppLovin::AdsControllerRewardedVideoAppLovin(std::string provider)
    : provider_(std::move(provider)) {
    // Without an ads platform network_ stays null: sessions, loads and shows then do nothing,
    // though load and show requests are still tracked.
    if (const auto& ads = Platform::shared().ads) network_ = ads->rewardedVideos(provider_);
}

void AdsControllerRewardedVideoAppLovin::startSession() {
    if (network_) network_->start({}, {});
}

void AdsControllerRewardedVideoAppLovin::listen() {
    // The flag is set only once a network exists, so repeated loads install a single listener.
    if (listening_ || !network_) return;
    listening_ = true;
    // The callbacks hold the adapter weakly because it owns a share of the network; a strong
    // capture could keep both alive for good.
    std::weak_ptr<AdsControllerRewardedVideoAppLovin> weak = weak_from_this();
    auto forward = [weak](void (AdsControllerRewardedVideoAppLovin::*call)()) {
        return [weak, call] {
            if (auto self = weak.lock()) ((*self).*call)();
        };
    };
    RewardedVideoAdNetwork::Listener listener;
    listener.loaded = forward(&AdsControllerRewardedVideoAppLovin::videoLoaded);
    listener.failed = [weak](const std::string&) {
        if (auto self = weak.lock()) self->videoLoadFailed();
    };
    listener.ended = [weak](double percent, bool fullyWatched) {
        if (auto self = weak.lock()) self->playbackEnded(percent, fullyWatched);
    };
    listener.clicked = forward(&AdsControllerRewardedVideoAppLovin::videoClicked);
    listener.hidden = forward(&AdsControllerRewardedVideoAppLovin::videoHidden);
    network_->setListener(std::move(listener));
}

void AdsControllerRewardedVideoAppLovin::loadVideo() {
    AdsControllerEvents::trackVideoAdEventAndProvider(0, provider_);
    if (!network_) return;
    listen();
    network_->load();
}

bool AdsControllerRewardedVideoAppLovin::showVideoOnTopOfController(ViewController*) {
    // Cleared for each show request, so that videoHidden reports 6 only if this video was clicked,
    // and 7 otherwise.
    clickedAppStore_ = false;
    if (hasLoadedVideo_) {
        AdsControllerEvents::trackVideoAdEventAndProvider(1, provider_);
        // Over the key window: the screen given is not used.
        if (network_) network_->show(std::any());
    } else {
        AdsControllerEvents::trackVideoAdEventAndProvider(3, provider_);
        loadVideo();
    }
    return hasLoadedVideo_;
}

void AdsControllerRewardedVideoAppLovin::videoLoaded() {
    hasLoadedVideo_ = true;
    AdsControllerEvents::trackVideoAdEventAndProvider(4, provider_);
}

void AdsControllerRewardedVideoAppLovin::videoLoadFailed() {
    hasLoadedVideo_ = false;
    AdsControllerEvents::trackVideoAdEventAndProvider(5, provider_);
}

void AdsControllerRewardedVideoAppLovin::playbackEnded(double, bool fullyWatched) {
    // A video stopped early posts no notification and tracks no event here, whatever percentage
    // was played.
    if (!fullyWatched) return;
    AdsControllerEvents::trackVideoAdEventAndProvider(2, provider_);
    NotificationCenter::defaultCenter().post(AdsControllerRewardedVideo::kFullVideoWatched);
}

void AdsControllerRewardedVideoAppLovin::videoClicked() { clickedAppStore_ = true; }

void AdsControllerRewardedVideoAppLovin::videoHidden() {
    AdsControllerEvents::trackVideoAdEventAndProvider(clickedAppStore_ ? 6 : 7, provider_);
    loadVideo();
}

}  // namespace qm
