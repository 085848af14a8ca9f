/*
 * Queues two banners at once and follows both to their end by stepping the test clock. The banners
 * live in static state of the view class, so the test asks the class which one is visible and how
 * many wait. Each completion handler adds a name to a list, which shows when a banner has really
 * finished and that they finish in order.
 */
#include "ui/NotificationBannerView.h"

#include <gtest/gtest.h>

#include <vector>

#include "support/UiTest.h"

namespace qm {
namespace {

class NotificationBannerViewTest : public test::UiTest {};

TEST_F(NotificationBannerViewTest, SlidesInStaysForItsDurationSlidesOutThenTheNextComes) {
    std::vector<std::string> done;
    NotificationBannerView::showBanner("Rita", "is online.", nullptr, 4.0, [&] { done.push_back("first"); });
    NotificationBannerView::showBanner("You have just been challenged", "Check it out!", nullptr, 4.0,
                                       [&] { done.push_back("second"); });
    NotificationBannerView* banner = NotificationBannerView::visibleBanner();
    ASSERT_NE(banner, nullptr);
    EXPECT_EQ(banner->text(), "Rita");
    EXPECT_EQ(banner->detail(), "is online.");
    EXPECT_EQ(NotificationBannerView::waitingBannerCount(), 1u);
    EXPECT_LT(banner->presentationState().frame().maxY(), 1) << "starts above the top edge";
    advance(0.15);
    const float midway = banner->presentationState().frame().maxY();
    EXPECT_GT(midway, 1);
    EXPECT_LT(midway, 60);
    advance(0.15);
    EXPECT_FLOAT_EQ(banner->presentationState().frame().minY(), 4);
    EXPECT_EQ(window->hitTestPoint(banner->center()), window.get()) << "touches go through it";
    // The slide in took 0.3 s, so 4.3 s have passed: the stay is over, but the handler waits for
    // the slide out.
    advance(4.0);
    EXPECT_TRUE(done.empty()) << "on its way out";
    advance(0.3);
    EXPECT_EQ(done, std::vector<std::string>{"first"});
    ASSERT_NE(NotificationBannerView::visibleBanner(), nullptr);
    EXPECT_EQ(NotificationBannerView::visibleBanner()->text(), "You have just been challenged");
    // A full turn of the second banner: 0.3 in, 4.0 shown, 0.3 out.
    advance(4.6);
    EXPECT_EQ(done, (std::vector<std::string>{"first", "second"}));
    EXPECT_EQ(NotificationBannerView::visibleBanner(), nullptr);
}

}  // namespace
}  // namespace qm
