/*
 * Tests the shared controller that decides whether an interstitial may show, walks the listed
 * providers until one shows, and reports the outcome as tagged events. A provider takes part in a
 * walk when it is both listed and built, and the others are passed over. The tests drive the
 * clock, the device and the scripted networks, then read the event names and the controller's
 * state. Remote configuration, change notifications and banner clicks go through the same
 * instance.
 */
#include "libs/ads/AdsController.h"

#include <gtest/gtest.h>

#include "core/Json.h"
#include "core/NotificationCenter.h"
#include "core/UserDefaults.h"
#include "libs/ads/AdsControllerAdapterRegistry.h"
#include "libs/ads/AdsControllerInterstitialProtocol.h"
#include "platform/headless/FixedDevice.h"
#include "platform/headless/ScriptedInterstitials.h"
#include "support/AdsTest.h"
#include "support/LogCapture.h"
#include "ui/ViewController.h"

namespace qm {
namespace {

class AdsControllerTest : public test::AdsTest {
protected:
    // Asks for the instance at each call, because resetInstance() replaces it and a stored
    // reference would go stale.
    AdsController& ads() { return AdsController::instance(); }
    // Chartboost started with ids, its network filling at once.
    void withChartboost() {
        network("chartboost")->setFillsAtOnce(true);
        ads().initChartboostWithIdSignature("0123456789abcdef01234567", "0123456789abcdef0123456789abcdef01234567");
    }
};

TEST_F(AdsControllerTest, TheFirstSessionLastsFiveMinutesFromTheFirstLaunch) {
    ads().checkFirstSession();
    EXPECT_TRUE(ads().isFirstSession());
    EXPECT_TRUE(UserDefaults::standard().objectForKey(AdsController::kHasLaunchedOnceKey).isDate());
    // The limit is 300 seconds: 299 is still inside and 301 is past it. The flag is read again
    // after didBecomeActive(), which works it out from the stored launch date.
    advance(299);
    ads().didBecomeActive();
    EXPECT_TRUE(ads().isFirstSession());
    advance(2);
    ads().didBecomeActive();
    EXPECT_FALSE(ads().isFirstSession());
}

TEST_F(AdsControllerTest, TheGate) {
    withChartboost();
    EXPECT_TRUE(ads().shouldShowInstersticial());  // none shown yet
    ads().setMinInterstitialIntervalInSec(120);
    ads().setHasShowedInterstitialToNow();
    // The interval has to be exceeded, not just reached: at exactly 120 seconds the gate is still
    // closed, and a hundredth later it opens.
    advance(120);
    EXPECT_FALSE(ads().shouldShowInstersticial());
    advance(0.01);
    EXPECT_TRUE(ads().shouldShowInstersticial());

    // The first session closes the gate by itself, though the interval has passed, until the
    // separate switch allows it.
    ads().setIsFirstSession(true);
    EXPECT_FALSE(ads().shouldShowInstersticial());
    ads().setIsInterstitialEnabledOnFirstSession(true);
    EXPECT_TRUE(ads().shouldShowInstersticial());

    // Versions compare by number: as text "10.0" would sort before "6.0" and be refused.
    struct Case {
        const char* version;
        bool allowed;
    } versions[] = {{"5.1.1", false}, {"6.0", true}, {"6.1", true}, {"10.0", true}};
    for (const Case& c : versions) {
        device->setSystemVersion(c.version);
        EXPECT_EQ(ads().shouldShowInstersticial(), c.allowed) << c.version;
    }

    // The interval has passed and the version is still 10.0 from the loop, so the purchase alone
    // closes the gate.
    ads().setUserDidPurchase();
    EXPECT_FALSE(ads().shouldShowInstersticial());
    clearEvents();
    ads().showInterstitialAtLocation("backToMenu");
    EXPECT_TRUE(taggedNames().empty());  // no failure event behind a closed gate
}

TEST_F(AdsControllerTest, TheShowWalkTakesTheFirstProviderThatShows) {
    auto screen = std::make_shared<ViewController>();
    for (bool withScreen : {true, false}) {
        SCOPED_TRACE(withScreen ? "with a screen" : "without a screen");
        // A fresh instance, so that the date of the ad shown in the first pass cannot satisfy or
        // spoil the check in the second.
        AdsController::resetInstance();
        ads().setRootViewController(screen.get());
        ads().initChartboostWithIdSignature("0123456789abcdef01234567", "0123456789abcdef0123456789abcdef01234567");
        ads().initFlurry();
        ads().setInterstitialProviders({"chartboost", "flurry"});
        // Only Flurry has an ad, so Chartboost, listed first, has to fail before the walk reaches
        // it.
        network("flurry")->deliverLoaded("missionViewController");
        clearEvents();

        ads().showInterstitialAtLocationAtViewController("missionViewController", withScreen ? screen.get() : nullptr);
        if (withScreen) {
            EXPECT_EQ(taggedNames(), (std::vector<std::string>{"ad:i:cb:f:missionViewController:BR",
                                                               "ad:i:fl:i:missionViewController:BR",
                                                               "ad:i:any:i:missionViewController:BR"}));
            EXPECT_TRUE(ads().lastIntersticialDate().has_value());
            // The cast needs the exact stored type and throws on any other, so it checks the kind
            // of pointer as well as its value.
            EXPECT_EQ(std::any_cast<ViewController*>(network("flurry")->lastScreen()), screen.get());
        } else {
            // Flurry refuses without a screen and tags nothing itself, so the list has
            // Chartboost's failure and then the global one. The root controller set above does not
            // stand in for the missing screen.
            EXPECT_EQ(taggedNames(), (std::vector<std::string>{"ad:i:cb:f:missionViewController:BR",
                                                               "ad:i:any:f:missionViewController:BR"}));
            EXPECT_FALSE(ads().lastIntersticialDate().has_value());
        }
    }
}

TEST_F(AdsControllerTest, OnlyAbsentAdaptersGiveTheGlobalFailureAtEveryAllowedRequest) {
    test::LogCapture log(LogLevel::Info);
    ads().setInterstitialProviders({"larkpromo", "heyzap", "mopub"});
    // Ids are supplied, so the log messages below are about the absent classes and not about
    // missing settings.
    ads().setHeyzapId("h");
    ads().setMoPubIntsAdUnitId("m");
    ads().initInterstitialProviders();
    EXPECT_TRUE(log.contains("Could not find the heyzap manager"));
    EXPECT_TRUE(log.contains("Could not find the mopub manager"));
    // A request that shows nothing does not start the waiting interval, so three requests in a row
    // give three failures.
    for (int request = 0; request < 3; ++request) ads().showInterstitialAtLocation("backToMenu");
    EXPECT_EQ(taggedNames(), std::vector<std::string>(3, "ad:i:any:f:backToMenu:BR"));

    // A class of ours that is absent is skipped the same way.
    AdsControllerAdapterRegistry::shared().removeClass("AdsControllerInterstitialAppLovin");
    ads().initAppLovin();
    EXPECT_TRUE(log.contains("Could not find the app lovin manager"));
    EXPECT_EQ(ads().adapter("applovin"), nullptr);
}

TEST_F(AdsControllerTest, ProvidersAreBuiltAsListedAndOnlyWhileSwitchedOn) {
    ads().setChartboostId("0123456789abcdef01234567");
    ads().setChartboostSignature("0123456789abcdef0123456789abcdef01234567");
    ads().setInterstitialProviders({"chartboost", "applovin", "iads"});
    ads().initInterstitialProviders();
    // Kept to tell later whether the controller still holds this same adapter or a new one.
    auto chartboost = ads().adapter("chartboost");
    ASSERT_NE(chartboost, nullptr);
    EXPECT_NE(ads().adapter("applovin"), nullptr);
    EXPECT_NE(ads().adapter("iads"), nullptr);
    EXPECT_EQ(ads().adapter("flurry"), nullptr);

    // While interstitials are off, building does nothing at all: the old adapter is neither
    // replaced nor removed, and the newly listed one is not made.
    ads().setIsInterstitialEnabled(false);
    ads().setInterstitialProviders({"chartboost", "flurry"});
    ads().initInterstitialProviders();
    EXPECT_EQ(ads().adapter("chartboost"), chartboost);  // the existing ones stay
    EXPECT_EQ(ads().adapter("flurry"), nullptr);
    ads().setIsInterstitialEnabled(true);
    ads().initInterstitialProviders();
    EXPECT_NE(ads().adapter("chartboost"), chartboost);  // fresh ones
}

TEST_F(AdsControllerTest, SwitchesPostOnlyOnChange) {
    int interstitial = 0, banner = 0;
    auto& center = NotificationCenter::defaultCenter();
    center.addObserver(this, AdsController::kInterstitialEnabledChanged, [&](const Notification&) { ++interstitial; });
    center.addObserver(this, AdsController::kBannerEnabledChanged, [&](const Notification&) { ++banner; });
    // Both switches are on from the start, so setting them to true again is no change.
    ads().setIsBannerEnabled(true);
    ads().setIsInterstitialEnabled(true);
    EXPECT_EQ(banner + interstitial, 0);
    ads().setIsBannerEnabled(false);
    ads().setIsInterstitialEnabled(false);
    ads().setIsInterstitialEnabled(false);
    EXPECT_EQ(banner, 1);
    EXPECT_EQ(interstitial, 1);
    // This posts the banner notification although no switch has changed, so observers must not
    // take it as proof of a change.
    ads().didBecomeActive();  // every slot re-sorts
    EXPECT_EQ(banner, 2);
    // The observers refer to counters on this test's stack, so they have to go before it returns.
    center.removeObserver(this);
}

TEST_F(AdsControllerTest, CachingWalksEveryListedAdapterUnlessTheFirstSessionForbids) {
    withChartboost();
    ads().initAppLovin();
    // "heyzap" has no adapter; the walk passes over it.
    ads().setInterstitialProviders({"applovin", "chartboost", "heyzap"});
    ads().cacheInterstitial("backToMenu");
    // Chartboost's network fills at once, so its ad is already there, while AppLovin has only sent
    // its request under its one shared name.
    EXPECT_TRUE(ads().hasCachedInterstitialAtWithProvider("backToMenu", "chartboost"));
    EXPECT_EQ(network("applovin")->requests().back(), "cache:interstitial");

    network("chartboost")->clearRequests();
    ads().setIsFirstSession(true);
    ads().cacheLocation("missionViewController");
    EXPECT_TRUE(network("chartboost")->requests().empty());
    // The refused call is not recorded either: the list still has only the request made before the
    // first session was switched on.
    EXPECT_EQ(ads().interstitialRequests(), std::vector<std::string>{"cache:backToMenu"});
}

TEST_F(AdsControllerTest, TheConfigurationDocument) {
    int posts = 0;
    NotificationCenter::defaultCenter().addObserver(this, AdsController::kBannerEnabledChanged,
                                                    [&posts](const Notification&) { ++posts; });
    // The 7 is dropped from the list, the number 0 is taken as false, and the unknown key is
    // passed over without an event.
    ads().setValuesFromKey(*parseJson(R"({"min_interstitial_interval": 45, "is_interstitial_enabled": false,
        "is_interstitial_enabled_on_first_session": true, "interstitial_provider_list": ["applovin", 7, "iads"],
        "is_banner_enabled": 0, "is_banner_enabled_on_first_session": false, "banner_provider_list": ["admob"],
        "ad_mob_id": "ca-app-pub-1111111111111111/2222222222", "unknown": 1})"),
                           "ads_config");
    EXPECT_DOUBLE_EQ(ads().minInterstitialIntervalInSec(), 45);
    EXPECT_FALSE(ads().isInterstitialEnabled());
    EXPECT_TRUE(ads().isInterstitialEnabledOnFirstSession());
    EXPECT_EQ(ads().interstitialProviders(), (std::vector<std::string>{"applovin", "iads"}));
    EXPECT_FALSE(ads().isBannerEnabled());
    EXPECT_FALSE(ads().isBannerEnabledOnFirstSession());
    EXPECT_EQ(ads().bannerProviders(), std::vector<std::string>{"admob"});
    EXPECT_EQ(ads().adMobUnitID(), "ca-app-pub-1111111111111111/2222222222");
    EXPECT_EQ(posts, 0);  // written straight in
    EXPECT_TRUE(taggedNames().empty());

    // Values of the wrong type leave the earlier settings in place: the text "30" is not turned
    // into a number, so the interval stays 45. Each bad key is reported once, in alphabetical
    // order and not in the order of the document.
    ads().setValuesFromKey(*parseJson(R"({"min_interstitial_interval": "30", "interstitial_provider_list": "iads",
        "ad_mob_id": 5})"),
                           "ads_config");
    EXPECT_DOUBLE_EQ(ads().minInterstitialIntervalInSec(), 45);
    EXPECT_EQ(ads().interstitialProviders(), (std::vector<std::string>{"applovin", "iads"}));
    EXPECT_EQ(taggedNames(), (std::vector<std::string>{"RemoteConfig_WrongType_ad_mob_id",
                                                       "RemoteConfig_WrongType_interstitial_provider_list",
                                                       "RemoteConfig_WrongType_min_interstitial_interval"}));
    EXPECT_EQ(serviceNames(), taggedNames());

    clearEvents();
    // A document that is not a dictionary is ignored as a whole, with no report.
    ads().setValuesFromKey(*parseJson(R"(["min_interstitial_interval", 1])"), "ads_config");
    EXPECT_DOUBLE_EQ(ads().minInterstitialIntervalInSec(), 45);
    EXPECT_TRUE(taggedNames().empty());
    NotificationCenter::defaultCenter().removeObserver(this);
}

TEST_F(AdsControllerTest, BannerClicksBecomeBannerEvents) {
    // Makes sure the controller exists before the first post; a notification with nobody listening
    // is lost.
    ads();
    auto& center = NotificationCenter::defaultCenter();
    center.post("adMobBannerClicked");
    center.post("iAdBannerClicked");
    center.post("inMobiBannerClicked");
    center.post("moPubBannerClicked");
    // The location travels in the notification's info. The four posts above carry none, so their
    // attribute reads "(null)".
    Value info = Value::dictionary();
    info.set("location", "map");
    center.post("larkPromoBannerClicked", nullptr, info);
    EXPECT_EQ(taggedNames(), (std::vector<std::string>{"ad:b:am:c", "ad:b:ia:c", "ad:b:im:c", "ad:b:mp:c", "ad:b:lp:c"}));
    EXPECT_EQ(tagged.front().attributes["ad_location"].asString(), "(null)");
    EXPECT_EQ(tagged.back().attributes["ad_location"].asString(), "map");
}

}  // namespace
}  // namespace qm
