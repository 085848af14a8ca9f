/*
 * Puts the ad placeholder up in the test window and works it by taps: a second one is refused, a
 * tap on the poster counts as a click, and a tap on the close button takes the view away.
 */
#include "libs/ads/AdPlaceholderViewController.h"

#include <gtest/gtest.h>

#include "support/UiTest.h"
#include "ui/Button.h"

namespace qm {
namespace {

class AdPlaceholderViewControllerTest : public test::UiTest {
protected:
    // The placeholder on show is shared through current(), so one left up would make present()
    // fail in the next test.
    void TearDown() override {
        AdPlaceholderViewController::dismissCurrent();
        UiTest::TearDown();
    }
};

TEST_F(AdPlaceholderViewControllerTest, ThePosterIsTheLinkAndCloseTakesItAway) {
    int clicks = 0, closes = 0;
    ASSERT_TRUE(AdPlaceholderViewController::present("backToMenu", nullptr, [&] { ++clicks; }, [&] { ++closes; }));
    EXPECT_FALSE(AdPlaceholderViewController::present("backToMenu", nullptr, nullptr, nullptr));  // one at a time
    AdPlaceholderViewController* shown = AdPlaceholderViewController::current();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->view()->frame().size.width, window->sizeInPoints().width);
    EXPECT_EQ(window->subviews().back(), shown->view());

    tap({100, 200});
    EXPECT_EQ(clicks, 1);
    // Taken before the close tap, because current() is null after it while the view must still be
    // asked for its superview.
    const auto view = shown->view();
    const Rect close = shown->closeButton()->frame();
    tap({close.origin.x + close.size.width / 2, close.origin.y + close.size.height / 2});
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(AdPlaceholderViewController::current(), nullptr);
    EXPECT_EQ(view->superview(), nullptr);
}

}  // namespace
}  // namespace qm
