/*
 * Decides whether an interstitial may be shown and offers each request to the provider adapters in
 * list order. The init methods build adapters by class name from a registry and keep them in
 * intersticialsProtocols_ under the provider's name, so ids and keys must be set before they run.
 * The general show and cache calls need a provider to be both in interstitialProviders_ and in
 * that map. didBecomeActive settles whether this is still the first session, which showing and
 * caching both consult. Banner clicks arrive as notifications and leave as tracking events.
 */
#include "libs/ads/AdsController.h"

#include <algorithm>

#include "core/Clock.h"
#include "core/Log.h"
#include "core/NotificationCenter.h"
#include "core/UserDefaults.h"
#include "libs/ads/AdsControllerAdapterRegistry.h"
#include "libs/ads/AdsControllerEvents.h"
#include "libs/ads/AdsControllerGADBannerDelegate.h"
#include "libs/ads/AdsControllerIAdsBannerDelegate.h"
#include "libs/ads/BannerController.h"
#include "libs/ads/AdsControllerInterstitialAdapter.h"
#include "libs/ads/AdsControllerInterstitialProtocol.h"

namespace qm {
namespace {

// Hands "ads_config" to the instance current at the time, so a replaced
// instance never keeps getting the document.
class RemoteConfigReceiver : public PVBaseRemoteConfigProtocol {
public:
    void setValuesFromKey(const Value& value, const std::string& keyPath) override {
        AdsController::instance().setValuesFromKey(value, keyPath);
    }
};

double now() { return Clock::shared().now(); }

}  // namespace

// Kept at exit: its destructor leaves the notification centre, which may be gone by then.
using SharedAdsController = SharedInstance<AdsController, true>;

AdsController& AdsController::instance() {
    return SharedAdsController::get([] { return std::unique_ptr<AdsController>(new AdsController()); });
}

void AdsController::resetInstance() { SharedAdsController::reset(); }

std::shared_ptr<PVBaseRemoteConfigProtocol> AdsController::remoteConfigReceiver() {
    return std::make_shared<RemoteConfigReceiver>();
}

// The order is the order of asking: larkpromo gets the first chance at a location and leadbolt the
// last. The list holds until the configuration's "interstitial_provider_list" replaces it.
const std::vector<std::string>& AdsController::defaultInterstitialProviders() {
    static const std::vector<std::string> providers = {"larkpromo", "chartboost", "flurry", "heyzap", "applovin",
                                                       "mopub",     "inmobi",     "iads",   "leadbolt"};
    return providers;
}

// The starting value of bannerProviders_, replaced as a whole by "banner_provider_list".
const std::vector<std::string>& AdsController::defaultBannerProviders() {
    static const std::vector<std::string> providers = {"larkpromo", "iads", "admob", "mopub"};
    return providers;
}

AdsController::AdsController()
    : interstitialProviders_(defaultInterstitialProviders()),
      bannerProviders_(defaultBannerProviders()),
      bannerDelegates_(std::make_shared<MulticastDelegate<AdsControllerBannerDelegate>>()),
      adMobBannerDelegate_(std::make_shared<AdsControllerGADBannerDelegate>()),
      iAdsBannerDelegate_(std::make_shared<AdsControllerIAdsBannerDelegate>()),
      interstitialDelegates_(std::make_shared<InterstitialDelegateList>()) {
    NotificationCenter& center = NotificationCenter::defaultCenter();
    // The handlers capture this without owning it, so they are valid only while the controller
    // lives and must be removed in the destructor.
    center.addObserver(this, "larkPromoBannerClicked", [this](const Notification& n) { didClickLarkPromoBanner(n.userInfo); });
    center.addObserver(this, "iAdBannerClicked", [this](const Notification&) { didClickIAdBanner(); });
    center.addObserver(this, "adMobBannerClicked", [this](const Notification&) { didClickAdMobBanner(); });
    center.addObserver(this, "inMobiBannerClicked", [this](const Notification&) { didClickInMobiBanner(); });
    center.addObserver(this, "moPubBannerClicked", [this](const Notification&) { didClickMoPubBanner(); });
}

// Without the removal, a banner click posted later would call into a destroyed object.
AdsController::~AdsController() { NotificationCenter::defaultCenter().removeObserver(this); }

// ---- settings ------------------------------------------------------------------

void AdsController::setIsInterstitialEnabled(bool enabled) {
    // Compared before the write and posted after it: an observer that reads the flag back gets the
    // new value, and setting the same value again posts nothing.
    const bool changed = enabled != isInterstitialEnabled_;
    isInterstitialEnabled_ = enabled;
    if (changed) NotificationCenter::defaultCenter().post(kInterstitialEnabledChanged, this);
}

void AdsController::setIsBannerEnabled(bool enabled) {
    const bool changed = enabled != isBannerEnabled_;
    isBannerEnabled_ = enabled;
    if (changed) NotificationCenter::defaultCenter().post(kBannerEnabledChanged, this);
}

void AdsController::setAdMobUnitID(std::string id) {
    // The configuration's "ad_mob_id" also comes through here, so a document delivered twice with
    // the same id posts only one change.
    if (id == adMobUnitID_) return;
    adMobUnitID_ = std::move(id);
    NotificationCenter::defaultCenter().post(BannerController::kAdMobUnitIdChanged, this);
}

void AdsController::setAdMobBannerBoost(int32_t boost) {
    // Setting a boost of 2 twice posts once.
    if (boost == adMobBannerBoost_) return;
    adMobBannerBoost_ = boost;
    NotificationCenter::defaultCenter().post(BannerController::kAdMobBannerCountChanged, this);
}

// Serves adapters built before this call; the stored pointer serves those built later, so the two
// may happen in either order. Adapters that do not report the setter are passed over.
void AdsController::setInterstitialController(std::shared_ptr<AdsControllerInterstitialController> controller) {
    interstitialController_ = std::move(controller);
    for (auto& [provider, adapter] : intersticialsProtocols_)
        if (adapter->hasSetInterstitialController()) adapter->setInterstitialController(interstitialController_);
}

// Adapters are given this same list object as inputs.listeners, not a snapshot of it, so listeners
// may be added after the adapters are built.
void AdsController::addInterstitialDelegate(const std::shared_ptr<AdsControllerInterstitialDelegate>& listener) {
    interstitialDelegates_->add(listener);
}

void AdsController::removeInterstitialDelegate(const AdsControllerInterstitialDelegate* listener) {
    interstitialDelegates_->remove(listener);
}

void AdsController::addBannerDelegate(const std::shared_ptr<AdsControllerBannerDelegate>& listener) {
    bannerDelegates_->add(listener);
}

void AdsController::removeBannerDelegate(const AdsControllerBannerDelegate* listener) { bannerDelegates_->remove(listener); }

// Read from the stored defaults on each call, with no cached copy, so a purchase counts from the
// next show request on.
bool AdsController::userDidPurchase() const { return UserDefaults::standard().objectForKey(kUserDidPurchaseKey).asBool(); }

void AdsController::setUserDidPurchase() {
    UserDefaults& defaults = UserDefaults::standard();
    // Only true is written here; synchronize follows at once so that the purchase does not wait
    // for a later save.
    defaults.setBool(kUserDidPurchaseKey, true);
    defaults.synchronize();
}

// ---- providers -----------------------------------------------------------------

void AdsController::buildAdapter(const std::string& provider, const char* className, const char* missingLog,
                                 bool givesController, const std::string& id, const std::string& signature,
                                 const std::string& unitId) {
    // A class name that is not registered is logged and ends the build with the map unchanged, so
    // the provider is simply skipped when ads are shown or cached.
    const AdsControllerAdapterRegistry::Factory* factory = AdsControllerAdapterRegistry::shared().find(className);
    if (!factory) {
        QM_LOG_INFO("%s", missingLog);
        return;
    }
    AdsControllerAdapterRegistry::Inputs inputs;
    inputs.id = id;
    inputs.signature = signature;
    inputs.unitId = unitId;
    // Root controller and test mode are the values at this moment; they must be set before the
    // init call for the adapter to be given them.
    inputs.rootViewController = rootViewController_;
    inputs.testMode = testMode_;
    inputs.listeners = interstitialDelegates_;
    std::shared_ptr<AdsControllerInterstitialProtocol> adapter = (*factory)(inputs);
    // A factory may also decline. An adapter already stored under this name then stays in place.
    if (!adapter) return;
    // Handed over before startSession, so the session begins with the controller already set.
    if (givesController && adapter->hasSetInterstitialController()) adapter->setInterstitialController(interstitialController_);
    // Replaces an earlier adapter of the same name. It is stored before the session starts, so a
    // call that comes back during startSession already finds it.
    intersticialsProtocols_[provider] = adapter;
    adapter->startSession();
}

void AdsController::initChartboostWithIdSignature(const std::string& id, const std::string& signature) {
    buildAdapter("chartboost", "AdsControllerInterstitialChartboost", "Could not find the charboost manager", true, id,
                 signature);
}

void AdsController::initFlurry() {
    buildAdapter("flurry", "AdsControllerInterstitialFlurry", "Could not find the flurry manager", true);
}

void AdsController::initLarkPromoWithPromoConfigURLAndPromoRelevanceFactorPromoInterstitialLocations(
    const std::string& url, int relevanceFactor, const std::vector<std::string>& locations) {
    // Does not use buildAdapter because it fills other inputs: the URL, the relevance factor and
    // the locations. Id, root controller and test mode keep their defaults.
    const AdsControllerAdapterRegistry::Factory* factory =
        AdsControllerAdapterRegistry::shared().find("AdsControllerInterstitialLarkPromo");
    if (!factory) {
        QM_LOG_INFO("Could not find the lark promo manager");
        return;
    }
    AdsControllerAdapterRegistry::Inputs inputs;
    inputs.promoConfigUrl = url;
    inputs.promoRelevanceFactor = relevanceFactor;
    inputs.promoInterstitialLocations = locations;
    inputs.listeners = interstitialDelegates_;
    auto adapter = (*factory)(inputs);
    if (!adapter) return;
    if (adapter->hasSetInterstitialController()) adapter->setInterstitialController(interstitialController_);
    // The key must match the "larkpromo" entry of the provider list, or the general show and cache
    // calls would not find this adapter.
    intersticialsProtocols_["larkpromo"] = adapter;
    adapter->startSession();
}

void AdsController::initHeyzapWithId(const std::string& id) {
    buildAdapter("heyzap", "AdsControllerInterstitialHeyzap", "Could not find the heyzap manager", true, id);
}

void AdsController::initInMobiWithId(const std::string& id) {
    buildAdapter("inmobi", "AdsControllerInterstitialInMobi", "Could not find the InMobi manager", true, id);
}

void AdsController::initLeadboltWithId(const std::string& id) {
    buildAdapter("leadbolt", "AdsControllerInterstitialLeadbolt", "Could not find the Leadbolt manager", true, id);
}

void AdsController::initAppLovin() {
    // With false the adapter is built without the interstitial controller; a later
    // setInterstitialController still offers it one.
    buildAdapter("applovin", "AdsControllerInterstitialAppLovin", "Could not find the app lovin manager", false);
}

void AdsController::initIAds() {
    buildAdapter("iads", "AdsControllerInterstitialIAds", "Could not find the iAd manager", false);
}

void AdsController::initMoPubWithMoPubAdUnitId(const std::string& unitId) {
    // The two empty braces stand for id and signature, so that the unit id lands in its own
    // parameter.
    buildAdapter("mopub", "AdsControllerInterstitialMoPub", "Could not find the mopub manager", false, {}, {}, unitId);
}

bool AdsController::listsProvider(const std::string& provider) const {
    // An exact comparison: "iAds" in a configured list does not match "iads".
    return std::find(interstitialProviders_.begin(), interstitialProviders_.end(), provider) !=
           interstitialProviders_.end();
}

void AdsController::initInterstitialProviders() {
    // With interstitials off nothing is built, and switching them on later does not build anything
    // by itself; this has to be called again. A repeated call builds fresh adapters over the old
    // ones.
    if (!isInterstitialEnabled_) return;
    // Providers that need credentials are skipped while these are empty; chartboost needs both of
    // its two. The order of these lines sets only the order of starting, since showing follows the
    // provider list. larkpromo is not among them and has its own init call.
    if (listsProvider("chartboost") && !chartboostId_.empty() && !chartboostSignature_.empty())
        initChartboostWithIdSignature(chartboostId_, chartboostSignature_);
    if (listsProvider("flurry")) initFlurry();
    if (listsProvider("heyzap") && !heyzapId_.empty()) initHeyzapWithId(heyzapId_);
    if (listsProvider("applovin")) initAppLovin();
    if (listsProvider("mopub") && !moPubIntsAdUnitId_.empty()) initMoPubWithMoPubAdUnitId(moPubIntsAdUnitId_);
    if (listsProvider("iads")) initIAds();
    if (listsProvider("inmobi") && !inMobiId_.empty()) initInMobiWithId(inMobiId_);
    if (listsProvider("leadbolt") && !leadboltId_.empty()) initLeadboltWithId(leadboltId_);
}

// Returns a shared pointer, so the caller's adapter stays alive even if a new one takes its place
// in the map meanwhile.
std::shared_ptr<AdsControllerInterstitialProtocol> AdsController::adapter(const std::string& provider) const {
    auto it = intersticialsProtocols_.find(provider);
    return it == intersticialsProtocols_.end() ? nullptr : it->second;
}

// ---- interstitials ---------------------------------------------------------------

bool AdsController::minIntervalBetweenIntersticialPassed() const {
    // Passes when nothing has been shown yet. The comparison is strict: with an interval of 60 and
    // the last ad at 100, a request at 160 is refused and one at 161 passes.
    return !lastIntersticialDate_ || now() - *lastIntersticialDate_ > minInterstitialIntervalInSec_;
}

// Every condition must hold. The first session blocks ads only while the separate first-session
// setting is off.
bool AdsController::shouldShowInstersticial() const {
    if (!isInterstitialEnabled_) return false;
    if (isFirstSession_ && !isInterstitialEnabledOnFirstSession_) return false;
    if (!minIntervalBetweenIntersticialPassed()) return false;
    if (userDidPurchase()) return false;
    return AdsControllerInterstitialAdapter::systemVersionIsAtLeast(kMinimumSystemVersion);
}

void AdsController::showInterstitialAtLocationAtViewController(const std::string& location,
                                                               ViewController* viewController) {
    // Recorded before the check, so the list also holds requests that were refused.
    interstitialRequests_.push_back("show:" + location);
    if (!shouldShowInstersticial()) return;
    // The walk may rebuild nothing, but keep the adapters alive while it runs.
    const auto adapters = intersticialsProtocols_;
    // Walks a copy of the names: if an adapter's call leads to a new configuration, the member
    // list can be replaced without breaking this loop.
    for (const std::string& provider : std::vector<std::string>(interstitialProviders_)) {
        auto it = adapters.find(provider);
        // A listed provider without an adapter is passed over, and the next one gets its chance.
        if (it == adapters.end()) continue;
        AdsControllerInterstitialProtocol& adapter = *it->second;
        // The variant with a controller is used only if there is a controller and the adapter
        // supports it; otherwise the location alone is passed.
        const bool shown = viewController && adapter.hasShowAdAtLocationAtViewController()
                               ? adapter.showAdAtLocationAtViewController(location, viewController)
                               : adapter.showAdAtLocation(location);
        if (shown) {
            // The first adapter that accepts starts the waiting interval, and the rest are not
            // asked.
            setHasShowedInterstitialToNow();
            return;
        }
    }
    // Reached when no listed adapter showed an ad, including when the list is empty. Requests
    // refused by the check above returned earlier and are not tracked here.
    AdsControllerEvents::trackInterstitialAdEventWithLocationAndProvider(2, location, std::string("global"));
}

void AdsController::showInterstitialAtLocationAtViewControllerWithProvider(const std::string& location,
                                                                           ViewController* viewController,
                                                                           const std::string& provider) {
    // The same conditions as the general call, but the provider list is not consulted: an adapter
    // that was built can be asked even if it is not listed. The request is not recorded, and a
    // refusal by the adapter is not tracked.
    if (!shouldShowInstersticial()) return;
    auto found = adapter(provider);
    if (!found) return;
    const bool shown = viewController && found->hasShowAdAtLocationAtViewController()
                           ? found->showAdAtLocationAtViewController(location, viewController)
                           : found->showAdAtLocation(location);
    if (shown) setHasShowedInterstitialToNow();
}

void AdsController::addInterstitialLocationWithProvider(const std::string& location, const std::string& provider) {
    // Goes straight to the adapter, without the cachingAllowed check; an unknown provider does
    // nothing.
    if (auto found = adapter(provider)) found->cacheAdAtLocation(location);
}

bool AdsController::hasCachedInterstitialAtWithProvider(const std::string& location, const std::string& provider) const {
    auto found = adapter(provider);
    // False both when the provider has no adapter and when its adapter has no ad ready.
    return found && found->isAdAvailableAtLocation(location);
}

bool AdsController::cachingAllowed() const {
    // Looser than shouldShowInstersticial: the interval is left out, so the next ad can be fetched
    // while the wait is still running.
    return isInterstitialEnabled_ && !(isFirstSession_ && !isInterstitialEnabledOnFirstSession_);
}

void AdsController::cacheLocation(const std::string& location) {
    if (!cachingAllowed()) return;
    // Unlike showing, caching does not stop at the first success: each listed provider with an
    // adapter is asked. The map and the names are copied so that changes made during the calls do
    // not disturb the walk.
    const auto adapters = intersticialsProtocols_;
    for (const std::string& provider : std::vector<std::string>(interstitialProviders_))
        if (auto it = adapters.find(provider); it != adapters.end()) it->second->cacheAdAtLocation(location);
}

void AdsController::cacheInterstitialsInAllLocations(const std::vector<std::string>& locations) {
    // Leaves no entries in interstitialRequests_, unlike cacheAllInterstitials, which records one
    // "cache:" entry per location.
    for (const std::string& location : locations) cacheLocation(location);
}

void AdsController::cacheInterstitial(const std::string& location) {
    // Recorded even when caching is not allowed, as with show requests.
    interstitialRequests_.push_back("cache:" + location);
    cacheLocation(location);
}

void AdsController::cacheAllInterstitials(const std::vector<std::string>& locations) {
    for (const std::string& location : locations) cacheInterstitial(location);
}

// Must use the same clock reading as minIntervalBetweenIntersticialPassed. The first-session date
// comes from sinceReferenceDate instead, and the two are never subtracted from each other.
void AdsController::setHasShowedInterstitialToNow() { lastIntersticialDate_ = now(); }

// ---- lifecycle and configuration -------------------------------------------------

void AdsController::checkFirstSession() {
    isFirstSession_ = false;
    UserDefaults& defaults = UserDefaults::standard();
    const Value stored = defaults.objectForKey(kHasLaunchedOnceKey);
    // A missing value and one of another type both make this the first launch, and the current
    // date is written over them; only the wrong type is logged.
    if (!stored.isDate()) {
        if (!stored.isNull()) QM_LOG_ERROR("ads: the stored first launch is no date; this launch counts as the first");
        isFirstSession_ = true;
        defaults.setObject(kHasLaunchedOnceKey, Value(Value::Date{Clock::shared().sinceReferenceDate()}));
        defaults.synchronize();
        return;
    }
    // The first session is a span of time, not a single run: a restart within kFirstSessionSeconds
    // of the stored date still belongs to it. A clock set back before that date gives a negative
    // difference, which also counts.
    isFirstSession_ = Clock::shared().sinceReferenceDate() - stored.asDate().sinceReferenceDate < kFirstSessionSeconds;
}

void AdsController::didBecomeActive() {
    instance().checkFirstSession();
    // startSession has already run once when the adapter was built and runs again on each
    // activation, so adapters must accept repeated calls. The copy keeps them alive if the map
    // changes meanwhile.
    const auto adapters = intersticialsProtocols_;
    for (const auto& [provider, adapter] : adapters) adapter->startSession();
    // Posted whether or not the flag changed, and after the first-session check, so observers that
    // read the session state get the fresh result.
    NotificationCenter::defaultCenter().post(kBannerEnabledChanged, this);
}

void AdsController::sendRemoteConfigErrorOnParam(const std::string& key) {
    QM_LOG_WARN("ads: the configuration's \"%s\" has the wrong type; the setting stays", key.c_str());
    AdsControllerEvents::trackRemoteConfigWrongType(key);
}

namespace {

// The text entries of a list; anything else in it is left out.
std::vector<std::string> textsOf(const Value& list, const std::string& key) {
    // A list without any text gives an empty result, which still replaces the provider list: an
    // empty "interstitial_provider_list" leaves the general show call with nobody to ask.
    std::vector<std::string> texts;
    for (const Value& entry : list.asArray()) {
        if (entry.isString()) texts.push_back(entry.asString());
        else QM_LOG_WARN("ads: a non-text entry of the configuration's \"%s\" is skipped", key.c_str());
    }
    return texts;
}

}  // namespace

void AdsController::setValuesFromKey(const Value& value, const std::string& keyPath) {
    if (!value.isDictionary()) {
        // Null is ignored without a log line; only a value of another type is worth a warning.
        if (!value.isNull()) QM_LOG_WARN("ads: the configuration's \"%s\" is no dictionary; ignored", keyPath.c_str());
        return;
    }
    // Entries are handled one by one: a wrong type costs only its own setting, and keys that are
    // absent leave theirs as they were.
    for (const auto& [key, entry] : value.asDictionary()) {
        bool typed = true;
        if (key == "min_interstitial_interval") {
            // The assignment inside the condition is intended: it guards the write and keeps the
            // result for the check after the chain.
            if ((typed = entry.isNumber())) minInterstitialIntervalInSec_ = entry.asDouble();
        } else if (key == "is_interstitial_enabled") {
            // Switches are accepted as numbers, so a text such as "yes" is reported and the old
            // value stays.
            if ((typed = entry.isNumber())) isInterstitialEnabled_ = entry.asBool();
        } else if (key == "is_interstitial_enabled_on_first_session") {
            if ((typed = entry.isNumber())) isInterstitialEnabledOnFirstSession_ = entry.asBool();
        } else if (key == "interstitial_provider_list") {
            if ((typed = entry.isArray())) interstitialProviders_ = textsOf(entry, key);
        } else if (key == "is_banner_enabled") {
            if ((typed = entry.isNumber())) isBannerEnabled_ = entry.asBool();
        } else if (key == "is_banner_enabled_on_first_session") {
            if ((typed = entry.isNumber())) isBannerEnabledOnFirstSession_ = entry.asBool();
        } else if (key == "banner_provider_list") {
            if ((typed = entry.isArray())) bannerProviders_ = textsOf(entry, key);
        } else if (key == "ad_mob_id") {
            // Goes through the setter, unlike the other entries, so that a changed id is
            // announced.
            if ((typed = entry.isString())) setAdMobUnitID(entry.asString());
        }
        // An unknown key leaves typed at true and is passed over without a report.
        if (!typed) sendRemoteConfigErrorOnParam(key);
    }
}

// ---- banner clicks ---------------------------------------------------------------

void AdsController::didClickLarkPromoBanner(const Value& userInfo) {
    const Value& location = userInfo["location"];
    const Value& campaign = userInfo["campaign"];
    std::optional<AdCampaignIds> ids;
    // The ids stay unset unless the notification carries a campaign dictionary; likewise a
    // location that is not text is sent as none.
    if (campaign.isDictionary()) ids = AdCampaignIds{campaign["id"].asString(), campaign["appStoreId"].asString()};
    AdsControllerEvents::trackBannerAdEventWithLocationAndProviderAndCampaign(
        3, location.isString() ? std::optional<std::string>(location.asString()) : std::nullopt,
        std::string("larkpromo"), ids);
}

void AdsController::didClickIAdBanner() {
    // The banner click handlers share event number 3 and differ in the provider name; this
    // notification's handler has no location to pass on.
    AdsControllerEvents::trackBannerAdEventWithLocationAndProvider(3, std::nullopt, std::string("iads"));
}

void AdsController::didClickAdMobBanner() {
    AdsControllerEvents::trackBannerAdEventWithLocationAndProvider(3, std::nullopt, std::string("admob"));
}

void AdsController::didClickInMobiBanner() {
    AdsControllerEvents::trackBannerAdEventWithLocationAndProvider(3, std::nullopt, std::string("inmobi"));
}

void AdsController::didClickMoPubBanner() {
    AdsControllerEvents::trackBannerAdEventWithLocationAndProvider(3, std::nullopt, std::string("mopub"));
}

}  // namespace qm
