/*
 * Checks the order of a screen's life-cycle callbacks as its view loads, enters and leaves the
 * window, and as screens present and dismiss one another. Each JournalScreen appends to one
 * journal owned by the fixture, so entries of several screens interleave in the order they
 * happened, and tests add their own "completion" entry to place it in that order. A test empties
 * the journal with take() after its set-up, acts, then compares the next take() with the full
 * expected list, which catches missing, extra and misplaced callbacks alike. Animated transitions
 * need the clock advanced before their second half appears.
 */
#include "ui/ViewController.h"

#include <gtest/gtest.h>

#include "support/UiTest.h"
#include "ui/Button.h"
#include "ui/Control.h"
#include "ui/View.h"

namespace qm {
namespace {

// Writes each callback into a shared journal as "NAME.callback".
class JournalScreen : public ViewController {
public:
    // The journal is kept by reference and written on every callback, so it has to outlive the
    // screen.
    JournalScreen(std::string name, std::vector<std::string>& journal) : name_(std::move(name)), journal_(journal) {}
    void loadView() override {
        note("loadView");
        // 568 x 320 matches the window in points, so a root screen fills it. Overriding loadView
        // means that setView has to be called here, or the screen would have no view to show.
        setView(std::make_shared<View>(makeRect(0, 0, 568, 320)));
    }
    void viewDidLoad() override { note("viewDidLoad"); }
    // Only this callback records the flag, which is enough to tell an animated transition from an
    // immediate one; the others ignore it.
    void viewWillAppear(bool animated) override { note(animated ? "viewWillAppear(animated)" : "viewWillAppear"); }
    void viewDidAppear(bool) override { note("viewDidAppear"); }
    void viewWillDisappear(bool) override { note("viewWillDisappear"); }
    void viewDidDisappear(bool) override { note("viewDidDisappear"); }

private:
    void note(const std::string& what) { journal_.push_back(name_ + "." + what); }
    std::string name_;
    std::vector<std::string>& journal_;
};

using Journal = std::vector<std::string>;

class ViewControllerTest : public test::UiTest {
protected:
    std::shared_ptr<JournalScreen> screen(const std::string& name) {
        return std::make_shared<JournalScreen>(name, journal);
    }
    // Swapping with an empty list returns the entries and clears the journal in one step, so each
    // check covers only what happened since the last take().
    Journal take() {
        Journal j;
        j.swap(journal);
        return j;
    }
    Journal journal;
};

TEST_F(ViewControllerTest, RootScreenLoadsThenAppears) {
    auto root = screen("root");
    // Creating a screen does not load its view; the load comes with the first need for it, here
    // when the window takes the root.
    EXPECT_FALSE(root->isViewLoaded());
    window->setRootViewController(root);
    EXPECT_EQ(take(), (Journal{"root.loadView", "root.viewDidLoad", "root.viewWillAppear", "root.viewDidAppear"}));
    EXPECT_TRUE(root->isViewVisible());
    EXPECT_EQ(root->view()->frame(), window->bounds());
    window->setRootViewController(nullptr);
    // Leaving the window does not unload the view or repeat the load callbacks.
    EXPECT_EQ(take(), (Journal{"root.viewWillDisappear", "root.viewDidDisappear"}));
}

TEST_F(ViewControllerTest, OverlayAddedToAViewOnScreenHearsItAppearAndDisappear) {
    auto root = screen("root");
    window->setRootViewController(root);
    take();
    auto overlay = screen("overlay");
    // Asking for overlay->view() loads it, so the two load entries come before the appearance
    // entries.
    root->view()->addSubview(overlay->view());
    overlay->view()->addSubview(overlay->view());  // refused: no second copy, no callbacks
    root->view()->bringSubviewToFront(overlay->view().get());
    EXPECT_EQ(take(), (Journal{"overlay.loadView", "overlay.viewDidLoad", "overlay.viewWillAppear",
                               "overlay.viewDidAppear"}));
    root->view()->addSubview(overlay->view());  // already there: only brought to the front
    EXPECT_TRUE(take().empty());
    overlay->view()->removeFromSuperview();
    EXPECT_EQ(take(), (Journal{"overlay.viewWillDisappear", "overlay.viewDidDisappear"}));
    // A second removal has no superview to leave, so no further callbacks are sent.
    overlay->view()->removeFromSuperview();
    EXPECT_TRUE(take().empty());
}

TEST_F(ViewControllerTest, OverlaysOffScreenHearNothingUntilTheirHostArrives) {
    auto host = screen("host");
    auto overlay = screen("overlay");
    auto inner = screen("inner");
    // Loads all three views up front and discards those entries, so that later lists contain
    // appearance callbacks only.
    host->view();
    overlay->view();
    inner->view();
    take();
    host->view()->addSubview(overlay->view());
    overlay->view()->addSubview(inner->view());
    EXPECT_TRUE(take().empty());
    window->addSubview(host->view());
    // The whole subtree hears "will" before any of it hears "did", and within each phase the order
    // runs from the host inwards. Removal follows the same pattern.
    EXPECT_EQ(take(), (Journal{"host.viewWillAppear", "overlay.viewWillAppear", "inner.viewWillAppear",
                               "host.viewDidAppear", "overlay.viewDidAppear", "inner.viewDidAppear"}));
    host->view()->removeFromSuperview();
    EXPECT_EQ(take(), (Journal{"host.viewWillDisappear", "overlay.viewWillDisappear", "inner.viewWillDisappear",
                               "host.viewDidDisappear", "overlay.viewDidDisappear", "inner.viewDidDisappear"}));
}

TEST_F(ViewControllerTest, OverlayMovedBetweenViewsOfTheSameWindowHearsNothing) {
    auto root = screen("root");
    window->setRootViewController(root);
    auto panel = std::make_shared<View>(makeRect(0, 0, 100, 100));
    root->view()->addSubview(panel);
    auto overlay = screen("overlay");
    root->view()->addSubview(overlay->view());
    take();
    // addSubview takes the overlay out of its old superview and into the panel in one move. Its
    // window is the same before and after, so it counts as neither leaving nor arriving.
    panel->addSubview(overlay->view());
    EXPECT_TRUE(take().empty());
    EXPECT_EQ(overlay->view()->superview(), panel.get());
}

TEST_F(ViewControllerTest, ModalPresentationWithoutAnimationInDocumentedOrder) {
    auto a = screen("A");
    window->setRootViewController(a);
    auto b = screen("B");
    take();
    bool done = false;
    a->presentViewController(b, false, [&] {
        journal.push_back("completion");
        done = true;
    });
    EXPECT_TRUE(done);
    // The new view loads before the old screen hears that it will go. Then the leaving screen
    // comes first in both phases, and the completion runs last, all before presentViewController
    // returns.
    EXPECT_EQ(take(), (Journal{"B.loadView", "B.viewDidLoad", "A.viewWillDisappear", "B.viewWillAppear",
                               "A.viewDidDisappear", "B.viewDidAppear", "completion"}));
    EXPECT_EQ(a->presentedViewController(), b.get());
    EXPECT_EQ(b->presentingViewController(), a.get());
    EXPECT_EQ(a->view()->window(), nullptr) << "the covered screen leaves the window";
    ASSERT_EQ(window->subviews().size(), 1u);
    EXPECT_EQ(window->subviews().front(), b->view());

    // Called on the presented screen itself; later tests dismiss from the presenter. Both routes
    // end the same presentation.
    b->dismissViewController(false, [&] { journal.push_back("completion"); });
    EXPECT_EQ(take(), (Journal{"B.viewWillDisappear", "A.viewWillAppear", "B.viewDidDisappear", "A.viewDidAppear",
                               "completion"}));
    EXPECT_EQ(a->presentedViewController(), nullptr);
    EXPECT_EQ(b->presentingViewController(), nullptr);
    EXPECT_EQ(a->view()->window(), window.get());
    EXPECT_EQ(window->subviews().size(), 1u);
}

TEST_F(ViewControllerTest, AnimatedPresentationEndsAfterTheTransition) {
    auto a = screen("A");
    window->setRootViewController(a);
    auto b = screen("B");
    // Loads B early so that the journal shows the transition alone.
    b->view();
    take();
    a->presentViewController(b, true, [&] { journal.push_back("completion"); });
    // Only the "will" half has run when the call returns; the "did" half and the completion wait
    // for the transition to end.
    EXPECT_EQ(take(), (Journal{"A.viewWillDisappear", "B.viewWillAppear(animated)"}));
    EXPECT_TRUE(a->isInTransition());
    // Asked for in the middle of the transition. The refusal leaves no trace in the journal
    // checked below, so C is not even loaded.
    a->presentViewController(screen("C"), false);  // refused while A presents
    EXPECT_TRUE(loggedErrorContaining("already presents"));
    advance(ViewController::kTransitionDuration);
    EXPECT_EQ(take(), (Journal{"A.viewDidDisappear", "B.viewDidAppear", "completion"}));
    EXPECT_FALSE(a->isInTransition());

    a->dismissViewController(true);
    EXPECT_EQ(take(), (Journal{"B.viewWillDisappear", "A.viewWillAppear(animated)"}));
    advance(ViewController::kTransitionDuration);
    EXPECT_EQ(take(), (Journal{"B.viewDidDisappear", "A.viewDidAppear"}));
}

TEST_F(ViewControllerTest, NestedPresentationsDismissTogether) {
    auto a = screen("A");
    window->setRootViewController(a);
    auto b = screen("B");
    auto c = screen("C");
    a->presentViewController(b, false);
    b->presentViewController(c, false);
    take();
    EXPECT_EQ(c->presentingViewController(), b.get());
    EXPECT_EQ(window->subviews().front(), c->view());

    // Dismissing from A takes B and C away; only C was on screen.
    a->dismissViewController(false);
    // B hears nothing because it had already disappeared when C covered it, and it is not shown on
    // the way back to A.
    EXPECT_EQ(take(), (Journal{"C.viewWillDisappear", "A.viewWillAppear", "C.viewDidDisappear", "A.viewDidAppear"}));
    EXPECT_EQ(a->presentedViewController(), nullptr);
    EXPECT_EQ(b->presentedViewController(), nullptr);
    EXPECT_EQ(c->presentingViewController(), nullptr);
    EXPECT_EQ(window->subviews().front(), a->view());
}

TEST_F(ViewControllerTest, TheScreenReturnedToIsInFrontWhenItHearsItAppear) {
    // A lobby that, once back in front, checks it presents nothing (and may present again at once).
    struct Returned : JournalScreen {
        using JournalScreen::JournalScreen;
        void viewDidAppear(bool animated) override {
            // The presentation has to be cleared away before this callback runs, or a screen that
            // presents again from here would be refused as already presenting.
            JournalScreen::viewDidAppear(animated);
            inFront.push_back(presentedViewController() == nullptr && !isInTransition());
        }
        std::vector<bool> inFront;
    };
    auto a = std::make_shared<Returned>("A", journal);
    window->setRootViewController(a);
    // Both paths are covered because the immediate one finishes inside the dismiss call and the
    // animated one at the end of the transition.
    for (bool animated : {false, true}) {
        SCOPED_TRACE(animated);
        auto b = screen("B");
        auto c = screen("C");
        a->presentViewController(b, false);
        b->presentViewController(c, false);
        // A also appeared when it became the root, so that entry is dropped; the check below then
        // proves exactly one new appearance.
        a->inFront.clear();
        a->dismissViewController(animated);
        if (animated) advance(ViewController::kTransitionDuration);
        EXPECT_EQ(a->inFront, std::vector<bool>{true});
        EXPECT_EQ(c->presentingViewController(), nullptr);
    }
}

TEST_F(ViewControllerTest, PresentingFromAnOverlayCoversTheWholeScreen) {
    auto root = screen("root");
    window->setRootViewController(root);
    auto overlay = screen("overlay");
    root->view()->addSubview(overlay->view());
    auto modal = screen("modal");
    take();
    // Presented by the overlay, yet the root goes too: the modal replaces the whole screen that
    // contains the overlay, and both hear it, root first.
    overlay->presentViewController(modal, false);
    EXPECT_EQ(take(), (Journal{"modal.loadView", "modal.viewDidLoad", "root.viewWillDisappear",
                               "overlay.viewWillDisappear", "modal.viewWillAppear", "root.viewDidDisappear",
                               "overlay.viewDidDisappear", "modal.viewDidAppear"}));
    modal->dismissViewController(false);
    // The overlay was not removed from the root's view, so it returns to the window along with it.
    EXPECT_EQ(overlay->view()->window(), window.get());
}

TEST_F(ViewControllerTest, ScreenOffScreenCannotPresent) {
    auto a = screen("A");
    a->presentViewController(screen("B"), false);
    // A was never added to a window. The refusal must leave no half-made link, so that A could
    // still present once it is on screen.
    EXPECT_EQ(a->presentedViewController(), nullptr);
    EXPECT_TRUE(loggedErrorContaining("not on screen"));
}

TEST_F(ViewControllerTest, CustomTransitionAnimatorRunsTheTransition) {
    std::function<void()> pending;
    // The animator receives the view already placed in the window and a `done` function. Keeping
    // `done` instead of calling it holds the transition open for as long as the test wants.
    ViewController::setTransitionAnimator([&](View& view, bool presenting, double duration, std::function<void()> done) {
        EXPECT_TRUE(presenting);
        EXPECT_DOUBLE_EQ(duration, ViewController::kTransitionDuration);
        EXPECT_NE(view.window(), nullptr);
        pending = std::move(done);
    });
    auto a = screen("A");
    window->setRootViewController(a);
    auto b = screen("B");
    a->presentViewController(b, true);
    // B's view is in the window by now, but the screen counts as visible only after the transition
    // ends.
    EXPECT_FALSE(b->isViewVisible());
    // Stops here if the animator did not run, since calling an empty std::function throws.
    ASSERT_TRUE(pending);
    pending();
    EXPECT_TRUE(b->isViewVisible());
}

TEST_F(ViewControllerTest, LandscapeRightOnly) {
    auto a = screen("A");
    // 8 is 1 << 3, a single bit, and 3 is the orientation accepted below; 1 is refused.
    EXPECT_EQ(a->supportedInterfaceOrientations(), 8);
    EXPECT_TRUE(a->shouldAutorotateToInterfaceOrientation(3));
    EXPECT_FALSE(a->shouldAutorotateToInterfaceOrientation(1));
}

TEST_F(ViewControllerTest, EscapeClosesTheFrontmostShownPopUpFirst) {
    auto root = screen("root");
    window->setRootViewController(root);
    std::vector<std::string> closed;
    // Two pop-ups, the later one in front, each with its closing X; a hidden third.
    auto popUp = [&](const std::string& name) {
        auto panel = std::make_shared<View>(makeRect(40, 40, 200, 120));
        auto x = std::make_shared<Button>(makeRect(160, 0, 40, 40));
        x->setClosesOverlay(true);
        // The panel owns its X, so the X's action holds the panel weakly.
        x->addTarget(this,
                     [&closed, name, weak = std::weak_ptr<View>(panel)](View*) {
                         closed.push_back(name);
                         // Taking the panel away is left to the X's action, so closeFrontOverlay
                         // works through the same action as a real press.
                         if (auto p = weak.lock()) p->removeFromSuperview();
                     },
                     ControlEventTouchUpInside);
        panel->addSubview(x);
        root->view()->addSubview(panel);
        return std::make_pair(panel, x);
    };
    auto back = popUp("back");
    auto front = popUp("front");
    auto hidden = popUp("hidden");
    // Added last, so it lies in front of the other two; it has to be skipped for "front" to close
    // first.
    hidden.first->setHidden(true);
    // Lies in front of every pop-up, which shows that the search goes by the closesOverlay mark
    // and not by the first button it meets.
    auto plain = std::make_shared<Button>(makeRect(0, 0, 40, 40));  // a control that closes nothing
    root->view()->addSubview(plain);
    EXPECT_TRUE(root->closeFrontOverlay());
    EXPECT_TRUE(root->closeFrontOverlay());
    EXPECT_FALSE(root->closeFrontOverlay()) << "nothing shown is left to close";
    EXPECT_EQ(closed, (std::vector<std::string>{"front", "back"}));
    window->setRootViewController(nullptr);
}

}  // namespace
}  // namespace qm
