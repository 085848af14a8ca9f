/*
 * Checks how ad events become analytics: provider names and numeric kinds turn into short codes,
 * and the codes are joined into an event name. What is sent is read in two places. The tagged list
 * has the full name and the "ad_" attributes, while the recording service has a shorter name with
 * location, country and device as parameters. Device and locale are changed between calls to show
 * that they are read for each event.
 */
#include "libs/ads/AdsControllerEvents.h"

#include <gtest/gtest.h>

#include "platform/headless/FixedDevice.h"
#include "platform/headless/RecordingAnalyticsService.h"
#include "support/AdsTest.h"

namespace qm {
namespace {

using E = AdsControllerEvents;

class AdsControllerEventsTest : public test::AdsTest {};

TEST_F(AdsControllerEventsTest, ProviderAndEventCodes) {
    const std::pair<const char*, const char*> providers[] = {
        {"chartboost", "cb"}, {"flurry", "fl"}, {"heyzap", "hz"}, {"larkpromo", "lp"}, {"inmobi", "im"},
        {"mopub", "mp"},      {"iads", "ia"},   {"leadbolt", "lb"}, {"admob", "am"},   {"global", "any"},
        {"adcolony", "ac"},   {"applovin", "al"}, {"vungle", "vu"}};
    for (auto [name, code] : providers) EXPECT_EQ(E::providerCode(std::string(name)), code) << name;
    // An unlisted provider, or none, gives no code instead of a fallback, and the tracking calls
    // below then send nothing.
    EXPECT_EQ(E::providerCode(std::string("unity")), std::nullopt);
    EXPECT_EQ(E::providerCode(std::nullopt), std::nullopt);

    // The position is the kind: 2 is "f", which is why the global failure below passes 2.
    const char* events[] = {"r", "i", "f", "c", "d"};
    for (int kind = 0; kind < 5; ++kind) {
        EXPECT_EQ(E::eventCode(kind), events[kind]);
        EXPECT_EQ(E::bannerEventCode(kind), events[kind]);
    }
    EXPECT_EQ(E::eventCode(9), "u");
    EXPECT_EQ(E::eventCode(-1), "u");
    // Videos have their own numbering, which parts from the other one at 2: kind 2 is "v" here but
    // "f" above, and kind 3 is "f" here but "c" above.
    const char* videos[] = {"r", "i", "v", "f", "rs", "rf", "c", "d"};
    for (int kind = 0; kind < 8; ++kind) EXPECT_EQ(E::videoEventCode(kind), videos[kind]);
    EXPECT_EQ(E::videoEventCode(8), "u");
}

TEST_F(AdsControllerEventsTest, AGlobalFailureInBrazilOnAPhoneReachesBothServices) {
    E::trackInterstitialAdEventWithLocationAndProvider(2, std::string("missionViewController"), std::string("global"));
    ASSERT_EQ(tagged.size(), 1u);
    EXPECT_EQ(tagged[0].name, "ad:i:any:f:missionViewController:BR");
    Value attributes = Value::dictionary();
    attributes.set("ad_type", "i");
    attributes.set("ad_provider", "any");
    attributes.set("ad_event", "f");
    attributes.set("ad_location", "missionViewController");
    attributes.set("ad_country", "BR");
    // The whole dictionary is compared, so an extra attribute fails the test as surely as a
    // missing one.
    EXPECT_EQ(tagged[0].attributes, attributes);

    const auto calls = service->calls();
    ASSERT_EQ(calls.size(), 1u);
    // The service's name stops at the event code; location and country move into the parameters.
    EXPECT_EQ(calls[0].text, "ad:i:any:f");
    Value parameters = Value::dictionary();
    parameters.set("location", "missionViewController");
    parameters.set("country", "BR");
    parameters.set("device", "iphone");
    EXPECT_EQ(calls[0].parameters, parameters);

    device->setIdiom(Idiom::Tablet);
    E::trackInterstitialAdEventWithLocationAndProvider(1, std::string("backToMenu"), std::string("chartboost"));
    EXPECT_EQ(service->calls().back().parameters["device"].asString(), "ipad");
}

TEST_F(AdsControllerEventsTest, MissingTextsReadNullAndUnknownProvidersSendNothing) {
    E::trackBannerAdEventWithLocationAndProvider(3, std::nullopt, std::string("admob"));
    ASSERT_EQ(tagged.size(), 1u);
    // A banner's name ends at the event code, with no location or country, so the missing location
    // shows in the attributes alone.
    EXPECT_EQ(tagged[0].name, "ad:b:am:c");
    EXPECT_EQ(tagged[0].attributes["ad_location"].asString(), "(null)");
    EXPECT_EQ(tagged[0].attributes["ad_type"].asString(), "b");
    // The service gets no "location" key at all, where the tagged attribute reads "(null)".
    EXPECT_FALSE(service->calls().back().parameters.contains("location"));

    // "en" names no region, so the country has nothing to come from.
    device->setLocaleIdentifier("en");
    E::trackInterstitialAdEventWithLocationAndProvider(0, std::string("backToMenu"), std::string("flurry"));
    EXPECT_EQ(tagged.back().name, "ad:i:fl:r:backToMenu:(null)");
    EXPECT_EQ(tagged.back().attributes["ad_country"].asString(), "(null)");

    clearEvents();
    E::trackInterstitialAdEventWithLocationAndProvider(1, std::string("backToMenu"), std::string("somebody"));
    E::trackVideoAdEventAndProvider(1, std::nullopt);
    EXPECT_TRUE(tagged.empty());
    EXPECT_TRUE(serviceNames().empty());
}

TEST_F(AdsControllerEventsTest, CampaignsReachOnlyOurOwnClientAndVideosCarryNoLocation) {
    E::trackBannerAdEventWithLocationAndProviderAndCampaign(3, std::string("map"), std::string("larkpromo"),
                                                            AdCampaignIds{"17", "900000003"});
    EXPECT_EQ(tagged.back().attributes["campaign_id"].asString(), "17");
    EXPECT_EQ(tagged.back().attributes["campaign_app_id"].asString(), "900000003");
    // The campaign ids stay out of the service's parameters.
    EXPECT_FALSE(service->calls().back().parameters.contains("campaign_id"));

    E::trackVideoAdEventAndProvider(2, std::string("vungle"));
    EXPECT_EQ(tagged.back().name, "ad:v:vu:v");
    EXPECT_FALSE(tagged.back().attributes.contains("ad_location"));
    EXPECT_EQ(tagged.back().attributes["ad_type"].asString(), "v");

    E::trackRemoteConfigWrongType("ad_mob_id");
    EXPECT_EQ(tagged.back().name, "RemoteConfig_WrongType_ad_mob_id");
    EXPECT_EQ(service->calls().back().kind, RecordingAnalyticsService::Call::Event);
}

}  // namespace
}  // namespace qm
