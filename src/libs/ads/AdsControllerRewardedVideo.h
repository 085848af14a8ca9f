#pragma once
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "core/Value.h"
#include "libs/ads/AdsControllerRewardedVideoDelegate.h"
#include "libs/ads/AdsControllerRewardedVideoProtocol.h"
#include "libs/remoteconfig/PVBaseRemoteConfigProtocol.h"

namespace qm {

class App;
class ViewController;

// Lets the game offer a reward for watching a video ad: one adapter per
// network, asked in the preference order to show a video over a screen; the
// listeners hear when a video was watched to its end. The order may come from
// the configuration document's "ads_video_config".
class AdsControllerRewardedVideo : public PVBaseRemoteConfigProtocol {
public:
    static constexpr const char* kFullVideoWatched = "NOTIFICATION_ADSCONTROLLER_FULL_VIDEO_WATCHED";

    // The adapter classes the game has, by class name: the layer looks an
    // adapter up here and treats a name that is not registered as absent.
    struct AdapterInputs {
        std::string appId;
        std::string zoneId;
    };
    using AdapterFactory = std::function<std::shared_ptr<AdsControllerRewardedVideoProtocol>(const AdapterInputs&)>;
    static void registerAdapterClass(const std::string& className, AdapterFactory factory);
    static void removeAdapterClass(const std::string& className);
    static void resetAdapterClasses();  // tests: back to the game's own

    static AdsControllerRewardedVideo& instance();
    static void resetInstance();  // tests
    // Maps "ads_video_config" onto whichever instance is current when a document is applied.
    static std::shared_ptr<PVBaseRemoteConfigProtocol> remoteConfigReceiver();

    ~AdsControllerRewardedVideo() override;

    // Listeners are held weakly: one destroyed without removing itself is skipped.
    void addRewardedVideoDelegate(const std::shared_ptr<AdsControllerRewardedVideoDelegate>& listener);
    void removeRewardedVideoDelegate(const AdsControllerRewardedVideoDelegate* listener);
    size_t rewardedVideoDelegateCount() const;

    bool showOneVideoOnTopOfController(ViewController* viewController);
    bool isVideoAvailable();
    void loadOneVideo();

    void initAppLovin();
    void initVungleWithAppId(const std::string& appId);
    void initAdColonyWithAppIdZoneId(const std::string& appId, const std::string& zoneId);
    void initVideoProviders();

    void setValuesFromKey(const Value& value, const std::string& keyPath) override;
    void sendRemoteConfigErrorOnParam(const std::string& key);

    // The notification's handlers.
    void watchedVideo();
    void willTerminate();

    std::optional<std::vector<std::string>> providersPreferenceList() const;
    void setProvidersPreferenceList(std::optional<std::vector<std::string>> providers);
    const std::optional<std::string>& vungleAppId() const { return vungleAppId_; }
    void setVungleAppId(std::optional<std::string> id) { vungleAppId_ = std::move(id); }
    const std::optional<std::string>& adColonyAppId() const { return adColonyAppId_; }
    void setAdColonyAppId(std::optional<std::string> id) { adColonyAppId_ = std::move(id); }
    const std::optional<std::string>& adColonyZoneId() const { return adColonyZoneId_; }
    void setAdColonyZoneId(std::optional<std::string> id) { adColonyZoneId_ = std::move(id); }

    // The adapter registered under a provider name, or null.
    std::shared_ptr<AdsControllerRewardedVideoProtocol> adapter(const std::string& provider) const;

private:
    template <class, bool> friend class SharedInstance;
    AdsControllerRewardedVideo();

    std::map<std::string, std::shared_ptr<AdsControllerRewardedVideoProtocol>> rewardedVideosDictionary_;
    mutable std::recursive_mutex delegatesLock_;
    std::vector<std::weak_ptr<AdsControllerRewardedVideoDelegate>> rewardedVideosDelegateSet_;
    std::optional<std::string> vungleAppId_, adColonyAppId_, adColonyZoneId_;
    mutable std::mutex preferenceLock_;
    std::optional<std::vector<std::string>> providersPreferenceList_;
    std::weak_ptr<App> app_;
    int appListener_ = -1;
};

}  // namespace qm
