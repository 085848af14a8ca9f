// The four interstitial adapters over scripted networks.
#include <gtest/gtest.h>

#include <optional>

#include "libs/ads/AdsControllerInterstitialAppLovin.h"
#include "libs/ads/AdsControllerInterstitialChartboost.h"
#include "libs/ads/AdsControllerInterstitialController.h"
#include "libs/ads/AdsControllerInterstitialFlurry.h"
#include "libs/ads/AdsControllerInterstitialIAds.h"
#include "platform/headless/FixedDevice.h"
#include "platform/headless/ScriptedInterstitials.h"
#include "support/AdsTest.h"
#include "ui/ViewController.h"

namespace qm {
namespace {

constexpr const char* kId = "0123456789abcdef01234567";
constexpr const char* kSignature = "0123456789abcdef0123456789abcdef01234567";

// Keeps what the listener list delivers.
struct Heard : AdsControllerInterstitialDelegate {
    // Kind and location in the order they arrived, with "none" for a call that names no location.
    std::vector<std::string> calls;
    void userDismiss(const std::optional<std::string>& l) override { calls.push_back("dismiss:" + l.value_or("none")); }
    void userClicked(const std::optional<std::string>& l) override { calls.push_back("click:" + l.value_or("none")); }
};

// An arbiter that turns down each request, used to tell a refusal from a lack of ads.
struct Refusing : AdsControllerInterstitialController {
    bool shouldDisplayInterstitial() override { return false; }
};

class AdaptersTest : public test::AdsTest {
protected:
    void SetUp() override {
        AdsTest::SetUp();
        // One list goes to every adapter a test builds, so the calls of several adapters gather in
        // the same record.
        listeners = std::make_shared<InterstitialDelegateList>();
        heard = std::make_shared<Heard>();
        listeners->add(heard);
    }
    std::shared_ptr<InterstitialDelegateList> listeners;
    std::shared_ptr<Heard> heard;
};

TEST_F(AdaptersTest, ChartboostWithoutBothIdsNeverStartsAndItsShowsFail) {
    // One empty id is enough to keep the adapter from starting, so each is left out in turn.
    for (auto [id, signature] : {std::pair{"", kSignature}, std::pair{kId, ""}}) {
        auto adapter = AdsControllerInterstitialChartboost::
            initWithChartboostIdAndChartboostSignatureAndMulticastInterstitialDelegate(id, signature, listeners);
        // The network would answer a cache request immediately, so the empty request list below
        // means that the adapter itself asked for nothing.
        network("chartboost")->setFillsAtOnce(true);
        adapter->startSession();
        adapter->cacheAdAtLocation("backToMenu");
        EXPECT_TRUE(network("chartboost")->requests().empty());
        clearEvents();
        EXPECT_FALSE(adapter->showAdAtLocation("backToMenu"));
        EXPECT_EQ(taggedNames(), std::vector<std::string>{"ad:i:cb:f:backToMenu:BR"});
    }
}

TEST_F(AdaptersTest, ChartboostShowsWithTwoImpressionsAndCountsEachCloseOnce) {
    auto adapter = AdsControllerInterstitialChartboost::
        initWithChartboostIdAndChartboostSignatureAndMulticastInterstitialDelegate(kId, kSignature, listeners);
    auto net = network("chartboost");
    adapter->startSession();
    // The request reads start, id, signature and a test flag; the flag is 0 here and 1 in the
    // Flurry test, which passes true for test mode.
    EXPECT_EQ(net->requests().front(), std::string("start:") + kId + ":" + kSignature + ":0");
    adapter->cacheAdAtLocation("backToMenu");
    net->deliverClosed("backToMenu");   // nothing is up
    net->deliverFailed("elsewhere");    // never asked for
    net->deliverLoaded("backToMenu");
    EXPECT_TRUE(taggedNames().empty());

    EXPECT_TRUE(adapter->showAdAtLocation("backToMenu"));
    // One impression is tagged twice, first under the provider's own code and then under "any",
    // the code of "global".
    EXPECT_EQ(tagged[0].attributes["ad_provider"].asString(), "cb");
    EXPECT_EQ(tagged[1].attributes["ad_provider"].asString(), "any");
    EXPECT_EQ(net->requests().back(), "cache:backToMenu");  // the next one
    // Four answers arrive but two count: after the first close nothing is up, so the second close
    // and the late click leave no event and reach no listener.
    net->deliverClicked("backToMenu");
    net->deliverClosed("backToMenu");
    net->deliverClosed("backToMenu");
    net->deliverClicked("backToMenu");
    EXPECT_EQ(taggedNames(), (std::vector<std::string>{"ad:i:cb:i:backToMenu:BR", "ad:i:any:i:backToMenu:BR",
                                                       "ad:i:cb:c:backToMenu:BR", "ad:i:cb:d:backToMenu:BR"}));
    // The events are already tagged at this point, while what the listeners heard is read after
    // deliver().
    deliver();
    EXPECT_EQ(heard->calls, (std::vector<std::string>{"click:backToMenu", "dismiss:backToMenu"}));

    // The arbiter is asked before the network puts an ad up.
    adapter->setInterstitialController(std::make_shared<Refusing>());
    // An ad is loaded first, so the arbiter's refusal is what makes the show fail. It is tagged
    // like any other failed show, under "cb".
    net->deliverLoaded("backToMenu");
    clearEvents();
    EXPECT_FALSE(adapter->showAdAtLocation("backToMenu"));
    EXPECT_EQ(taggedNames(), std::vector<std::string>{"ad:i:cb:f:backToMenu:BR"});
}

TEST_F(AdaptersTest, AppLovinLoadsOneAdForEveryLocationAndTagsItWithWhereItShowed) {
    auto adapter = AdsControllerInterstitialAppLovin::initWithMulticastInterstitialDelegate(listeners);
    auto net = network("applovin");
    adapter->startSession();
    adapter->cacheAdAtLocation("missionViewController");
    adapter->cacheAdAtLocation("backToMenu");
    // Two cache calls make one request, because the first is still pending and both locations
    // share the one ad named "interstitial". The ids in the start request are empty.
    EXPECT_EQ(net->requests(), (std::vector<std::string>{"start:::0", "cache:interstitial"}));
    EXPECT_TRUE(adapter->isRequestingAd());
    net->deliverLoaded("interstitial");
    EXPECT_TRUE(adapter->isAdAvailableAtLocation("anywhere"));

    EXPECT_TRUE(adapter->showAdAtLocation("backToMenu"));
    // The network names the ad "interstitial", but the events and the listeners get "backToMenu",
    // the location remembered from the show. The second close is dropped. Unlike Chartboost, this
    // adapter tags no impression under "any".
    net->deliverClosed("interstitial");
    net->deliverClosed("interstitial");
    EXPECT_EQ(taggedNames(), (std::vector<std::string>{"ad:i:al:i:backToMenu:BR", "ad:i:al:d:backToMenu:BR"}));
    deliver();
    EXPECT_EQ(heard->calls, std::vector<std::string>{"dismiss:backToMenu"});
    EXPECT_EQ(net->requests().back(), "cache:interstitial");  // the next one is on its way

    clearEvents();
    // The next ad has been requested but not loaded, so this show fails.
    EXPECT_FALSE(adapter->showAdAtLocation("missionViewController"));
    EXPECT_EQ(taggedNames(), std::vector<std::string>{"ad:i:al:f:missionViewController:BR"});
}

TEST_F(AdaptersTest, FlurryShowsOnlyOverAScreen) {
    auto screen = std::make_shared<ViewController>();
    auto adapter = AdsControllerInterstitialFlurry::initWithRootControllerTestModeAndMulticastInterstitialDelegate(
        nullptr, true, listeners);
    auto net = network("flurry");
    adapter->startSession();
    EXPECT_EQ(net->requests().front(), "start:::1");
    adapter->cacheAdAtLocation("missionViewController");
    net->deliverLoaded("missionViewController");
    // An ad is loaded, but there is no root controller and no screen is passed. The adapter
    // answers false without a failure event.
    EXPECT_FALSE(adapter->showAdAtLocation("missionViewController"));
    EXPECT_TRUE(taggedNames().empty());

    // The refusal above did not use up the ad: the same one shows as soon as a screen is given.
    EXPECT_TRUE(adapter->showAdAtLocationAtViewController("missionViewController", screen.get()));
    net->deliverClosed("missionViewController");
    EXPECT_EQ(taggedNames(), (std::vector<std::string>{"ad:i:fl:i:missionViewController:BR",
                                                       "ad:i:any:i:missionViewController:BR",
                                                       "ad:i:fl:d:missionViewController:BR"}));
    clearEvents();
    // With a screen but no ad left, the failure is tagged, unlike the refusal for want of a
    // screen.
    EXPECT_FALSE(adapter->showAdAtLocationAtViewController("missionViewController", screen.get()));
    EXPECT_EQ(taggedNames(), std::vector<std::string>{"ad:i:fl:f:missionViewController:BR"});
}

TEST_F(AdaptersTest, TheSystemInterstitialNeedsATabletOrSystemSeven) {
    auto screen = std::make_shared<ViewController>();
    // Either condition is enough: the tablet gets through on 6.1 and the phone on 7.0, while the
    // phone on 6.1 meets neither.
    struct Case {
        Idiom idiom;
        const char* version;
        bool works;
    } cases[] = {{Idiom::Phone, "6.1", false}, {Idiom::Tablet, "6.1", true}, {Idiom::Phone, "7.0", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version);
        // Set before the adapter is built, so that both its construction and its start see the
        // device of this case.
        device->setIdiom(c.idiom);
        device->setSystemVersion(c.version);
        auto adapter = AdsControllerInterstitialIAds::initWithMulticastInterstitialDelegate(listeners);
        auto net = network("iads");
        // Requests from an earlier case would hide whether this start asked for anything.
        net->clearRequests();
        clearEvents();
        adapter->startSession();
        if (!c.works) {
            EXPECT_TRUE(net->requests().empty());
            EXPECT_FALSE(adapter->showAdAtLocationAtViewController("backToMenu", screen.get()));
            // On an unsupported device the adapter is silent: no request and no failure event,
            // only false.
            EXPECT_TRUE(taggedNames().empty());
            continue;
        }
        // Starting the session asks for the ad by itself; no cache call was made.
        EXPECT_EQ(net->requests().back(), "cache:interstitial");
        net->deliverLoaded("interstitial");
        EXPECT_TRUE(adapter->showAdAtLocationAtViewController("backToMenu", screen.get()));
        EXPECT_EQ(taggedNames(), (std::vector<std::string>{"ad:i:ia:i:backToMenu:BR", "ad:i:any:i:backToMenu:BR"}));
        net->deliverClicked("interstitial");
        deliver();
        // The click reaches the listeners without a location, although the show was given one.
        EXPECT_EQ(heard->calls.back(), "click:none");
        EXPECT_FALSE(adapter->showAdAtLocation("backToMenu"));
        heard->calls.clear();
    }
}

}  // namespace
}  // namespace qm
