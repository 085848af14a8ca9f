/*
 * Plays touches and clock steps against a row with a button on it, and checks which of the two
 * reacts. The recognisers made by the fixture report into one shared list of states, while the
 * button counts its presses apart. A test that uses several recognisers therefore has to clear the
 * list or remove the earlier one.
 */
#include "ui/GestureRecognizer.h"

#include <gtest/gtest.h>

#include "support/UiTest.h"
#include "ui/Button.h"

namespace qm {
namespace {

// A row-sized view with a button on it, and recognisers on the view.
class GestureRecognizerTest : public test::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        // The row starts at the window's origin, so both share coordinates. The button covers x
        // 300 to 380 and y 10 to 50: a touch at x 340 lands on it, one at x 100 on the bare row.
        row = std::make_shared<View>(Rect{{0, 0}, {400, 60}});
        button = std::make_shared<Button>(Rect{{300, 10}, {80, 40}});
        button->addTarget(this, [this](View*) { ++presses; }, ControlEventTouchUpInside);
        row->addSubview(button);
        window->addSubview(row);
    }
    template <class R, class... Args>
    std::shared_ptr<R> add(Args... args) {
        auto r = std::make_shared<R>([this](GestureRecognizer& g) { states.push_back(g.state()); }, args...);
        row->addGestureRecognizer(r);
        return r;
    }
    using S = GestureRecognizerState;
    std::shared_ptr<View> row;
    std::shared_ptr<Button> button;
    std::vector<S> states;
    int presses = 0;
};

TEST_F(GestureRecognizerTest, ALongPressBeginsAfterHalfASecondAndCancelsTheButtonsTouch) {
    auto press = add<LongPressGestureRecognizer>();
    touch(TouchPhase::Began, {340, 30});
    // 0.45 seconds is just short of the half second, and the next 0.1 makes 0.55, just past it.
    advance(0.45);
    EXPECT_TRUE(states.empty());
    advance(0.1);
    ASSERT_EQ(states, std::vector<S>{S::Began});
    touch(TouchPhase::Moved, {342, 31});
    touch(TouchPhase::Ended, {342, 31});
    EXPECT_EQ(states, (std::vector<S>{S::Began, S::Changed, S::Ended}));
    EXPECT_EQ(presses, 0);  // the button heard its touch cancelled
    EXPECT_FALSE(button->isHighlighted());

    // A short press is the button's.
    states.clear();
    tap({340, 30});
    advance(1);
    EXPECT_TRUE(states.empty());
    EXPECT_EQ(presses, 1);

    // Moving away first fails the press; the view removed stops it for good.
    touch(TouchPhase::Began, {100, 30});
    // A move of 30 points fails the press, while the 2 points moved earlier came after it had
    // begun and counted as a change.
    touch(TouchPhase::Moved, {130, 30});
    advance(1);
    touch(TouchPhase::Ended, {130, 30});
    EXPECT_TRUE(states.empty());
    touch(TouchPhase::Began, {100, 30});
    row->removeGestureRecognizer(press.get());
    advance(1);
    touch(TouchPhase::Ended, {100, 30});
    EXPECT_TRUE(states.empty());
    EXPECT_EQ(press->view(), nullptr);
}

TEST_F(GestureRecognizerTest, TapsAndSwipesAreRecognisedByHowTheFingerMoves) {
    auto tapper = add<TapGestureRecognizer>();
    tapper->setCancelsTouchesInView(false);
    tap({340, 30});
    EXPECT_EQ(states, std::vector<S>{S::Ended});
    EXPECT_EQ(presses, 1);  // not cancelled: the button still hears it
    EXPECT_EQ(tapper->locationInView(row.get()).x, 340);
    // Left in place, the tapper would report into the same list as the swipe recogniser below.
    row->removeGestureRecognizer(tapper.get());

    struct Case {
        Point to;
        double seconds;
        bool recognised;
    } cases[] = {
        {{180, 34}, 0.2, true},   // right, quick
        {{20, 30}, 0.2, false},   // left: not allowed
        {{180, 30}, 0.8, false},  // too slow
        {{130, 30}, 0.2, false},  // too short
        {{110, 59}, 0.2, false},  // mostly down
    };
    // The cases start at (100, 30). The first goes 80 right and 4 down in 0.2 seconds and passes;
    // the fourth goes only 30 right; the last goes 10 right but 29 down.
    add<SwipeGestureRecognizer>(SwipeGestureRecognizer::Right);
    for (const Case& c : cases) {
        states.clear();
        touch(TouchPhase::Began, {100, 30});
        advance(c.seconds);
        touch(TouchPhase::Moved, c.to);
        touch(TouchPhase::Ended, c.to);
        // The last state decides, and an empty list counts as not recognised.
        EXPECT_EQ(!states.empty() && states.back() == S::Ended, c.recognised) << c.to.x << "," << c.to.y;
    }
}

}  // namespace
}  // namespace qm
