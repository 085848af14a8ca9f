/*
 * Builds an event name and a set of details from numeric kinds, provider names and locations, then
 * sends them to the analytics session and, if present, the platform's analytics service. The
 * public interstitial and banner methods differ in whether they take a provider name or a ready
 * code, and all end in sendAdEvent(). Video events have their own code table and sender. Without a
 * provider code an ad event is dropped for both receivers.
 */
#include "libs/ads/AdsControllerEvents.h"

#include <map>

#include "core/Value.h"
#include "libs/analytics/LarkAnalyticsSession.h"
#include "platform/AnalyticsService.h"
#include "platform/Device.h"
#include "platform/Platform.h"

namespace qm {
namespace {

// Only an absent value becomes "(null)"; an empty string stays empty.
std::string text(const AdsControllerEvents::Text& value) { return value ? *value : "(null)"; }

AdsControllerEvents::Text country() {
    const auto& device = Platform::shared().device;
    return device ? device->countryCode() : std::nullopt;
}

// Whatever is not a tablet counts as "iphone", including the case where no device object is set.
std::string deviceKind() {
    const auto& device = Platform::shared().device;
    return device && device->idiom() == Idiom::Tablet ? "ipad" : "iphone";
}

void toOutsideService(const std::string& name, const Value& parameters) {
    // Without a service the event is skipped here, while the analytics session has already
    // received its own.
    if (auto service = Platform::shared().analyticsService) service->logEventWithParameters(name, parameters);
}

enum class Family { Interstitial, Banner };

// For an interstitial of kind 1 with code "cb", location "menu" and country "US", the session gets
// "ad:i:cb:i:menu:US" and the outside service "ad:i:cb:i". A banner click for "am" is "ad:b:am:c"
// for both.
void sendAdEvent(Family family, int32_t kind, const AdsControllerEvents::Text& location,
                 const AdsControllerEvents::Text& providerCode, const std::optional<AdCampaignIds>& campaign) {
    const std::string event = AdsControllerEvents::eventCode(kind);
    const std::string countryText = text(country());
    // An unknown provider name arrives here as an empty code, so this return also filters out
    // names that are not in the table.
    if (!providerCode) return;
    const char* type = family == Family::Interstitial ? "i" : "b";
    Value attributes = Value::dictionary();
    attributes.set("ad_type", type);
    attributes.set("ad_provider", *providerCode);
    attributes.set("ad_event", event);
    attributes.set("ad_location", text(location));
    attributes.set("ad_country", countryText);
    // Campaign ids go to the session only; the parameters built for the outside service do not
    // carry them.
    if (campaign) {
        attributes.set("campaign_id", campaign->campaignId);
        attributes.set("campaign_app_id", campaign->appStoreId);
    }
    const std::string shortName = std::string("ad:") + type + ":" + *providerCode + ":" + event;
    const std::string name =
        family == Family::Interstitial ? shortName + ":" + text(location) + ":" + countryText : shortName;
    LarkAnalyticsSession::shared().tagEventAttributes(name, attributes);

    // The outside name is the same for every location and country, so those details have to travel
    // as parameters.
    Value parameters = Value::dictionary();
    // A banner's location is left out here and appears only among the session's attributes.
    if (family == Family::Interstitial) parameters.set("location", text(location));
    parameters.set("country", countryText);
    parameters.set("device", deviceKind());
    toOutsideService(shortName, parameters);
}

}  // namespace

// The match is exact and case-sensitive: "chartboost" gives "cb", "Chartboost" gives none, and its
// events are then not sent. A new provider needs an entry here before calls by name can report it.
AdsControllerEvents::Text AdsControllerEvents::providerCode(const Text& providerName) {
    static const std::map<std::string, std::string> codes = {
        {"chartboost", "cb"}, {"flurry", "fl"}, {"heyzap", "hz"},   {"larkpromo", "lp"}, {"inmobi", "im"},
        {"mopub", "mp"},      {"iads", "ia"},   {"leadbolt", "lb"}, {"admob", "am"},     {"global", "any"},
        {"adcolony", "ac"},   {"applovin", "al"}, {"vungle", "vu"}};
    if (!providerName) return std::nullopt;
    auto it = codes.find(*providerName);
    return it == codes.end() ? std::nullopt : Text(it->second);
}

std::string AdsControllerEvents::eventCode(int32_t kind) {
    static const char* const codes[] = {"r", "i", "f", "c", "d"};
    // The range check keeps the index inside the array: -1 and 5 both give "u". Change the bound
    // together with the table.
    return kind >= 0 && kind < 5 ? codes[kind] : "u";
}

std::string AdsControllerEvents::videoEventCode(int32_t kind) {
    // Numbers do not carry over from eventCode(): 2 is a failure "f" there but "v" here, and a
    // failure is 3.
    static const char* const codes[] = {"r", "i", "v", "f", "rs", "rf", "c", "d"};
    return kind >= 0 && kind < 8 ? codes[kind] : "u";
}

void AdsControllerEvents::trackInterstitialAdEventWithLocationAndProviderAndCampaign(
    int32_t kind, const Text& location, const Text& providerName, const std::optional<AdCampaignIds>& campaign) {
    trackInterstitialAdEventWithLocationAndProviderCodeAndCampaign(kind, location, providerCode(providerName), campaign);
}

void AdsControllerEvents::trackInterstitialAdEventWithLocationAndProvider(int32_t kind, const Text& location,
                                                                          const Text& providerName) {
    trackInterstitialAdEventWithLocationAndProviderAndCampaign(kind, location, providerName, std::nullopt);
}

void AdsControllerEvents::trackInterstitialAdEventWithLocationAndProviderCodeAndCampaign(
    int32_t kind, const Text& location, const Text& code, const std::optional<AdCampaignIds>& campaign) {
    // A ready code skips the table, so any text given is sent as it stands.
    sendAdEvent(Family::Interstitial, kind, location, code, campaign);
}

void AdsControllerEvents::trackInterstitialAdEventWithLocationAndProviderCode(int32_t kind, const Text& location,
                                                                              const Text& code) {
    sendAdEvent(Family::Interstitial, kind, location, code, std::nullopt);
}

void AdsControllerEvents::trackBannerAdEventWithLocationAndProviderAndCampaign(
    int32_t kind, const Text& location, const Text& providerName, const std::optional<AdCampaignIds>& campaign) {
    sendAdEvent(Family::Banner, kind, location, providerCode(providerName), campaign);
}

void AdsControllerEvents::trackBannerAdEventWithLocationAndProvider(int32_t kind, const Text& location,
                                                                    const Text& providerName) {
    sendAdEvent(Family::Banner, kind, location, providerCode(providerName), std::nullopt);
}

void AdsControllerEvents::trackBannerAdEventWithLocationAndProviderCodeAndCampaign(
    int32_t kind, const Text& location, const Text& code, const std::optional<AdCampaignIds>& campaign) {
    sendAdEvent(Family::Banner, kind, location, code, campaign);
}

void AdsControllerEvents::trackBannerAdEventWithLocationAndProviderCode(int32_t kind, const Text& location,
                                                                        const Text& code) {
    sendAdEvent(Family::Banner, kind, location, code, std::nullopt);
}

void AdsControllerEvents::trackVideoAdEventAndProvider(int32_t kind, const Text& providerName) {
    trackVideoAdEventWithProviderCode(kind, providerCode(providerName));
}

// Video events have no location or campaign, and both receivers get the same name: kind 4 with
// code "ac" becomes "ad:v:ac:rs".
void AdsControllerEvents::trackVideoAdEventWithProviderCode(int32_t kind, const Text& code) {
    const std::string event = videoEventCode(kind);
    const std::string countryText = text(country());
    if (!code) return;
    Value attributes = Value::dictionary();
    attributes.set("ad_type", "v");
    attributes.set("ad_provider", *code);
    attributes.set("ad_event", event);
    attributes.set("ad_country", countryText);
    const std::string name = "ad:v:" + *code + ":" + event;
    LarkAnalyticsSession::shared().tagEventAttributes(name, attributes);
    Value parameters = Value::dictionary();
    parameters.set("country", countryText);
    parameters.set("device", deviceKind());
    toOutsideService(name, parameters);
}

void AdsControllerEvents::trackRemoteConfigWrongType(const std::string& key) {
    // The key is appended unchanged, so "ads_config" gives "RemoteConfig_WrongType_ads_config".
    const std::string name = "RemoteConfig_WrongType_" + key;
    LarkAnalyticsSession::shared().tagEvent(name);
    if (auto service = Platform::shared().analyticsService) service->logEvent(name);
}

}  // namespace qm
