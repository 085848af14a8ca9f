/*
 * Exercises house interstitials on a virtual clock: how the fill setting is resolved, how a cached
 * ad becomes ready or fails, and what showing, clicking and closing it report. The fixture
 * installs a platform with recorded links and a presenter that stores each presentation, so a test
 * acts as the player by calling the stored callbacks. Listener events go into one list that is
 * compared as an exact sequence, so a repeated or misplaced event fails the test.
 */
#include "platform/desktop/HouseAdNetwork.h"

#include <gtest/gtest.h>

#include "core/Json.h"
#include "core/Settings.h"
#include "platform/Platform.h"
#include "platform/headless/RecordedLinks.h"
#include "support/TestSupport.h"

namespace qm {
namespace {

class HouseAdNetworkTest : public test::VirtualTimeTest {
protected:
    void SetUp() override {
        VirtualTimeTest::SetUp();
        links = std::make_shared<RecordedLinks>();
        Platform platform;
        platform.links = links;
        Platform::install(platform);
        // The flag is read on each call, so a test can turn the presenter down halfway through by
        // clearing it.
        ads.setPresenter([this](const HouseInterstitials::Presentation& ad) {
            shown.push_back(ad);
            return presents;
        });
    }
    // The platform and the settings are shared by the process; without the resets a fill set in
    // one test would carry over to the next.
    void TearDown() override {
        Platform::reset();
        Settings::reset();
        VirtualTimeTest::TearDown();
    }
    // A network whose callbacks are written down.
    std::shared_ptr<InterstitialAdNetwork> listened(const std::string& provider) {
        auto network = ads.interstitials(provider);
        InterstitialAdNetwork::Listener listener;
        for (const char* kind : {"loaded", "shown", "clicked", "closed"}) {
            auto record = [this, kind](const std::string& p) { heard.push_back(std::string(kind) + ":" + p); };
            if (std::string(kind) == "loaded") listener.loaded = record;
            if (std::string(kind) == "shown") listener.shown = record;
            if (std::string(kind) == "clicked") listener.clicked = record;
            if (std::string(kind) == "closed") listener.closed = record;
        }
        // This callback also gets an error text, so it can't share the lambda above; the text is
        // dropped and just the placement is compared.
        listener.failed = [this](const std::string& p, const std::string&) { heard.push_back("failed:" + p); };
        network->setListener(listener);
        return network;
    }

    HouseAdNetwork ads;
    std::shared_ptr<RecordedLinks> links;
    std::vector<HouseInterstitials::Presentation> shown;
    std::vector<std::string> heard;
    bool presents = true;
};

TEST_F(HouseAdNetworkTest, FillComesFromTheProvidersSettingElseFromAll) {
    // With all at 0.5 and chartboost at 0.25, flurry has no entry of its own and takes 0.5. Out of
    // range values are pulled to the nearest end, 7 to 1.0 and -1 to 0.0, and a string counts as
    // full fill.
    struct Case {
        const char* settings;
        double chartboost, flurry;
    } cases[] = {
        {R"({"all": 1.0})", 1.0, 1.0},
        {R"({"all": 0.5, "chartboost": 0.25})", 0.25, 0.5},
        {"0.75", 0.75, 0.75},
        {R"({"all": 7, "chartboost": -1})", 0.0, 1.0},  // clamped
        {R"("lots")", 1.0, 1.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.settings);
        Settings::reset();
        Settings::shared().set("ads.house.fill", *parseJson(c.settings));
        EXPECT_DOUBLE_EQ(HouseAdNetwork::fillFor("chartboost"), c.chartboost);
        EXPECT_DOUBLE_EQ(HouseAdNetwork::fillFor("flurry"), c.flurry);
    }
    // One provider name gives the same object each time, so a listener set through one handle
    // serves the others too.
    EXPECT_EQ(ads.interstitials("chartboost"), ads.interstitials("chartboost"));
    EXPECT_NE(ads.interstitials("chartboost"), ads.interstitials("applovin"));
}

TEST_F(HouseAdNetworkTest, AnAdLoadsAfterTheDelayAndFailsWithoutFill) {
    Settings::shared().set("ads.house.fill.flurry", 0.0);
    auto chartboost = listened("chartboost");
    chartboost->cache("backToMenu");
    // The second request for a placement already loading adds nothing: a single loaded event is
    // expected at the end.
    chartboost->cache("backToMenu");
    advance(HouseAdNetwork::loadDelay() - 0.1);
    EXPECT_FALSE(chartboost->isReady("backToMenu"));
    // The two steps add up to 0.1 seconds past the delay, which brackets the moment of loading
    // from both sides.
    advance(0.2);
    EXPECT_TRUE(chartboost->isReady("backToMenu"));
    auto flurry = listened("flurry");
    flurry->cache("backToMenu");
    advance(HouseAdNetwork::loadDelay() + 0.1);
    EXPECT_FALSE(flurry->isReady("backToMenu"));
    EXPECT_EQ(heard, (std::vector<std::string>{"loaded:backToMenu", "failed:backToMenu"}));
}

TEST_F(HouseAdNetworkTest, AShownAdOpensTheStorePageOnAClickAndClosesOnce) {
    auto network = listened("chartboost");
    EXPECT_FALSE(network->show("backToMenu", {}));  // nothing loaded
    network->cache("backToMenu");
    advance(HouseAdNetwork::loadDelay() + 0.1);
    int screen = 5;
    ASSERT_TRUE(network->show("backToMenu", std::any(&screen)));
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].placement, "backToMenu");
    // The screen travels through as an opaque value, and the cast must name the exact type put in,
    // int*.
    EXPECT_EQ(*std::any_cast<int*>(shown[0].screen), 5);
    EXPECT_FALSE(network->isReady("backToMenu"));
    shown[0].clicked();
    shown[0].closed();
    // Closing ends the presentation, so this second close and the late click add neither an event
    // nor an opened link.
    shown[0].closed();
    shown[0].clicked();
    EXPECT_EQ(heard, (std::vector<std::string>{"loaded:backToMenu", "shown:backToMenu", "clicked:backToMenu",
                                               "closed:backToMenu"}));
    EXPECT_EQ(links->opened(), std::vector<std::string>{HouseAdNetwork::clickUrl()});
    EXPECT_EQ(HouseAdNetwork::clickUrl(), "https://store.quietmeridian.invalid/app/id900000001");

    // A presenter that cannot put it up leaves the ad loaded.
    presents = false;
    // The first ad was used up when it was shown, so another has to be cached before the refusal
    // can be tested.
    network->cache("backToMenu");
    advance(HouseAdNetwork::loadDelay() + 0.1);
    EXPECT_FALSE(network->show("backToMenu", {}));
    EXPECT_TRUE(network->isReady("backToMenu"));
}

}  // namespace
}  // namespace qm
