/*
 * Keeps a stack of screens and puts the view of the last one into its own view. Pushes and pops
 * change the stack first and then, if the view is loaded, swap the contents through one shared
 * step; before loading, only the stack changes and loadView shows whatever is on top by then. Live
 * controllers are also listed in a registry, which is how a screen finds the stack holding it.
 */
#include "ui/NavigationController.h"

#include <algorithm>

#include "core/Log.h"
#include "ui/View.h"

namespace qm {
namespace {

std::vector<NavigationController*>& live() {
    static std::vector<NavigationController*> controllers;
    return controllers;
}

}  // namespace

NavigationController::NavigationController(std::shared_ptr<ViewController> root) {
    live().push_back(this);
    if (root) stack_.push_back(std::move(root));
}

NavigationController::~NavigationController() {
    auto& all = live();
    // Without this, navigationControllerOf would walk over a dangling pointer.
    all.erase(std::remove(all.begin(), all.end(), this), all.end());
}

NavigationController* NavigationController::navigationControllerOf(const ViewController* controller) {
    if (!controller) return nullptr;
    for (NavigationController* n : live())
        if (n->containsViewController(controller)) return n;
    return nullptr;
}

bool NavigationController::containsViewController(const ViewController* controller) const {
    return std::any_of(stack_.begin(), stack_.end(), [&](const auto& c) { return c.get() == controller; });
}

void NavigationController::loadView() {
    auto root = std::make_shared<View>(Rect{{0, 0}, {568, 320}});
    root->setAutoresizingMask(AutoresizingFlexibleWidth | AutoresizingFlexibleHeight);
    root->setBackgroundColor({0, 0, 0, 1});
    // The view must be set before showTop, which adds the top screen's view to it.
    setView(root);
    showTop(nullptr);
}

void NavigationController::pushViewController(std::shared_ptr<ViewController> controller, bool) {
    // Refuses null and a screen already anywhere in this stack, so one view is never needed for
    // two entries.
    if (!controller || containsViewController(controller.get())) {
        QM_LOG_WARN("NavigationController: a screen is pushed once");
        return;
    }
    std::shared_ptr<ViewController> previous = stack_.empty() ? nullptr : stack_.back();
    stack_.push_back(std::move(controller));
    if (isViewLoaded()) showTop(previous);
}

std::shared_ptr<ViewController> NavigationController::popViewControllerAnimated(bool) {
    if (stack_.size() < 2) return nullptr;
    std::shared_ptr<ViewController> popped = stack_.back();
    stack_.pop_back();
    if (isViewLoaded()) showTop(popped);
    return popped;
}

// Pops one screen at a time: with three screens and a loaded view, the middle one is shown briefly
// before the root.
void NavigationController::popToRootViewControllerAnimated(bool animated) {
    while (stack_.size() > 1) popViewControllerAnimated(animated);
}

// The screen that was on top leaves the view, the new top one takes its place.
void NavigationController::showTop(const std::shared_ptr<ViewController>& previous) {
    // Removes the old view only while it still sits directly in this one, leaving it alone if it
    // has been moved elsewhere.
    if (previous && previous->isViewLoaded() && previous->view()->superview() == view().get())
        previous->view()->removeFromSuperview();
    if (stack_.empty()) return;
    const auto& top = stack_.back();
    const auto& content = top->view();
    content->setFrame(view()->bounds());
    content->setAutoresizingMask(AutoresizingFlexibleWidth | AutoresizingFlexibleHeight);
    view()->addSubview(content);
}

bool NavigationController::pressBack() {
    // The top screen goes first, so a nested stack unwinds before this one. With only the root
    // left the answer is false.
    if (ViewController* top = topViewController(); top && top->pressBack()) return true;
    return popViewControllerAnimated(true) != nullptr;
}

}  // namespace qm
