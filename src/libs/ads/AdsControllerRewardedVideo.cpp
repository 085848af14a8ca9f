/*
 * Keeps one rewarded video adapter per provider and picks among them in the order of a preference
 * list. initVideoProviders() builds adapters for the listed providers through a table of factories
 * keyed by class name, so the list must be set first. Show and availability requests walk the
 * list, while load and terminate calls go to every adapter held. A notification that a video was
 * fully watched is passed on to weakly held listeners, and remote configuration can replace the
 * list.
 */
#include "libs/ads/AdsControllerRewardedVideo.h"

#include <algorithm>

#include "core/Log.h"
#include "core/NotificationCenter.h"
#include "core/SharedInstance.h"
#include "libs/ads/AdsControllerEvents.h"
#include "libs/ads/AdsControllerRewardedVideoAppLovin.h"
#include "libs/ads/AdsControllerRewardedVideoVungle.h"
#include "platform/App.h"
#include "platform/Platform.h"

namespace qm {
namespace {

using Factories = std::map<std::string, AdsControllerRewardedVideo::AdapterFactory>;

// The built-in table; registerAdapterClass() adds to it or overrides an entry, and
// resetAdapterClasses() brings it back to this.
Factories gameAdapters() {
    return {{"AdsControllerRewardedVideoAppLovin",
             [](const AdsControllerRewardedVideo::AdapterInputs&) {
                 return std::make_shared<AdsControllerRewardedVideoAppLovin>();
             }},
            {"AdsControllerRewardedVideoVungle", [](const AdsControllerRewardedVideo::AdapterInputs& inputs) {
                 return AdsControllerRewardedVideoVungle::initWithAppId(inputs.appId);
             }}};
}

Factories& factories() {
    // Built on first use, so a registration made during static initialisation already finds the
    // table in place.
    static Factories registered = gameAdapters();
    return registered;
}

// The pointer leads into the table itself and is good only until its entry is removed or the table
// is reset; callers use it at once.
const AdsControllerRewardedVideo::AdapterFactory* findClass(const std::string& className) {
    auto it = factories().find(className);
    return it == factories().end() ? nullptr : &it->second;
}

class RemoteConfigReceiver : public PVBaseRemoteConfigProtocol {
public:
    void setValuesFromKey(const Value& value, const std::string& keyPath) override {
        // Looks the controller up on each call instead of keeping a pointer, so a receiver does
        // not depend on the controller that existed when it was made.
        AdsControllerRewardedVideo::instance().setValuesFromKey(value, keyPath);
    }
};

// Kept at exit: its destructor leaves the notification centre, which may be gone by then.
using SharedVideos = SharedInstance<AdsControllerRewardedVideo, true>;

}  // namespace

void AdsControllerRewardedVideo::registerAdapterClass(const std::string& className, AdapterFactory factory) {
    // An existing factory of the same name is replaced. Adapters already built stay as they are.
    factories()[className] = std::move(factory);
}

void AdsControllerRewardedVideo::removeAdapterClass(const std::string& className) { factories().erase(className); }

void AdsControllerRewardedVideo::resetAdapterClasses() { factories() = gameAdapters(); }

AdsControllerRewardedVideo& AdsControllerRewardedVideo::instance() {
    return SharedVideos::get([] { return std::unique_ptr<AdsControllerRewardedVideo>(new AdsControllerRewardedVideo()); });
}

void AdsControllerRewardedVideo::resetInstance() { SharedVideos::reset(); }

std::shared_ptr<PVBaseRemoteConfigProtocol> AdsControllerRewardedVideo::remoteConfigReceiver() {
    return std::make_shared<RemoteConfigReceiver>();
}

AdsControllerRewardedVideo::AdsControllerRewardedVideo() {
    // The callback captures this, so the destructor has to remove the observer before the object
    // goes.
    NotificationCenter::defaultCenter().addObserver(this, kFullVideoWatched, [this](const Notification&) { watchedVideo(); });
    if (auto app = Platform::shared().app) {
        app_ = app;
        appListener_ = app->addListener([this](AppEvent event, const std::string&) {
            if (event == AppEvent::WillTerminate) willTerminate();
        });
    }
}

AdsControllerRewardedVideo::~AdsControllerRewardedVideo() {
    NotificationCenter::defaultCenter().removeObserver(this);
    // The app is held weakly and may be gone first, in which case there is no listener left to
    // remove.
    if (auto app = app_.lock()) app->removeListener(appListener_);
}

// ---- listeners -------------------------------------------------------------------

void AdsControllerRewardedVideo::addRewardedVideoDelegate(const std::shared_ptr<AdsControllerRewardedVideoDelegate>& listener) {
    if (!listener) return;
    std::lock_guard lock(delegatesLock_);
    // Dead entries are swept out here and on removal, so the list does not fill up with listeners
    // that are gone.
    std::erase_if(rewardedVideosDelegateSet_, [](const auto& weak) { return weak.expired(); });
    // Adding the same listener twice keeps one entry; otherwise it would be told of each video
    // twice.
    for (const auto& weak : rewardedVideosDelegateSet_)
        if (weak.lock() == listener) return;
    rewardedVideosDelegateSet_.push_back(listener);
}

void AdsControllerRewardedVideo::removeRewardedVideoDelegate(const AdsControllerRewardedVideoDelegate* listener) {
    std::lock_guard lock(delegatesLock_);
    std::erase_if(rewardedVideosDelegateSet_, [&](const auto& weak) {
        auto held = weak.lock();
        // Also drops entries whose listener is already gone. Passing null therefore removes just
        // those.
        return !held || held.get() == listener;
    });
}

size_t AdsControllerRewardedVideo::rewardedVideoDelegateCount() const {
    std::lock_guard lock(delegatesLock_);
    return size_t(std::count_if(rewardedVideosDelegateSet_.begin(), rewardedVideosDelegateSet_.end(),
                                [](const auto& weak) { return !weak.expired(); }));
}

void AdsControllerRewardedVideo::watchedVideo() {
    // Held while the listeners run, so one that adds or removes from inside its callback relies on
    // this mutex being lockable again by the same thread.
    std::lock_guard lock(delegatesLock_);
    // A listener may add or remove listeners while it is told: walk a copy, and
    // tell only those still registered when their turn comes.
    const auto listeners = rewardedVideosDelegateSet_;
    for (const auto& weak : listeners) {
        // The locked pointer keeps the listener alive through its own call, even if it removes
        // itself meanwhile.
        auto listener = weak.lock();
        if (!listener) continue;
        const bool stillThere = std::any_of(rewardedVideosDelegateSet_.begin(), rewardedVideosDelegateSet_.end(),
                                            [&](const auto& other) { return other.lock() == listener; });
        if (stillThere) listener->watchedFullVideo();
    }
}

void AdsControllerRewardedVideo::willTerminate() {
    // The copy shares ownership of the adapters, so a change to the dictionary during the loop
    // neither upsets the iteration nor destroys an adapter in use.
    const auto adapters = rewardedVideosDictionary_;
    for (const auto& [provider, adapter] : adapters) adapter->willTerminate();
}

// ---- showing ---------------------------------------------------------------------

bool AdsControllerRewardedVideo::showOneVideoOnTopOfController(ViewController* viewController) {
    // A copy, so a configuration arriving meanwhile affects the next request, not this one. An
    // unset list and an empty one both end in false.
    const auto providers = providersPreferenceList();
    if (!providers) return false;
    const auto adapters = rewardedVideosDictionary_;  // kept alive while they are asked
    for (const std::string& provider : *providers) {
        auto it = adapters.find(provider);
        // A provider may be listed without having an adapter, for instance when its class was not
        // found; the next one gets its turn.
        if (it == adapters.end()) continue;
        // An adapter that shows nothing returns false and passes the turn on: with "vungle" before
        // "applovin", the second is asked only if the first declines.
        if (it->second->showVideoOnTopOfController(viewController)) return true;
    }
    return false;
}

bool AdsControllerRewardedVideo::isVideoAvailable() {
    const auto providers = providersPreferenceList();
    if (!providers) return false;
    const auto adapters = rewardedVideosDictionary_;
    for (const std::string& provider : *providers) {
        auto it = adapters.find(provider);
        if (it != adapters.end() && it->second->isVideoAvailable()) return true;
    }
    return false;
}

void AdsControllerRewardedVideo::loadOneVideo() {
    // Goes to all adapters held, in name order, whether or not the preference list still names
    // them.
    const auto adapters = rewardedVideosDictionary_;
    for (const auto& [provider, adapter] : adapters) adapter->loadVideo();
}

std::shared_ptr<AdsControllerRewardedVideoProtocol> AdsControllerRewardedVideo::adapter(const std::string& provider) const {
    auto it = rewardedVideosDictionary_.find(provider);
    return it == rewardedVideosDictionary_.end() ? nullptr : it->second;
}

// ---- adapters --------------------------------------------------------------------

void AdsControllerRewardedVideo::initAppLovin() {
    // Unlike the other two providers, an adapter already in place is kept, so its session is not
    // started again by a repeated call.
    if (rewardedVideosDictionary_.count("applovin")) return;
    const AdapterFactory* factory = findClass("AdsControllerRewardedVideoAppLovin");
    if (!factory) {
        QM_LOG_INFO("Could not find the app lovin manager");
        return;
    }
    auto adapter = (*factory)({});
    if (!adapter) return;
    // Started before it is stored, so the dictionary never holds this adapter without its session
    // having been started.
    adapter->startSession();
    rewardedVideosDictionary_["applovin"] = adapter;
}

void AdsControllerRewardedVideo::initVungleWithAppId(const std::string& appId) {
    const AdapterFactory* factory = findClass("AdsControllerRewardedVideoVungle");
    if (!factory) {
        QM_LOG_INFO("Could not find the vungle manager");
        return;
    }
    // A repeated call replaces the earlier adapter. If the factory returns null, the earlier one
    // stays.
    if (auto adapter = (*factory)({appId, {}})) rewardedVideosDictionary_["vungle"] = adapter;
}

void AdsControllerRewardedVideo::initAdColonyWithAppIdZoneId(const std::string& appId, const std::string& zoneId) {
    // gameAdapters() has no entry of this name, so the search succeeds only after
    // registerAdapterClass() has added one.
    const AdapterFactory* factory = findClass("AdsControllerRewardedVideoAdColony");
    if (!factory) {
        QM_LOG_INFO("Could not find the ad colony manager");
        return;
    }
    if (auto adapter = (*factory)({appId, zoneId})) rewardedVideosDictionary_["adcolony"] = adapter;
}

void AdsControllerRewardedVideo::initVideoProviders() {
    const auto providers = providersPreferenceList();
    if (!providers) return;
    auto lists = [&](const char* name) { return std::find(providers->begin(), providers->end(), name) != providers->end(); };
    // Needs both ids as well as a place in the list; lacking either, the provider is passed over
    // without a log line.
    if (lists("adcolony") && adColonyAppId_ && adColonyZoneId_) initAdColonyWithAppIdZoneId(*adColonyAppId_, *adColonyZoneId_);
    if (lists("applovin")) initAppLovin();
    // A missing app id does not hold this provider back; the factory then receives an empty
    // string.
    if (lists("vungle")) initVungleWithAppId(vungleAppId_.value_or(std::string()));
}

// ---- configuration ---------------------------------------------------------------

std::optional<std::vector<std::string>> AdsControllerRewardedVideo::providersPreferenceList() const {
    std::lock_guard lock(preferenceLock_);
    // Returns a copy made under the lock, so callers can walk it while another thread sets a new
    // list.
    return providersPreferenceList_;
}

void AdsControllerRewardedVideo::setProvidersPreferenceList(std::optional<std::vector<std::string>> providers) {
    std::lock_guard lock(preferenceLock_);
    providersPreferenceList_ = std::move(providers);
}

void AdsControllerRewardedVideo::sendRemoteConfigErrorOnParam(const std::string& key) {
    QM_LOG_WARN("ads: the video configuration's \"%s\" has the wrong type; the setting stays", key.c_str());
    AdsControllerEvents::trackRemoteConfigWrongType(key);
}

void AdsControllerRewardedVideo::setValuesFromKey(const Value& value, const std::string& keyPath) {
    if (!value.isDictionary()) {
        // Null is taken as no configuration and passed over quietly; any other type is worth a
        // warning.
        if (!value.isNull()) QM_LOG_WARN("ads: the configuration's \"%s\" is no dictionary; ignored", keyPath.c_str());
        return;
    }
    static const std::string kList = "rewarded_video_provider_list";
    // Checked before the lookup, so a configuration that leaves the key out keeps the current list
    // and is not reported as a wrong type.
    if (!value.asDictionary().count(kList)) return;
    const Value& list = value[kList];
    if (!list.isArray()) {
        sendRemoteConfigErrorOnParam(kList);
        return;
    }
    std::vector<std::string> providers;
    for (const Value& entry : list.asArray()) {
        // One bad entry does not spoil the list: ["vungle", 3, "applovin"] becomes "vungle",
        // "applovin", in that order.
        if (entry.isString()) providers.push_back(entry.asString());
        else QM_LOG_WARN("ads: a non-text entry of the configuration's \"%s\" is skipped", kList.c_str());
    }
    // Replaces the whole list, also with an empty one, after which no video is offered. Adapters
    // are not built here; a newly listed provider takes part only once initVideoProviders() or its
    // own init method has made one.
    setProvidersPreferenceList(std::move(providers));
}

}  // namespace qm
