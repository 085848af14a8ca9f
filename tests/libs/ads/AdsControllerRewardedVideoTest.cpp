// The rewarded-video layer over scripted networks: the preference walk, the
// adapters' video events, the weakly held listeners and "ads_video_config".
#include "libs/ads/AdsControllerRewardedVideo.h"

#include <gtest/gtest.h>

#include "core/Json.h"
#include "core/NotificationCenter.h"
#include "libs/ads/AdsControllerRewardedVideoAppLovin.h"
#include "platform/headless/ScriptedAdNetwork.h"
#include "support/AdsTest.h"
#include "support/LogCapture.h"

namespace qm {
namespace {

// Counts the rewards it is told of; onWatched lets a test change the listener list in the middle
// of a delivery.
struct Listener : AdsControllerRewardedVideoDelegate {
    int watched = 0;
    std::function<void()> onWatched;
    void watchedFullVideo() override {
        ++watched;
        if (onWatched) onWatched();
    }
};

class AdsControllerRewardedVideoTest : public test::AdsTest {
protected:
    AdsControllerRewardedVideo& videos() { return AdsControllerRewardedVideo::instance(); }
    std::shared_ptr<ScriptedRewardedVideos> network(const std::string& provider) { return ads->scriptedVideos(provider); }
    // AppLovin registered and listed after "vungle", with a loaded video.
    void withLoadedAppLovin() {
        // "vungle" is listed first but has no adapter here, so a show that succeeds must have
        // stepped over it.
        videos().setProvidersPreferenceList(std::vector<std::string>{"vungle", "applovin"});
        videos().initAppLovin();
        videos().loadOneVideo();
        network("applovin")->deliverLoaded();
        // Drops the events of the loading, so that a test's list begins with its own show.
        clearEvents();
    }
};

TEST_F(AdsControllerRewardedVideoTest, TheFirstListedAdapterWithAVideoShowsIt) {
    withLoadedAppLovin();
    EXPECT_TRUE(videos().isVideoAvailable());
    EXPECT_TRUE(videos().showOneVideoOnTopOfController(nullptr));
    EXPECT_EQ(taggedNames(), std::vector<std::string>{"ad:v:al:i"});
    EXPECT_EQ(tagged[0].attributes["ad_provider"].asString(), "al");
    EXPECT_EQ(network("applovin")->shownCount(), 1);

    // No list, or a list naming no adapter: no.
    videos().setProvidersPreferenceList(std::vector<std::string>{"adcolony"});
    EXPECT_FALSE(videos().showOneVideoOnTopOfController(nullptr));
    videos().setProvidersPreferenceList(std::nullopt);
    EXPECT_FALSE(videos().showOneVideoOnTopOfController(nullptr));
    EXPECT_FALSE(videos().isVideoAvailable());
}

TEST_F(AdsControllerRewardedVideoTest, WithoutAVideoTheAdapterFailsAndLoads) {
    videos().setProvidersPreferenceList(std::vector<std::string>{"applovin"});
    videos().initAppLovin();
    EXPECT_FALSE(videos().showOneVideoOnTopOfController(nullptr));
    // A show with no video tags its failure first and then asks for one, so the next attempt may
    // succeed. Registering the adapter had sent only "start:".
    EXPECT_EQ(taggedNames(), (std::vector<std::string>{"ad:v:al:f", "ad:v:al:r"}));
    EXPECT_EQ(network("applovin")->requests(), (std::vector<std::string>{"start:", "load"}));
    network("applovin")->deliverFailed();
    // A failed load is "rf", kept apart from "f", the failed show.
    EXPECT_EQ(taggedNames().back(), "ad:v:al:rf");
}

TEST_F(AdsControllerRewardedVideoTest, AVideoWatchedToTheEndTellsEveryListenerOnce) {
    withLoadedAppLovin();
    auto first = std::make_shared<Listener>(), second = std::make_shared<Listener>();
    videos().addRewardedVideoDelegate(first);
    videos().addRewardedVideoDelegate(second);
    videos().addRewardedVideoDelegate(first);  // once only
    ASSERT_TRUE(videos().showOneVideoOnTopOfController(nullptr));
    // A video that ended at 100 with the flag true counts as watched: one "v" event, and one call
    // for each listener, even for the one added twice.
    network("applovin")->deliverEnded(100, true);
    EXPECT_EQ(taggedNames(), (std::vector<std::string>{"ad:v:al:i", "ad:v:al:v"}));
    EXPECT_EQ(first->watched, 1);
    EXPECT_EQ(second->watched, 1);
}

TEST_F(AdsControllerRewardedVideoTest, ClosedBeforeTheEndPaysNothing) {
    withLoadedAppLovin();
    auto listener = std::make_shared<Listener>();
    videos().addRewardedVideoDelegate(listener);
    ASSERT_TRUE(videos().showOneVideoOnTopOfController(nullptr));
    // Ended at 40 with the flag false, it leaves no "v" event and pays no reward; hiding it then
    // gives the plain close "d" and a new load.
    network("applovin")->deliverEnded(40, false);
    network("applovin")->deliverHidden();
    EXPECT_EQ(listener->watched, 0);
    EXPECT_EQ(taggedNames(), (std::vector<std::string>{"ad:v:al:i", "ad:v:al:d", "ad:v:al:r"}));
}

TEST_F(AdsControllerRewardedVideoTest, TheCloseTellsWhetherThePlayerWentThroughAndLoadsAgain) {
    // A click and the close after it leave one event between them, "c"; a close alone leaves "d".
    // The clicked case runs first, so the "d" of the second also shows that the earlier click was
    // forgotten.
    struct Case {
        bool clicked;
        const char* closed;
    } cases[] = {{true, "ad:v:al:c"}, {false, "ad:v:al:d"}};
    withLoadedAppLovin();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.closed);
        // Each round ends with a new load request, which has to be answered before the next show
        // can succeed.
        network("applovin")->deliverLoaded();
        clearEvents();
        network("applovin")->clearRequests();
        ASSERT_TRUE(videos().showOneVideoOnTopOfController(nullptr));
        if (c.clicked) network("applovin")->deliverClicked();
        network("applovin")->deliverHidden();
        EXPECT_EQ(taggedNames(), (std::vector<std::string>{"ad:v:al:i", c.closed, "ad:v:al:r"}));
        EXPECT_EQ(network("applovin")->requests(), (std::vector<std::string>{"show", "load"}));
    }
}

TEST_F(AdsControllerRewardedVideoTest, AdaptersAreRegisteredOnceAndAbsentClassesAreLogged) {
    videos().initAppLovin();
    videos().initAppLovin();
    // The second call found the adapter registered and did not start it again. AppLovin waits to
    // be asked for its first video, unlike the adapter below.
    EXPECT_EQ(network("applovin")->requests(), std::vector<std::string>{"start:"});

    // The launch's "vungle" adapter starts with the store id and loads at once.
    videos().initVungleWithAppId("900000001");
    EXPECT_EQ(network("vungle")->requests(), (std::vector<std::string>{"start:900000001", "load"}));
    EXPECT_EQ(taggedNames(), std::vector<std::string>{"ad:v:vu:r"});
    ASSERT_NE(videos().adapter("vungle"), nullptr);

    test::LogCapture log(LogLevel::Info);
    // No class for this provider is registered, so the call logs a message and builds nothing.
    videos().initAdColonyWithAppIdZoneId("app", "zone");
    AdsControllerRewardedVideo::removeAdapterClass("AdsControllerRewardedVideoVungle");
    // The adapter built above is still registered, yet the message appears, so the class is looked
    // up even when an adapter exists.
    videos().initVungleWithAppId("900000001");
    EXPECT_TRUE(log.contains("Could not find the ad colony manager"));
    EXPECT_TRUE(log.contains("Could not find the vungle manager"));
    EXPECT_EQ(videos().adapter("adcolony"), nullptr);

    // The provider list decides which are built.
    AdsControllerRewardedVideo::resetInstance();
    // Puts back the class removed above, without which "vungle" could not be built here.
    AdsControllerRewardedVideo::resetAdapterClasses();
    videos().setProvidersPreferenceList(std::vector<std::string>{"vungle"});
    videos().initVideoProviders();
    EXPECT_NE(videos().adapter("vungle"), nullptr);
    EXPECT_EQ(videos().adapter("applovin"), nullptr);
}

TEST_F(AdsControllerRewardedVideoTest, RemovedAndDestroyedListenersHearNothing) {
    withLoadedAppLovin();
    auto removed = std::make_shared<Listener>(), kept = std::make_shared<Listener>();
    auto destroyed = std::make_shared<Listener>();
    videos().addRewardedVideoDelegate(removed);
    videos().addRewardedVideoDelegate(destroyed);
    videos().addRewardedVideoDelegate(kept);
    videos().removeRewardedVideoDelegate(removed.get());
    // The list does not keep its listeners alive; a dead one is skipped, and it is missing from
    // the count at the end.
    destroyed.reset();  // gone without removing itself
    // A listener that removes itself while it is told does not stop the others.
    kept->onWatched = [this, &kept] { videos().removeRewardedVideoDelegate(kept.get()); };
    auto last = std::make_shared<Listener>();
    // Added after the listener that removes itself, so it is the one a walk over a shrinking list
    // would miss.
    videos().addRewardedVideoDelegate(last);
    // The listeners are told through this notification, so posting it stands for a watched video
    // without any network.
    NotificationCenter::defaultCenter().post(AdsControllerRewardedVideo::kFullVideoWatched);
    EXPECT_EQ(removed->watched, 0);
    EXPECT_EQ(kept->watched, 1);
    EXPECT_EQ(last->watched, 1);
    // Four were added: one was removed, one destroyed and one removed itself, which leaves the
    // last.
    EXPECT_EQ(videos().rewardedVideoDelegateCount(), 1u);
}

TEST_F(AdsControllerRewardedVideoTest, TheConfigurationDocument) {
    const std::vector<std::string> launch{"vungle"};
    // Inside a list, entries that are not strings are dropped, so the 7 vanishes without a report.
    // A value that is no list keeps the old list and is reported. A document that is no
    // dictionary, or lacks the key, changes and reports nothing.
    struct Case {
        const char* json;
        std::vector<std::string> list;
        bool wrongType;
    } cases[] = {
        {R"({"rewarded_video_provider_list": ["applovin", 7, "vungle"], "other": 1})", {"applovin", "vungle"}, false},
        {R"({"rewarded_video_provider_list": "applovin"})", launch, true},
        {R"({"rewarded_video_provider_list": 3})", launch, true},
        {R"(["applovin"])", launch, false},
        {R"({})", launch, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        // Set again for each case, so that finding the launch list afterwards means the document
        // did not replace it.
        videos().setProvidersPreferenceList(launch);
        clearEvents();
        videos().setValuesFromKey(*parseJson(c.json), "ads_video_config");
        EXPECT_EQ(videos().providersPreferenceList(), c.list);
        EXPECT_EQ(taggedNames(), c.wrongType ? std::vector<std::string>{"RemoteConfig_WrongType_rewarded_video_provider_list"}
                                             : std::vector<std::string>{});
    }
}

}  // namespace
}  // namespace qm
