/*
 * Gathers ad settings, provider adapters and listeners in one object reached through instance(),
 * so game code, remote configuration and banner callbacks work on the same state. Settings are
 * fields with defaults; the inline setters merely store a value and do not touch adapters that
 * already exist. Adapters sit in a map keyed by provider name, while the order of providers comes
 * from separate name lists. An adapter factory receives ids, root view controller and test mode as
 * inputs at the moment it runs, so those settings belong before the provider init calls, and show
 * or cache calls after them.
 */
#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/SharedInstance.h"
#include "core/Value.h"
#include "libs/ads/AdsControllerBannerDelegate.h"
#include "libs/ads/AdsControllerInterstitialDelegate.h"
#include "libs/remoteconfig/PVBaseRemoteConfigProtocol.h"

namespace qm {

// Forward declarations are enough here because these types appear only behind shared_ptr or a raw
// pointer. Code that calls into one of them has to include its own header.
class AdsControllerGADBannerDelegate;
class AdsControllerIAdsBannerDelegate;
class AdsControllerInterstitialController;
class AdsControllerInterstitialProtocol;
class ViewController;

// The one door to the ad networks. It holds every interstitial and banner
// setting (from the launch and from the configuration document's
// "ads_config"), decides whether an interstitial may be shown now (the
// interstitial gate), keeps one adapter per provider and walks them in the
// configured order to cache and show at named places of the game; banner
// clicks become banner events. Main thread only.
class AdsController : public PVBaseRemoteConfigProtocol {
public:
    static constexpr const char* kHasLaunchedOnceKey = "AdsControllerHasLaunchedOnce";
    static constexpr const char* kUserDidPurchaseKey = "AdsController_UserDidPurchase";
    static constexpr const char* kInterstitialEnabledChanged = "interstitialEnabledChanged";
    static constexpr const char* kBannerEnabledChanged = "bannerEnabledChanged";
    // Five minutes, as a double like the other second counts in this class, so they can be
    // compared without conversion.
    static constexpr double kFirstSessionSeconds = 300;
    // Kept as text. Plain string order would put "10.0" before "6.0", so a comparison has to go by
    // number.
    static constexpr const char* kMinimumSystemVersion = "6.0";

    static AdsController& instance();
    static void resetInstance();  // tests; the next instance() makes a fresh one
    // Takes nothing but nullptr, so it can clear the instance but not install a prepared one.
    // Fetch instance() again afterwards instead of keeping an earlier reference.
    static void setInstance(std::nullptr_t) { resetInstance(); }
    // Asks the current instance on each call and caches nothing: after
    // setMinInterstitialIntervalInSec(60) it returns 60.
    static double minInterval() { return instance().minInterstitialIntervalInSec(); }
    // Maps "ads_config" onto whichever instance is current when a document is applied.
    static std::shared_ptr<PVBaseRemoteConfigProtocol> remoteConfigReceiver();

    ~AdsController() override;

    // ---- settings ----
    static void startWitRootViewController(ViewController* viewController) {
        // Storing the pointer is all that happens here; no adapter is built and nothing is cached
        // until the init and cache methods are called.
        instance().setRootViewController(viewController);
    }
    ViewController* rootViewController() const { return rootViewController_; }
    // The pointer is not owned. The view controller must outlive its use here, or be replaced with
    // null before it is destroyed.
    void setRootViewController(ViewController* viewController) { rootViewController_ = viewController; }
    // Returns a reference to the live list. Copy it before a loop whose body might call the
    // setter, since replacing the list invalidates iterators.
    const std::vector<std::string>& interstitialProviders() const { return interstitialProviders_; }
    // Replaces the whole list and merges nothing: {"chartboost"} set over {"flurry", "iads"}
    // leaves chartboost alone. Entries in intersticialsProtocols_ stay as they are.
    void setInterstitialProviders(std::vector<std::string> providers) { interstitialProviders_ = std::move(providers); }
    const std::vector<std::string>& bannerProviders() const { return bannerProviders_; }
    void setBannerProviders(std::vector<std::string> providers) { bannerProviders_ = std::move(providers); }
    double minInterstitialIntervalInSec() const { return minInterstitialIntervalInSec_; }
    void setMinInterstitialIntervalInSec(double seconds) { minInterstitialIntervalInSec_ = seconds; }
    bool isInterstitialEnabled() const { return isInterstitialEnabled_; }
    void setIsInterstitialEnabled(bool enabled);
    bool isBannerEnabled() const { return isBannerEnabled_; }
    void setIsBannerEnabled(bool enabled);
    bool isInterstitialEnabledOnFirstSession() const { return isInterstitialEnabledOnFirstSession_; }
    // A plain assignment that tells no listener, so code depending on the flag sees the change the
    // next time it reads it.
    void setIsInterstitialEnabledOnFirstSession(bool enabled) { isInterstitialEnabledOnFirstSession_ = enabled; }
    bool isBannerEnabledOnFirstSession() const { return isBannerEnabledOnFirstSession_; }
    void setIsBannerEnabledOnFirstSession(bool enabled) { isBannerEnabledOnFirstSession_ = enabled; }
    bool isFirstSession() const { return isFirstSession_; }
    void setIsFirstSession(bool firstSession) { isFirstSession_ = firstSession; }
    const std::string& adMobUnitID() const { return adMobUnitID_; }
    // A change tells the banner slots ("adMobUnitIdChanged", "adMobBannerCountChanged").
    void setAdMobUnitID(std::string id);
    int32_t adMobBannerBoost() const { return adMobBannerBoost_; }
    void setAdMobBannerBoost(int32_t boost);
    const std::string& imAppId() const { return imAppId_; }
    void setImAppId(std::string id) { imAppId_ = std::move(id); }
    const std::string& mpAdUnitId() const { return mpAdUnitId_; }
    void setMpAdUnitId(std::string id) { mpAdUnitId_ = std::move(id); }
    const std::string& chartboostId() const { return chartboostId_; }
    // Like the other id setters, this stores text and neither builds nor rebuilds an adapter.
    void setChartboostId(std::string id) { chartboostId_ = std::move(id); }
    const std::string& chartboostSignature() const { return chartboostSignature_; }
    void setChartboostSignature(std::string signature) { chartboostSignature_ = std::move(signature); }
    const std::string& moPubIntsAdUnitId() const { return moPubIntsAdUnitId_; }
    void setMoPubIntsAdUnitId(std::string id) { moPubIntsAdUnitId_ = std::move(id); }
    const std::string& heyzapId() const { return heyzapId_; }
    void setHeyzapId(std::string id) { heyzapId_ = std::move(id); }
    const std::string& inMobiId() const { return inMobiId_; }
    void setInMobiId(std::string id) { inMobiId_ = std::move(id); }
    const std::string& leadboltId() const { return leadboltId_; }
    void setLeadboltId(std::string id) { leadboltId_ = std::move(id); }
    bool testMode() const { return testMode_; }
    void setTestMode(bool testMode) { testMode_ = testMode; }
    // Empty means that no time is recorded. Check for a value before reading, because zero would
    // be a real time, the start of 1970.
    const std::optional<double>& lastIntersticialDate() const { return lastIntersticialDate_; }

    const std::shared_ptr<AdsControllerInterstitialController>& interstitialController() const {
        return interstitialController_;
    }
    // Also handed to every registered adapter that takes one.
    void setInterstitialController(std::shared_ptr<AdsControllerInterstitialController> controller);

    void addInterstitialDelegate(const std::shared_ptr<AdsControllerInterstitialDelegate>& listener);
    // Removal takes a raw pointer and so goes by identity; a listener can pass its own this
    // without needing a shared_ptr to itself.
    void removeInterstitialDelegate(const AdsControllerInterstitialDelegate* listener);
    // The listeners shared by every "admob" and every "iads" banner view.
    const std::shared_ptr<AdsControllerGADBannerDelegate>& adMobBannerDelegate() const { return adMobBannerDelegate_; }
    const std::shared_ptr<AdsControllerIAdsBannerDelegate>& iAdsBannerDelegate() const { return iAdsBannerDelegate_; }

    void addBannerDelegate(const std::shared_ptr<AdsControllerBannerDelegate>& listener);
    void removeBannerDelegate(const AdsControllerBannerDelegate* listener);
    // Hands out the list object itself, not a copy, so a holder such as an adapter given
    // Inputs::listeners shares later changes to it.
    const std::shared_ptr<InterstitialDelegateList>& interstitialDelegates() const { return interstitialDelegates_; }

    bool userDidPurchase() const;
    // There is no parameter, so a purchase can be recorded through this class but not taken back.
    void setUserDidPurchase();
    // Returns the stored flag alone. It looks at neither isFirstSession_ nor
    // isInterstitialEnabled_, so with the default false it answers false in later sessions too;
    // callers have to check the session themselves.
    bool shouldRequestInterstitialsInFirstSession() const { return isInterstitialEnabledOnFirstSession_; }

    // ---- providers ----
    void initChartboostWithIdSignature(const std::string& id, const std::string& signature);
    void initFlurry();
    // The three promotion inputs match fields of the registry's Inputs, but buildAdapter() has no
    // parameters for them, so they cannot travel through that helper.
    void initLarkPromoWithPromoConfigURLAndPromoRelevanceFactorPromoInterstitialLocations(
        const std::string& url, int relevanceFactor, const std::vector<std::string>& locations);
    // The registry starts with factories for Chartboost, Flurry, AppLovin and IAds. Any other
    // adapter class must be added with registerClass() before a lookup by its name can succeed.
    void initHeyzapWithId(const std::string& id);
    void initInMobiWithId(const std::string& id);
    void initLeadboltWithId(const std::string& id);
    // Takes no id: the registry's AppLovin factory, like the IAds one, reads only the listener
    // list.
    void initAppLovin();
    void initIAds();
    void initMoPubWithMoPubAdUnitId(const std::string& unitId);
    // Fresh adapters for the listed providers that have what they need.
    void initInterstitialProviders();
    // The adapter registered under a provider name, or null.
    std::shared_ptr<AdsControllerInterstitialProtocol> adapter(const std::string& provider) const;

    // ---- interstitials ----
    bool shouldShowInstersticial() const;
    bool minIntervalBetweenIntersticialPassed() const;
    void showInterstitialAtLocation(const std::string& location) {
        // Null stands for "no view controller given", so the longer overload has to accept it.
        showInterstitialAtLocationAtViewController(location, nullptr);
    }
    void showInterstitialAtLocationAtViewController(const std::string& location, ViewController* viewController);
    void showInterstitialAtLocationWithProvider(const std::string& location, const std::string& provider) {
        showInterstitialAtLocationAtViewControllerWithProvider(location, nullptr, provider);
    }
    void showInterstitialAtLocationAtViewControllerWithProvider(const std::string& location,
                                                                ViewController* viewController,
                                                                const std::string& provider);
    // Location comes first and provider second. Both are strings, so the compiler will not notice
    // a swap.
    void addInterstitialLocationWithProvider(const std::string& location, const std::string& provider);
    bool hasCachedInterstitialAtWithProvider(const std::string& location, const std::string& provider) const;
    void cacheLocation(const std::string& location);
    void cacheInterstitialsInAllLocations(const std::vector<std::string>& locations);
    // The game's pre-load requests (kept in interstitialRequests()).
    void cacheInterstitial(const std::string& location);
    void cacheAllInterstitials(const std::vector<std::string>& locations);
    void setHasShowedInterstitialToNow();
    // The game's show and pre-load requests so far, as "show:LOCATION" and "cache:LOCATION".
    const std::vector<std::string>& interstitialRequests() const { return interstitialRequests_; }

    // ---- lifecycle and configuration ----
    void checkFirstSession();
    void didBecomeActive();
    void setValuesFromKey(const Value& value, const std::string& keyPath) override;
    void sendRemoteConfigErrorOnParam(const std::string& key);

    // ---- banner clicks ----
    void didClickLarkPromoBanner(const Value& userInfo);
    void didClickIAdBanner();
    void didClickAdMobBanner();
    void didClickInMobiBanner();
    void didClickMoPubBanner();

    // A reference to a shared constant list. Passing it to setInterstitialProviders() copies it,
    // so later changes to the configured list leave the defaults intact.
    static const std::vector<std::string>& defaultInterstitialProviders();
    static const std::vector<std::string>& defaultBannerProviders();

private:
    // Private, so outside code cannot make a second controller with its own settings and adapters.
    AdsController();

    // Builds the provider's adapter through the registry; the log line when its class is absent.
    void buildAdapter(const std::string& provider, const char* className, const char* missingLog,
                      bool givesController, const std::string& id = {}, const std::string& signature = {},
                      const std::string& unitId = {});
    bool cachingAllowed() const;
    bool listsProvider(const std::string& provider) const;

    std::shared_ptr<AdsControllerInterstitialController> interstitialController_;
    // Two minutes unless a setting replaces it.
    double minInterstitialIntervalInSec_ = 120.0;
    std::optional<double> lastIntersticialDate_;  // wall clock, seconds since 1970
    ViewController* rootViewController_ = nullptr;
    bool isInterstitialEnabled_ = true;
    bool isBannerEnabled_ = true;
    // The two first-session defaults differ: in a first session with nothing configured, the
    // banner flag reads true and this one false.
    bool isInterstitialEnabledOnFirstSession_ = false;
    bool isBannerEnabledOnFirstSession_ = true;
    // Starts false, so a session counts as a later one until this is set.
    bool isFirstSession_ = false;
    std::vector<std::string> interstitialProviders_;
    std::string chartboostId_, chartboostSignature_;
    std::string moPubIntsAdUnitId_;
    std::string heyzapId_, inMobiId_, leadboltId_;
    std::vector<std::string> bannerProviders_;
    std::string adMobUnitID_;
    std::string imAppId_, mpAdUnitId_;
    int32_t adMobBannerBoost_ = 1;
    bool testMode_ = false;
    // Holds at most one adapter per provider name. A map iterates in key order, so the configured
    // order must come from interstitialProviders_: for {"flurry", "chartboost"} this map would
    // still yield chartboost first. Look names up with find(), since operator[] would insert a
    // null adapter for an unknown name.
    std::map<std::string, std::shared_ptr<AdsControllerInterstitialProtocol>> intersticialsProtocols_;
    std::shared_ptr<MulticastDelegate<AdsControllerBannerDelegate>> bannerDelegates_;
    // The two banner listeners are single shared objects, so they keep no state per view; each
    // callback receives the view concerned.
    std::shared_ptr<AdsControllerGADBannerDelegate> adMobBannerDelegate_;
    std::shared_ptr<AdsControllerIAdsBannerDelegate> iAdsBannerDelegate_;
    std::shared_ptr<InterstitialDelegateList> interstitialDelegates_;
    std::vector<std::string> interstitialRequests_;
};

}  // namespace qm
