/*
 * Checks how the window delivers touches and skips drawing what is covered, by driving a real view
 * tree and reading back what happened. Input enters through the fixture's tap() and touch(),
 * passes hit testing, and ends either in a TouchView, which logs it, or in a Button, which runs
 * its callbacks. Drawing is judged from the strips the graphics object holds after drawWindow().
 * Coordinates are landscape points with y running down. Several tests drop views or whole screens
 * during a touch, so who holds the last shared pointer matters there.
 */
#include "ui/Window.h"

#include <gtest/gtest.h>

#include "support/UiTest.h"
#include "ui/Button.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/ViewController.h"

namespace qm {
namespace {

// Remembers the touches it takes.
class TouchView : public View {
public:
    using View::View;
    // All four handlers answer with the same flag, so a view that refuses touches still logs each
    // one it was offered.
    bool touchesBegan(const std::vector<Touch>& t) override { return record("began", t); }
    bool touchesMoved(const std::vector<Touch>& t) override { return record("moved", t); }
    bool touchesEnded(const std::vector<Touch>& t) override { return record("ended", t); }
    bool touchesCancelled(const std::vector<Touch>& t) override { return record("cancelled", t); }
    std::vector<std::string> seen;
    bool takes = true;

private:
    // Logs before answering. That order lets a test see that a view was asked first even when its
    // false answer sends the touch on to another view.
    bool record(const char* what, const std::vector<Touch>&) {
        seen.push_back(what);
        return takes;
    }
};

class WindowTest : public test::UiTest {
protected:
    // The parent and the returned pointer both hold the view. A test that wants the view destroyed
    // has to remove it from its parent and reset its own pointer.
    std::shared_ptr<TouchView> add(View& parent, Rect frame) {
        auto v = std::make_shared<TouchView>(frame);
        parent.addSubview(v);
        return v;
    }
};

TEST_F(WindowTest, WindowTakesTheDeviceScreenInLandscapePoints) {
    EXPECT_EQ(window->sizeInPoints(), (Size{568, 320}));
    EXPECT_EQ(Window::keyWindow(), window.get());
    // The pixel is scaled by window size over screen size on each axis: 1136 * 568 / 1136 = 568
    // and 320 * 320 / 640 = 160.
    EXPECT_EQ(window->pointFromPixel({1136, 320}, {1136, 640}), (Point{568, 160}));
}

TEST_F(WindowTest, TapReachesTheFrontMostViewThatTakesTouches) {
    struct Case {
        const char* name;
        void (*cover)(View& front);
        bool frontGetsIt;
    };
    // The two alpha cases sit on either side of 0.01, which pins the limit below which a view
    // stops taking touches.
    const Case cases[] = {
        {"visible", [](View&) {}, true},
        {"hidden", [](View& v) { v.setHidden(true); }, false},
        {"nearly transparent", [](View& v) { v.setAlpha(0.009f); }, false},
        {"just visible enough", [](View& v) { v.setAlpha(0.011f); }, true},
        {"not interactive", [](View& v) { v.setUserInteractionEnabled(false); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto back = add(*window, makeRect(0, 0, 200, 200));
        auto front = add(*window, makeRect(50, 50, 100, 100));
        c.cover(*front);
        // The point lies inside both frames, so only the state of the front view decides who gets
        // the tap. A tap logs two entries, "began" and "ended", hence the 2u below.
        tap({100, 100});
        EXPECT_EQ(front->seen.size(), c.frontGetsIt ? 2u : 0u);
        EXPECT_EQ(back->seen.size(), c.frontGetsIt ? 0u : 2u);
        // Both views leave the window before the next case; otherwise they would lie under its
        // views and could take its touches.
        back->removeFromSuperview();
        front->removeFromSuperview();
    }
}

TEST_F(WindowTest, AScreenHiddenUnderAnOpaqueWholeWindowScreenIsNotDrawn) {
    writeImage("map.png", 40, 40);
    writeImage("hud.png", 4, 4);
    const Rect whole = makeRect(0, 0, 568, 320);
    const Color opaque{0.1f, 0.1f, 0.1f, 1};
    struct Case {
        const char* name;
        void (*shape)(View& front, View& cover);  // front: a clear screen; cover: its subview
        bool mapDrawn;
    };
    // Each case changes one thing about a cover that otherwise fills the window. A shift of one
    // point is enough to matter: with its centre at y 161 instead of 160, the cover leaves the top
    // point row of the map showing.
    const Case cases[] = {
        {"an opaque cover over the window", [](View&, View&) {}, false},
        {"a clear cover showing the scene drawn under the views",
         [](View&, View& c) {
             // The background becomes fully clear, so the cover hides the map here only because it
             // declares that an opaque scene shows through it.
             c.setBackgroundColor({0, 0, 0, 0});
             c.setShowsOpaqueScene(true);
         },
         false},
        {"the cover moved down by a point", [](View&, View& c) { c.setCenter({284, 161}); }, true},
        {"its screen scrolled by a point", [](View& f, View&) { f.setBounds(makeRect(0, 1, 568, 320)); }, true},
        {"the cover scaled", [](View&, View& c) { c.setTransform(AffineTransform::scale(0.9f, 0.9f)); }, true},
        {"the cover not quite opaque", [](View&, View& c) { c.setAlpha(0.99f); }, true},
        {"a see-through colour", [](View&, View& c) { c.setBackgroundColor({0, 0, 0, 0.5f}); }, true},
        {"the screen faded", [](View& f, View&) { f.setAlpha(0.5f); }, true},
        {"the cover hidden", [](View&, View& c) { c.setHidden(true); }, true},
        {"rounded corners", [](View&, View& c) { c.roundCornersWithRadiusBorderWidthBorderColor(8, 0, {}); }, true},
        {"inside a clipping screen smaller than the window",
         [](View& f, View&) {
             // The cover still measures 568 x 320, but its parent clips it at y = 300, so the
             // lowest 20 points of the map stay visible.
             f.setFrame(makeRect(0, 0, 568, 300));
             f.setClipsToBounds(true);
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this, a picture decoded in an earlier case could be reused, and
        // decodingStarted() would be true before this case had drawn anything.
        ImageAsset::clearCache();
        auto back = std::make_shared<ImageView>(ImageAsset::named("map.png"));
        back->setFrame(whole);
        auto front = std::make_shared<View>(whole);
        auto cover = std::make_shared<View>(whole);
        cover->setBackgroundColor(opaque);
        auto hud = std::make_shared<ImageView>(ImageAsset::named("hud.png"));
        cover->addSubview(hud);
        front->addSubview(cover);
        window->addSubview(back);
        window->addSubview(front);
        // The change comes after the tree is built and before the single draw, so the strips show
        // the changed state.
        c.shape(*front, *cover);
        drawWindow();
        bool mapDrawn = false, hudDrawn = false;
        for (const auto& strip : graphics->strips()) {
            mapDrawn |= strip.textureName == "map.png";
            hudDrawn |= strip.textureName == "hud.png";
        }
        EXPECT_EQ(mapDrawn, c.mapDrawn);
        EXPECT_EQ(back->image()->decodingStarted(), c.mapDrawn) << "nor its picture decoded";
        // The hud is a child of the cover, so hiding the cover is the one case that takes it away
        // too.
        EXPECT_EQ(hudDrawn, !cover->isHidden()) << "what is in front is drawn";
        back->removeFromSuperview();
        front->removeFromSuperview();
    }
}

TEST_F(WindowTest, SubviewsOfHiddenOrNonInteractiveViewsAreSkippedAndBoundsLimitHits) {
    auto back = add(*window, makeRect(0, 0, 568, 320));
    auto panel = add(*window, makeRect(100, 100, 100, 100));
    auto child = add(*panel, makeRect(10, 10, 20, 20));
    auto outside = add(*panel, makeRect(150, 0, 40, 40));  // sticks out of its parent

    // The child's frame is relative to the panel, so in the window it covers 110 to 130 on both
    // axes, and 115 falls inside.
    EXPECT_EQ(window->hitTestPoint({115, 115}), child.get());
    // In the window this child spans x 250 to 290, but the panel ends at x = 200. The search never
    // enters the panel for x = 260 and falls through to the view behind.
    EXPECT_EQ(window->hitTestPoint({260, 110}), back.get()) << "a part outside the parent's bounds is not hit";
    // The child itself stays interactive; switching off the panel takes its whole subtree out of
    // the search.
    panel->setUserInteractionEnabled(false);
    EXPECT_EQ(window->hitTestPoint({115, 115}), back.get());
    panel->setUserInteractionEnabled(true);
    panel->setHidden(true);
    EXPECT_EQ(window->hitTestPoint({115, 115}), back.get());
}

TEST_F(WindowTest, HitTestingFollowsTransformsAndScrolledBounds) {
    auto panel = add(*window, makeRect(100, 100, 100, 100));
    auto child = add(*panel, makeRect(0, 0, 20, 20));
    panel->setBounds(makeRect(-50, -50, 100, 100));  // content scrolled by (-50, -50)
    // A child at 0 in a panel whose bounds start at -50 appears at 100 + (0 - -50) = 150, so it
    // covers 150 to 170.
    EXPECT_EQ(window->hitTestPoint({155, 155}), child.get());
    EXPECT_EQ(window->hitTestPoint({105, 105}), panel.get());

    panel->setBounds(makeRect(0, 0, 100, 100));
    panel->setTransform(AffineTransform::scale(2, 2));  // about its centre (150, 150): covers 50..250
    EXPECT_EQ(window->hitTestPoint({60, 60}), child.get());
    // The panel's corner now lies at 50 and its content is doubled, so 60 maps back to (60 - 50) /
    // 2 = 5.
    EXPECT_EQ(window->convertPointToView({60, 60}, child.get()), (Point{5, 5}));
}

TEST_F(WindowTest, TouchesGoUpTheResponderChainUntilTaken) {
    auto parent = add(*window, makeRect(0, 0, 300, 300));
    auto child = add(*parent, makeRect(0, 0, 100, 100));
    child->takes = false;
    tap({10, 10});
    // The refusal at "began" does not drop the child from the chain: the lift is offered to it
    // first as well, then to the parent.
    EXPECT_EQ(child->seen, (std::vector<std::string>{"began", "ended"}));
    EXPECT_EQ(parent->seen, (std::vector<std::string>{"began", "ended"}));
}

TEST_F(WindowTest, MovesAndLiftGoToTheViewTheFingerCameDownOn) {
    auto a = add(*window, makeRect(0, 0, 100, 100));
    auto b = add(*window, makeRect(200, 0, 100, 100));
    touch(TouchPhase::Began, {10, 10}, 1);
    touch(TouchPhase::Began, {210, 10}, 2);
    // Finger 1 is now over the other view, yet the first view must get the move, since the finger
    // came down there. The last arguments, 1 and 2, keep the two touches apart.
    touch(TouchPhase::Moved, {250, 50}, 1);
    touch(TouchPhase::Cancelled, {250, 50}, 1);
    touch(TouchPhase::Ended, {210, 10}, 2);
    EXPECT_EQ(a->seen, (std::vector<std::string>{"began", "moved", "cancelled"}));
    EXPECT_EQ(b->seen, (std::vector<std::string>{"began", "ended"}));
    EXPECT_EQ(window->trackedTouchCount(), 0u);
}

TEST_F(WindowTest, AViewRemovedAndDroppedMidTouchGetsNothingMore) {
    auto a = add(*window, makeRect(0, 0, 100, 100));
    touch(TouchPhase::Began, {10, 10});
    std::weak_ptr<TouchView> weak = a;
    a->removeFromSuperview();
    a.reset();
    // Expiry in the middle of a touch shows that the window's touch tracking holds no owning
    // reference to the view.
    EXPECT_TRUE(weak.expired());
    touch(TouchPhase::Ended, {10, 10});
    EXPECT_EQ(window->trackedTouchCount(), 0u);
}

TEST_F(WindowTest, AButtonRemovedByItsOwnActionIsSafe) {
    // The owner drops its only reference in the action: the button must outlive its own call.
    struct Owner {
        std::shared_ptr<Button> button;
        int taps = 0;
    } owner;
    owner.button = std::make_shared<Button>(makeRect(10, 10, 100, 40));
    window->addSubview(owner.button);
    std::weak_ptr<Button> weak = owner.button;
    owner.button->addTarget(
        &owner,
        [&owner](View* sender) {
            ++owner.taps;
            // Removal drops the parent's reference and the reset below drops the owner's, so both
            // owners let go while the button is still handling the touch.
            sender->removeFromSuperview();
            owner.button.reset();
        },
        ControlEventTouchUpInside);
    tap({20, 20});
    EXPECT_EQ(owner.taps, 1);
    // Whatever kept the button alive during the call must have let go by now, or it would leak.
    EXPECT_TRUE(weak.expired());
    EXPECT_TRUE(window->subviews().empty());
    tap({20, 20});
    EXPECT_EQ(owner.taps, 1);
}

TEST_F(WindowTest, AScreenReleasedByItsOwnButtonIsSafe) {
    // An overlay whose close button removes its view and releases the screen (a disposable overlay).
    static std::shared_ptr<ViewController> shared;
    class Overlay : public ViewController {
    public:
        void loadView() override {
            auto v = std::make_shared<View>(makeRect(0, 0, 568, 320));
            close = std::make_shared<Button>(makeRect(0, 0, 50, 50));
            close->addTarget(this, [this](View*) { closeTapped(); }, ControlEventTouchUpInside);
            v->addSubview(close);
            setView(v);
        }
        void closeTapped() {
            // This has to come before the reset, since view() needs the screen alive. No member
            // may be touched after the reset.
            view()->removeFromSuperview();
            shared.reset();  // this screen is gone from here on
        }
        std::shared_ptr<Button> close;
    };
    shared = std::make_shared<Overlay>();
    std::weak_ptr<ViewController> weak = shared;
    window->addSubview(shared->view());
    tap({10, 10});
    EXPECT_TRUE(weak.expired());
    EXPECT_TRUE(window->subviews().empty());
}

TEST_F(WindowTest, ADisabledButtonPassesTouchesToTheViewBehind) {
    auto back = add(*window, makeRect(0, 0, 300, 300));
    auto button = std::make_shared<Button>(makeRect(10, 10, 100, 40));
    // The button is a child of the view behind it, so that view is both its parent and what lies
    // under it.
    back->addSubview(button);
    int taps = 0;
    button->addTarget(this, [&](View*) { ++taps; }, ControlEventTouchUpInside);
    button->setEnabled(false);
    tap({20, 20});
    EXPECT_EQ(taps, 0);
    EXPECT_EQ(back->seen, (std::vector<std::string>{"began", "ended"}));
    button->setEnabled(true);
    tap({20, 20});
    EXPECT_EQ(taps, 1);
}

TEST_F(WindowTest, ButtonSendsUpInsideOnlyWhenTheFingerLiftsOverIt) {
    auto button = std::make_shared<Button>(makeRect(100, 100, 100, 40));
    window->addSubview(button);
    std::vector<std::string> events;
    button->addTarget(this, [&](View*) { events.push_back("down"); }, ControlEventTouchDown);
    button->addTarget(this, [&](View*) { events.push_back("inside"); }, ControlEventTouchUpInside);
    button->addTarget(this, [&](View*) { events.push_back("outside"); }, ControlEventTouchUpOutside);
    touch(TouchPhase::Began, {110, 110});
    EXPECT_TRUE(button->isHighlighted());
    touch(TouchPhase::Moved, {400, 300});
    EXPECT_FALSE(button->isHighlighted());
    touch(TouchPhase::Ended, {400, 300});
    touch(TouchPhase::Began, {110, 110});
    // The button ends at x = 200, so a lift 15 points past the edge still counts as inside, unlike
    // the one at x = 400.
    touch(TouchPhase::Ended, {215, 110});  // within the slop beside the button
    EXPECT_EQ(events, (std::vector<std::string>{"down", "outside", "down", "inside"}));
    // One call drops all three callbacks, as they were registered under the same target; the tap
    // after it adds no event.
    button->removeTarget(this);
    tap({110, 110});
    EXPECT_EQ(events.size(), 4u);
}

}  // namespace
}  // namespace qm
