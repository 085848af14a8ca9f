#pragma once
#include <cstdint>
#include <optional>
#include <string>

namespace qm {

// The two ids of a cross-promotion campaign that ad events carry.
struct AdCampaignIds {
    std::string campaignId;
    std::string appStoreId;  // the promoted application's store id
};

// Turns each ad happening (an interstitial shown, a banner clicked, a rewarded
// video watched) into one event for our own analytics client and one for the
// outside analytics service, named with short provider and event codes.
// A missing location, country or provider text reads "(null)".
class AdsControllerEvents {
public:
    using Text = std::optional<std::string>;

    // "chartboost" -> "cb" ... "global" -> "any"; none for a name outside the table.
    static Text providerCode(const Text& providerName);
    // 0 request "r", 1 impression "i", 2 failure "f", 3 click "c", 4 dismissal "d", else "u".
    static std::string eventCode(int32_t kind);
    static std::string bannerEventCode(int32_t kind) { return eventCode(kind); }
    // 0 "r", 1 "i", 2 "v", 3 "f", 4 "rs", 5 "rf", 6 "c", 7 "d", else "u".
    static std::string videoEventCode(int32_t kind);

    static void trackInterstitialAdEventWithLocationAndProviderAndCampaign(int32_t kind, const Text& location,
                                                                           const Text& providerName,
                                                                           const std::optional<AdCampaignIds>& campaign);
    static void trackInterstitialAdEventWithLocationAndProvider(int32_t kind, const Text& location,
                                                                const Text& providerName);
    static void trackInterstitialAdEventWithLocationAndProviderCodeAndCampaign(
        int32_t kind, const Text& location, const Text& providerCode, const std::optional<AdCampaignIds>& campaign);
    static void trackInterstitialAdEventWithLocationAndProviderCode(int32_t kind, const Text& location,
                                                                    const Text& providerCode);

    static void trackBannerAdEventWithLocationAndProviderAndCampaign(int32_t kind, const Text& location,
                                                                     const Text& providerName,
                                                                     const std::optional<AdCampaignIds>& campaign);
    static void trackBannerAdEventWithLocationAndProvider(int32_t kind, const Text& location, const Text& providerName);
    static void trackBannerAdEventWithLocationAndProviderCodeAndCampaign(int32_t kind, const Text& location,
                                                                         const Text& providerCode,
                                                                         const std::optional<AdCampaignIds>& campaign);
    static void trackBannerAdEventWithLocationAndProviderCode(int32_t kind, const Text& location,
                                                              const Text& providerCode);

    static void trackVideoAdEventAndProvider(int32_t kind, const Text& providerName);
    static void trackVideoAdEventWithProviderCode(int32_t kind, const Text& providerCode);

    // "RemoteConfig_WrongType_KEY", without attributes, to both.
    static void trackRemoteConfigWrongType(const std::string& key);
};

}  // namespace qm
