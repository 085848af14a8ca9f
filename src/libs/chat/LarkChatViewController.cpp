/*
 * Gives chat screens a navigation bar, a background canvas and a way out that suits how they are
 * shown. viewDidLoad() builds the views, and viewWillAppear() chooses the button anew each time
 * from the screen's place in a stack. Cancelling tells the delegate, dismisses a modally presented
 * screen and then calls the handler with false, whereas Back on a pushed screen just pops it.
 */
#include "libs/chat/LarkChatViewController.h"

#include "ui/LayoutBindings.h"
#include "ui/NavigationBar.h"
#include "ui/NavigationController.h"
#include "ui/View.h"

namespace qm {

LarkChatViewController::LarkChatViewController(std::string layoutName) : ViewController(std::move(layoutName)) {}

const LayoutBindings& LarkChatViewController::layoutBindings() const {
    static const LayoutBindings bindings =
        LayoutBindings().optionalOutlet("navigationBar", &LarkChatViewController::navigationBar_);
    return bindings;
}

void LarkChatViewController::viewDidLoad() {
    const auto& root = view();
    root->setAutoresizesSubviews(true);
    canvasView_ = std::make_shared<View>(root->bounds());
    canvasView_->setAutoresizingMask(AutoresizingFlexibleWidth | AutoresizingFlexibleHeight);
    canvasView_->setUserInteractionEnabled(false);
    root->insertSubviewAtIndex(canvasView_, 0);
    // A bar from the layout is used only if it already sits in a view; otherwise a new one
    // replaces it.
    if (!navigationBar_ || !navigationBar_->superview()) {
        navigationBar_ = std::make_shared<NavigationBar>(Rect{{0, 0}, {root->bounds().size.width, NavigationBar::kHeight}});
        root->addSubview(navigationBar_);
    }
    // The title may have been set before there was a bar, so the stored one is applied here.
    navigationBar_->setTitle(title_);
    navigationBar_->setLeftButton("Cancel", [this] { cancelButtonPressed(); });
    autoDismiss_ = false;
}

bool LarkChatViewController::isPushed() const {
    NavigationController* stack = NavigationController::navigationControllerOf(this);
    // In a stack of [A, this] the screen counts as pushed; as the bottom screen, in [this], it
    // does not.
    return stack && stack->viewControllers().front().get() != this;
}

void LarkChatViewController::viewWillAppear(bool animated) {
    ViewController::viewWillAppear(animated);
    if (!navigationBar_) return;
    if (isPushed())
        navigationBar_->setLeftButton("Back", [this] { pressBack(); });
    else
        navigationBar_->setLeftButton("Cancel", [this] { cancelButtonPressed(); });
}

void LarkChatViewController::presentModallyFromViewControllerAnimatedHandler(ViewController& parent, bool animated,
                                                                             Handler handler) {
    handler_ = std::move(handler);
    dismissAnimated_ = animated;
    parent.presentViewController(shared_from_this(), animated);
    // Set after presenting, because viewDidLoad() resets the flag if the presentation loads the
    // view.
    autoDismiss_ = true;
}

void LarkChatViewController::cancelButtonPressed() {
    // The delegate, the dismissal or the handler may drop the last outside reference; this one
    // keeps the screen alive to the end.
    auto keep = shared_from_this();
    if (delegate_) delegate_->larkChatViewControllerCancelWasPressed(*this);
    // Kept before the dismissal: the screen forgets its handler once it has disappeared.
    Handler handler = handler_;
    if (autoDismiss_) {
        if (ViewController* presenting = compatiblePresentingViewController())
            presenting->dismissViewController(dismissAnimated_);
    }
    logInsights(true);
    if (handler) handler(*this, false);
}

bool LarkChatViewController::pressBack() {
    if (isPushed()) {
        auto keep = shared_from_this();
        NavigationController::navigationControllerOf(this)->popViewControllerAnimated(true);
    } else {
        cancelButtonPressed();
    }
    return true;
}

void LarkChatViewController::setTitle(const std::string& title) {
    title_ = title;
    if (navigationBar_) navigationBar_->setTitle(title);
}

// A handler lasts for one appearance: a screen shown again needs it set anew.
void LarkChatViewController::viewDidDisappear(bool) { handler_ = nullptr; }

}  // namespace qm
