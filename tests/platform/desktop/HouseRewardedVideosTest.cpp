// The house network's rewarded videos and banners on the virtual clock: a
// countdown pays only when it reaches 0, and clicks open the store page.
#include <gtest/gtest.h>

#include "core/Settings.h"
#include "platform/Platform.h"
#include "platform/desktop/HouseAdNetwork.h"
#include "platform/desktop/HouseBanners.h"
#include "platform/headless/RecordedLinks.h"
#include "support/TestSupport.h"

namespace qm {
namespace {

// Plays a rewarded video or a banner without a window: the presenter keeps each presentation, and
// the tests press its learnMore and close themselves. Events are kept as short strings in the
// order they came, while opened links are recorded apart, so a click can be checked on both sides.
class HouseRewardedVideosTest : public test::VirtualTimeTest {
protected:
    void SetUp() override {
        VirtualTimeTest::SetUp();
        links = std::make_shared<RecordedLinks>();
        Platform platform;
        platform.links = links;
        Platform::install(platform);
        ads.setVideoPresenter([this](const HouseRewardedVideos::Presentation& video) {
            shown.push_back(video);
            return true;
        });
    }
    void TearDown() override {
        Platform::reset();
        Settings::reset();
        VirtualTimeTest::TearDown();
    }
    // The "vungle" videos with a loaded video, their callbacks written down.
    std::shared_ptr<RewardedVideoAdNetwork> loadedVideos() {
        auto videos = ads.rewardedVideos("vungle");
        RewardedVideoAdNetwork::Listener listener;
        listener.loaded = [this] { heard.push_back("loaded"); };
        listener.shown = [this] { heard.push_back("shown"); };
        listener.ended = [this](double percent, bool watched) {
            // The percentage is cut to a whole number, and the first word tells whether the reward
            // was earned, as in "watched 100" or "ended 40".
            heard.push_back(std::string(watched ? "watched " : "ended ") + std::to_string(int(percent)));
        };
        listener.clicked = [this] { heard.push_back("clicked"); };
        listener.hidden = [this] { heard.push_back("hidden"); };
        videos->setListener(listener);
        videos->load();
        advance(HouseAdNetwork::loadDelay() + 0.1);
        return videos;
    }

    HouseAdNetwork ads;
    std::shared_ptr<RecordedLinks> links;
    std::vector<HouseRewardedVideos::Presentation> shown;
    std::vector<std::string> heard;
};

TEST_F(HouseRewardedVideosTest, TheVideoIsWatchedOnlyWhenTheCountdownReachesZero) {
    EXPECT_DOUBLE_EQ(HouseAdNetwork::videoSeconds(), 15);
    auto videos = loadedVideos();
    ASSERT_TRUE(videos->isReady());
    ASSERT_TRUE(videos->show({}));
    EXPECT_FALSE(videos->isReady());
    // The refused second call must not reach the presenter either, which the count of one below
    // confirms.
    EXPECT_FALSE(videos->show({}));  // one at a time
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_DOUBLE_EQ(shown[0].seconds, 15);
    advance(14.9);
    EXPECT_EQ(heard, (std::vector<std::string>{"loaded", "shown"}));
    // This brings the clock to 15.1 seconds, just past the end of the countdown. The watched event
    // comes from the clock alone, before anything is pressed.
    advance(0.2);
    shown[0].learnMore();
    shown[0].close();
    // A repeated close is ignored, so "hidden" appears once.
    shown[0].close();
    EXPECT_EQ(heard, (std::vector<std::string>{"loaded", "shown", "watched 100", "clicked", "hidden"}));
    EXPECT_EQ(links->opened(), std::vector<std::string>{HouseAdNetwork::clickUrl()});
}

TEST_F(HouseRewardedVideosTest, ClosingEarlierEndsTheVideoWithoutTheReward) {
    Settings::shared().set("ads.house.videoSeconds", 10);
    auto videos = loadedVideos();
    ASSERT_TRUE(videos->show({}));
    // Four of the ten seconds set above give the 40 percent expected below.
    advance(4);
    shown[0].close();
    // The clock goes well past the tenth second, so a countdown still running would add a "watched
    // 100" here.
    advance(20);  // the countdown is gone with the video
    EXPECT_EQ(heard, (std::vector<std::string>{"loaded", "shown", "ended 40", "hidden"}));
    // After the close the presentation is over, and its button opens no link.
    shown[0].learnMore();
    EXPECT_TRUE(links->opened().empty());
}

TEST_F(HouseRewardedVideosTest, EachBannerLoadsOnItsOwnAndATouchOpensTheStorePage) {
    // Unlike interstitials, two requests for the same provider give two separate banners, each
    // with its own load state.
    auto first = ads.banners("admob"), second = ads.banners("admob");
    ASSERT_NE(first, second);
    int loads = 0;
    BannerAdNetwork::Listener listener;
    listener.loaded = [&loads] { ++loads; };
    first->setListener(listener);
    // This touch must open nothing; the single link expected at the end would otherwise be two.
    first->touched();  // nothing shown yet
    first->load("unit");
    advance(HouseAdNetwork::loadDelay() + 0.1);
    EXPECT_EQ(loads, 1);
    EXPECT_TRUE(first->isLoaded());
    EXPECT_FALSE(second->isLoaded());
    first->touched();
    EXPECT_EQ(links->opened(), std::vector<std::string>{HouseAdNetwork::clickUrl()});
}

}  // namespace
}  // namespace qm
