/*
 * Moves a scroll view by finger, by wheel and by animation, and checks where its content offset
 * ends up. The fixture shows 100 points of a content 500 high, so the offset can run from 0 to
 * 400. Touches and wheel turns enter through the window, as a player's would, which puts hit
 * testing and the choice between a button and the scroll view under test as well. A counting
 * delegate records the callbacks, and animations advance with the test clock.
 */
#include "ui/ScrollView.h"

#include <gtest/gtest.h>

#include "support/UiTest.h"
#include "ui/Button.h"
#include "ui/ScrollViewDelegate.h"

namespace qm {
namespace {

class CountingDelegate : public ScrollViewDelegate {
public:
    void scrollViewDidScroll(ScrollView&) override { ++scrolled; }
    void scrollViewWillBeginDragging(ScrollView&) override { ++drags; }
    void scrollViewDidEndScrollingAnimation(ScrollView&) override { ++animationsEnded; }
    int scrolled = 0, drags = 0, animationsEnded = 0;
};

class ScrollViewTest : public test::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        scroll = std::make_shared<ScrollView>(makeRect(0, 0, 200, 100));
        scroll->setContentSize({200, 500});
        scroll->setDelegate(&delegate);
        window->addSubview(scroll);
    }
    // Sends a whole gesture: down, a move to the midpoint, a move to the end, up. The midpoint
    // gives the view a move on which to recognise the drag before the last one arrives.
    void drag(Point from, Point to) {
        touch(TouchPhase::Began, from);
        touch(TouchPhase::Moved, {(from.x + to.x) / 2, (from.y + to.y) / 2});
        touch(TouchPhase::Moved, to);
        touch(TouchPhase::Ended, to);
    }
    std::shared_ptr<ScrollView> scroll;
    CountingDelegate delegate;
};

TEST_F(ScrollViewTest, AFingerDragsTheContentWithinItsEdges) {
    drag({100, 90}, {100, 30});
    EXPECT_EQ(scroll->contentOffset(), (Point{0, 60}));
    EXPECT_EQ(delegate.drags, 1);
    // From offset 60, a pull of 80 points down would lead to -20, so it is held at 0.
    drag({100, 10}, {100, 90});
    EXPECT_EQ(scroll->contentOffset(), (Point{0, 0})) << "no scrolling above the top";
    // The finger travels 2090 points, far past the limit of 400, which is 500 of content less 100
    // of view.
    drag({100, 90}, {100, -2000});
    EXPECT_EQ(scroll->contentOffset(), (Point{0, 400})) << "nor below the bottom";
    drag({100, 50}, {102, 51});
    EXPECT_EQ(scroll->contentOffset(), (Point{0, 400})) << "a few points are a tap, not a drag";
    scroll->setScrollEnabled(false);
    drag({100, 90}, {100, 30});
    EXPECT_EQ(scroll->contentOffset(), (Point{0, 400}));
}

TEST_F(ScrollViewTest, AFingerThatDragsFromAButtonOfTheContentScrollsAndDoesNotPressIt) {
    // A strip of packs: buttons all over the content.
    auto pack = std::make_shared<Button>(makeRect(0, 0, 200, 500));
    int pressed = 0, cancelled = 0;
    pack->addTarget(this, [&](View*) { ++pressed; }, ControlEventTouchUpInside);
    pack->addTarget(this, [&](View*) { ++cancelled; }, ControlEventTouchCancel);
    scroll->addSubview(pack);
    drag({100, 90}, {100, 30});
    EXPECT_EQ(scroll->contentOffset(), (Point{0, 60}));
    EXPECT_EQ(pressed, 0);
    // Once the view takes over the touch, the button gets a cancel in place of a release, which
    // also ends its highlight.
    EXPECT_EQ(cancelled, 1);
    EXPECT_FALSE(pack->isHighlighted());
    drag({100, 50}, {102, 51});
    EXPECT_EQ(pressed, 1) << "a few points are a tap";
    EXPECT_EQ(scroll->contentOffset(), (Point{0, 60}));
}

TEST_F(ScrollViewTest, TheWheelScrollsAndHandsOnWhatItCannotScroll) {
    auto outer = std::make_shared<ScrollView>(makeRect(0, 200, 200, 100));
    outer->setContentSize({200, 1000});
    window->addSubview(outer);
    auto inner = std::make_shared<ScrollView>(makeRect(0, 0, 200, 50));
    // Just 40 points of travel (90 less 50), so a single notch takes the inner view to its end.
    inner->setContentSize({200, 90});
    outer->addSubview(inner);
    window->handleWheel({{50, 20}, 0, -1});  // towards the player: down the content
    EXPECT_EQ(scroll->contentOffset().y, ScrollView::kWheelStep);
    window->handleWheel({{50, 220}, 0, -1});
    EXPECT_EQ(inner->contentOffset().y, 40);
    window->handleWheel({{50, 220}, 0, -1});
    EXPECT_EQ(inner->contentOffset().y, 40) << "at its end";
    // One step after two notches: the first went to the inner view alone, and what it could not
    // use of that notch was not passed on.
    EXPECT_EQ(outer->contentOffset().y, ScrollView::kWheelStep) << "so the outer one scrolls";
}

TEST_F(ScrollViewTest, AnAnimatedOffsetEasesOutOnTheRunLoopClock) {
    scroll->setContentOffset({0, 300}, true);
    // An animated change leaves the offset where it was until the clock moves.
    EXPECT_EQ(scroll->contentOffset().y, 0);
    advance(0.15);
    const float halfway = scroll->contentOffset().y;
    EXPECT_GT(halfway, 150) << "ease out: more than half the way at half the time";
    EXPECT_LT(halfway, 300);
    advance(0.2);
    EXPECT_EQ(scroll->contentOffset().y, 300);
    EXPECT_EQ(delegate.animationsEnded, 1);
    // The delegate hears of the steps on the way, not just of the arrival.
    EXPECT_GT(delegate.scrolled, 5);
    scroll->setContentOffset({0, 0}, true);
    advance(0.1);
    // The touch lands while the way back to 0 is still running, 0.1 s after its start.
    touch(TouchPhase::Began, {10, 10});
    const float held = scroll->contentOffset().y;
    advance(0.5);
    EXPECT_EQ(scroll->contentOffset().y, held) << "a finger stops the animation";
}

}  // namespace
}  // namespace qm
