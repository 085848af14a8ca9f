/*
 * Checks view animations against a clock that moves only when a test calls advance. An animate
 * call runs its block at once, so the model takes the end values immediately, while
 * presentationState gives the value shown at the current time. Completions arrive later through
 * the run loop, with true when the animation ran out and false when it was removed, replaced or
 * lost its view. Tests therefore start an animation, advance to a chosen time, compare the shown
 * value with the model, and run the loop where a completion is due without time passing.
 */
#include "ui/ViewAnimation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/RunLoop.h"
#include "support/UiTest.h"
#include "ui/LayerAnimations.h"
#include "ui/View.h"

namespace qm {
namespace {

class ViewAnimationTest : public test::UiTest {
protected:
    // Held only by the fixture unless a test adds it to the window;
    // AViewThatGoesMidAnimationCompletesWithNo depends on that to destroy it.
    std::shared_ptr<View> box = std::make_shared<View>(makeRect(0, 0, 20, 20));  // centre (10, 10)

    // Reads the position on screen at the current clock time, which differs from box->center()
    // while an animation runs.
    float shownX() const { return box->presentationState().center.x; }

    // The box's centre moves from x 10 to 110.
    void moveRight(const AnimationOptions& o, ViewAnimation::Completion done = nullptr) {
        ViewAnimation::animate(o, [&] { box->setCenter({110, 10}); }, std::move(done));
    }
};

// One curve with its expected progress, from 0 at the start to 1 at the end. A progress p
// corresponds to x = 10 + 100 * p for the moves made here.
struct CurveCase {
    AnimationCurve curve;
    double at25, at50, at75;  // progress at a quarter, half and three quarters of the time
};

TEST_F(ViewAnimationTest, EachCurveGivesItsValueAtChosenTimesWhileTheModelHasTheEndValue) {
    // The table is symmetric: EaseIn at a quarter and EaseOut at three quarters add up to 1
    // (0.0935 + 0.9065), and EaseInOut does the same with itself (0.1292 + 0.8708). A changed
    // curve should keep this property.
    const CurveCase cases[] = {
        {AnimationCurve::Linear, 0.25, 0.5, 0.75},
        {AnimationCurve::EaseInOut, 0.1292, 0.5, 0.8708},
        {AnimationCurve::EaseIn, 0.0935, 0.3154, 0.6219},
        {AnimationCurve::EaseOut, 0.3781, 0.6846, 0.9065},
    };
    for (const CurveCase& c : cases) {
        SCOPED_TRACE(int(c.curve));
        // Set outside an animate call, so the box jumps back to the start; the previous round has
        // already finished its animation.
        box->setCenter({10, 10});
        AnimationOptions o;
        o.duration = 1.0;
        o.curve = c.curve;
        moveRight(o);
        EXPECT_EQ(box->center().x, 110) << "the model changes at once";
        EXPECT_FLOAT_EQ(shownX(), 10);
        advance(0.25);
        // For EaseIn this is 10 + 100 * 0.0935 = 19.35. The tolerance of 0.02 points over a 100
        // point move matches the four decimals in the table.
        EXPECT_NEAR(shownX(), 10 + 100 * c.at25, 0.02);
        advance(0.25);
        EXPECT_NEAR(shownX(), 10 + 100 * c.at50, 0.02);
        advance(0.25);
        EXPECT_NEAR(shownX(), 10 + 100 * c.at75, 0.02);
        advance(0.25);
        EXPECT_FLOAT_EQ(shownX(), 110);
        EXPECT_FALSE(box->hasAnimations());
    }
}

TEST_F(ViewAnimationTest, DelayShowsTheOldValueThenCompletesAtTheEnd) {
    AnimationOptions o;
    o.duration = 1.0;
    o.delay = 0.5;
    o.curve = AnimationCurve::Linear;
    std::vector<std::pair<bool, double>> completions;
    moveRight(o, [&](bool finished) { completions.push_back({finished, clock->monotonic()}); });
    advance(0.4);
    EXPECT_FLOAT_EQ(shownX(), 10);
    // The clock is now at 1.0, which is 0.5 into the move after the 0.5 delay, so a linear move
    // shows 10 + 50 = 60.
    advance(0.6);
    EXPECT_FLOAT_EQ(shownX(), 60);
    advance(0.49);
    EXPECT_TRUE(completions.empty());
    advance(0.01);
    ASSERT_EQ(completions.size(), 1u);
    EXPECT_TRUE(completions[0].first);
    // Delay plus duration: 0.5 + 1.0. The completion reads the clock itself, so this also proves
    // that it ran at the end time and not at some later turn.
    EXPECT_DOUBLE_EQ(completions[0].second, 1.5);
    EXPECT_FLOAT_EQ(shownX(), 110);
}

TEST_F(ViewAnimationTest, AutoreverseGoesThereAndBackForEachRepeatThenShowsTheModel) {
    AnimationOptions o;
    o.duration = 1.0;
    o.curve = AnimationCurve::Linear;
    o.autoreverses = true;
    o.repeatCount = 2;
    bool done = false;
    moveRight(o, [&](bool finished) { done = finished; });
    // A there-and-back cycle takes 2 seconds, so two repeats take 4. At 1.75 the box is 0.75 into
    // the way back, 110 - 75 = 35; at 2.25 it is 0.25 into the second way out, 10 + 25 = 35; at
    // 3.5 it is half way back again, 60.
    const std::pair<double, float> expected[] = {{0.5, 60}, {1.0, 110}, {1.75, 35}, {2.25, 35}, {3.5, 60}};
    double at = 0;
    for (auto [time, x] : expected) {
        advance(time - at);
        at = time;
        EXPECT_NEAR(shownX(), x, 0.01) << "at " << time;
    }
    EXPECT_FALSE(done);
    // At 4.0 the last return leg has brought the box to 10, yet the model holds 110, so the end of
    // the animation makes it jump there.
    advance(0.5);
    EXPECT_TRUE(done);
    EXPECT_FLOAT_EQ(shownX(), 110) << "ends on the model value";
}

TEST_F(ViewAnimationTest, RepeatForeverNeverCompletesUntilRemoved) {
    // `finished` starts as true so that the final check can only pass if the completion really
    // delivered false.
    bool called = false, finished = true;
    ViewAnimation::animate(
        0.5, 0, ViewAnimationOptionRepeat | ViewAnimationOptionCurveLinear, [&] { box->setAlpha(0); },
        [&](bool f) { called = true, finished = f; });
    advance(100.25);
    // 100.25 seconds is 200.5 rounds of 0.5 seconds, so the fade from 1 to 0 stands half way.
    EXPECT_NEAR(box->presentationState().alpha, 0.5f, 1e-3);
    EXPECT_FALSE(called);
    box->removeAllAnimations();
    EXPECT_FALSE(called) << "never inside the call that removes";
    // The removal only queues the completion; this turn of the loop delivers it without moving the
    // clock.
    RunLoop::main().runPending();
    EXPECT_TRUE(called);
    EXPECT_FALSE(finished);
    EXPECT_FLOAT_EQ(box->presentationState().alpha, 0);
}

TEST_F(ViewAnimationTest, ChainedAnimationsCompleteInOrderEachStartingWhenTheLastEnds) {
    std::vector<std::string> order;
    std::vector<double> times;
    auto note = [&](const std::string& name) {
        order.push_back(name);
        times.push_back(clock->monotonic());
    };
    ViewAnimation::animate(
        0.2, [&] { box->setCenter({50, 10}); },
        [&](bool) {
            note("right");
            // Started inside the completion, so its start time is the moment the first step ended,
            // 0.2. At 0.35 it has run 0.15 of its 0.3 seconds, and y is half way from 10 to 60.
            ViewAnimation::animate(
                0.3, [&] { box->setCenter({50, 60}); },
                [&](bool) {
                    note("down");
                    ViewAnimation::animate(0.5, [&] { box->setAlpha(0); }, [&](bool) { note("fade"); });
                });
        });
    advance(0.35);
    EXPECT_NEAR(box->presentationState().center.y, 35, 0.01) << "the second step is half way";
    // A single advance spans both remaining ends, yet the recorded times are 0.5 and 1.0: the
    // clock has to stand at each end time while that completion runs.
    advance(2);
    EXPECT_EQ(order, (std::vector<std::string>{"right", "down", "fade"}));
    ASSERT_EQ(times.size(), 3u);
    EXPECT_NEAR(times[0], 0.2, 1e-9);
    EXPECT_NEAR(times[1], 0.5, 1e-9);
    EXPECT_NEAR(times[2], 1.0, 1e-9);
}

TEST_F(ViewAnimationTest, RemovingOrReplacingAnimationsCompletesThemWithNo) {
    auto other = std::make_shared<View>(makeRect(0, 0, 10, 10));
    std::vector<std::string> heard;
    ViewAnimation::animate(
        1.0, [&] { box->setCenter({110, 10}); box->setAlpha(0.5f); },
        [&](bool f) { heard.push_back(std::string("both ") + (f ? "YES" : "NO")); });
    ViewAnimation::animate(1.0, [&] { other->setAlpha(0); },
                           [&](bool f) { heard.push_back(std::string("other ") + (f ? "YES" : "NO")); });
    advance(0.5);
    // A new animation of the centre replaces that one; the call's other animation (alpha) still ends it early.
    ViewAnimation::animate(1.0, [&] { box->setCenter({0, 0}); },
                           [&](bool f) { heard.push_back(std::string("again ") + (f ? "YES" : "NO")); });
    // The new centre animation took over only the centre, so the fade from the first call is still
    // running and its completion is still owed.
    EXPECT_TRUE(box->animations().isAnimating(AnimatedProperty::Alpha));
    box->removeAllAnimations();
    EXPECT_TRUE(heard.empty());
    EXPECT_EQ(box->presentationState().center.x, 0) << "shows the model at once";
    RunLoop::main().runPending();
    // One completion per animate call, however many properties it animated: "both" covered centre
    // and alpha and is heard once.
    EXPECT_EQ(heard, (std::vector<std::string>{"both NO", "again NO"}));
    advance(0.5);
    EXPECT_EQ(heard.back(), "other YES") << "other views keep theirs";
}

TEST_F(ViewAnimationTest, BeginFromCurrentStateStartsWhereTheViewIsShown) {
    AnimationOptions o;
    o.duration = 1.0;
    o.curve = AnimationCurve::Linear;
    moveRight(o);
    advance(0.5);  // shown at 60
    AnimationOptions back = o;
    back.beginFromCurrentState = true;
    ViewAnimation::animate(back, [&] { box->setCenter({10, 10}); });
    EXPECT_FLOAT_EQ(shownX(), 60);
    advance(0.5);
    EXPECT_FLOAT_EQ(shownX(), 35);

    ViewAnimation::animate(o, [&] { box->setCenter({210, 10}); });
    // The model's centre was 10 after the previous call, so the box jumps from 35 to 10 before it
    // moves towards 210.
    EXPECT_FLOAT_EQ(shownX(), 10) << "without it, from the value before the change";
}

TEST_F(ViewAnimationTest, FrameTransformAndColourAnimate) {
    AnimationOptions o;
    o.duration = 1.0;
    o.curve = AnimationCurve::Linear;
    ViewAnimation::animate(o, [&] {
        // The frame is set before the transform, while the transform is still the identity, so it
        // fixes centre (120, 130) and size 40 x 60 directly. With a rotation in place the frame
        // would be the box around the turned view.
        box->setFrame(makeRect(100, 100, 40, 60));
        box->setTransform(AffineTransform::rotation(1.0f));
        box->setBackgroundColor({1, 0, 0, 1});
    });
    advance(0.5);
    const LayerState shown = box->presentationState();
    EXPECT_FLOAT_EQ(shown.center.x, (10 + 120) / 2.0f);
    EXPECT_FLOAT_EQ(shown.bounds.size.height, 40);
    const AffineTransform half = AffineTransform::rotation(0.5f);
    // Half of a 1 radian turn has a = cos 0.5, about 0.878. Mixing the matrix entries instead
    // would give (1 + cos 1) / 2, about 0.770, and the view would shrink on its way.
    EXPECT_NEAR(shown.transform.a, half.a, 1e-5);
    EXPECT_NEAR(shown.transform.b, half.b, 1e-5) << "a turn animates as a turn, not through a squeeze";
    EXPECT_EQ(shown.backgroundColor, (Color{0.5f, 0, 0, 0.5f}));
}

TEST_F(ViewAnimationTest, HitTestsUseTheModelAndSkipMovingViewsUnlessAllowed) {
    window->addSubview(box);
    AnimationOptions o;
    o.duration = 1.0;
    moveRight(o);
    EXPECT_EQ(window->hitTestPoint({110, 10}), window.get()) << "moving: touches pass it by";
    advance(1.0);
    EXPECT_EQ(window->hitTestPoint({110, 10}), box.get());
    o.allowUserInteraction = true;
    ViewAnimation::animate(o, [&] { box->setCenter({300, 10}); });
    EXPECT_EQ(window->hitTestPoint({300, 10}), box.get()) << "the model's place, though it is shown at 110";
    // The box is still drawn around 110, but its model has left, so a touch there falls through to
    // the window.
    EXPECT_EQ(window->hitTestPoint({110, 10}), window.get());
}

TEST_F(ViewAnimationTest, DrawingShowsThePresentation) {
    box->setBackgroundColor({1, 1, 1, 1});
    window->addSubview(box);
    AnimationOptions o;
    o.duration = 1.0;
    o.curve = AnimationCurve::Linear;
    ViewAnimation::animate(o, [&] { box->setAlpha(0); });
    advance(0.75);
    drawWindow();
    auto strips = graphics->strips();
    ASSERT_EQ(strips.size(), 1u) << "a fading view still draws though its model alpha is 0";
    EXPECT_NEAR(strips[0].color.a, 0.25f, 1e-5);
}

TEST_F(ViewAnimationTest, NothingToAnimateOrNoDurationCompletesOnTheNextTurn) {
    int calls = 0;
    // Adding `f` counts only completions that report true, so the final 2 shows that both calls
    // count as finished and not as cancelled.
    ViewAnimation::animate(1.0, [] {}, [&](bool f) { calls += f; });
    ViewAnimation::animate(0, [&] { box->setAlpha(0.3f); }, [&](bool f) { calls += f; });
    EXPECT_EQ(calls, 0);
    EXPECT_FLOAT_EQ(box->presentationState().alpha, 0.3f);
    RunLoop::main().runPending();
    EXPECT_EQ(calls, 2);
}

TEST_F(ViewAnimationTest, AViewThatGoesMidAnimationCompletesWithNo) {
    bool called = false, finished = true;
    ViewAnimation::animate(1.0, [&] { box->setAlpha(0); }, [&](bool f) { called = true, finished = f; });
    // Drops the last reference. The animate block has already run, so nothing uses the empty
    // pointer afterwards.
    box.reset();
    advance(2);
    EXPECT_TRUE(called);
    EXPECT_FALSE(finished);
}

}  // namespace
}  // namespace qm
