/*
 * Loads a screen's root view on first use, tells the screen when that view comes and goes, and
 * puts one screen over another in a window. Presented screens form a chain: presented_ owns the
 * next screen, presenting_ points back without owning. Presenting and dismissing both check for
 * refusal, mark screens as in transition, dispatch the will callbacks, rearrange the window's
 * subviews and leave the rest to a finish function that runTransition calls at once or hands on
 * for later. Once a presentation has finished, the presenter's view is out of the window.
 */
#include "ui/ViewController.h"

#include <algorithm>

#include "core/Log.h"
#include "core/RunLoop.h"
#include "platform/Device.h"
#include "platform/Platform.h"
#include "ui/Control.h"
#include "ui/LayoutBindings.h"
#include "ui/LayoutLoader.h"
#include "ui/View.h"
#include "ui/Window.h"

namespace qm {
namespace {

ViewController::TransitionAnimator& animator() {
    static ViewController::TransitionAnimator a;
    return a;
}

Rect screenRect() {
    Size s{480, 320};
    if (Device* d = Platform::shared().device.get()) {
        Size p = d->screenSizeInPoints();
        // Landscape whichever way the device reports it: 320 by 568 becomes 568 by 320.
        if (p.width > 0 && p.height > 0) s = {std::max(p.width, p.height), std::min(p.width, p.height)};
    }
    return {{0, 0}, s};
}

// The view of a tree that sits directly in a window (or the tree's root when it is in none).
View* contextOf(View* view) {
    while (view && view->superview() && !dynamic_cast<Window*>(view->superview())) view = view->superview();
    return view;
}

// A screen kept for a transition's end: by shared ownership when it has one.
struct Keep {
    explicit Keep(ViewController* c) : raw(c), weak(c ? c->weak_from_this() : std::weak_ptr<ViewController>()) {
        // Records whether a shared owner existed at the start; an expired weak pointer alone would
        // look the same for a screen that never had one and one that has since gone.
        owned = !weak.expired();
    }
    ViewController* get() const {
        if (!owned) return raw;
        auto locked = weak.lock();
        return locked ? raw : nullptr;
    }
    ViewController* raw;
    std::weak_ptr<ViewController> weak;
    bool owned = false;
};

}  // namespace

void ViewController::setTransitionAnimator(TransitionAnimator a) { animator() = std::move(a); }

ViewController::ViewController(std::string layoutName) : layoutName_(std::move(layoutName)) {}

ViewController::~ViewController() {
    // The view may outlive the screen or already belong to another, so its back pointer is cleared
    // only while it points here.
    if (view_ && view_->viewController_ == this) view_->viewController_ = nullptr;
    if (presented_) presented_->presenting_ = nullptr;
}

std::string ViewController::layoutOwnerName() const { return layoutName_.empty() ? "a screen" : layoutName_; }

const std::shared_ptr<View>& ViewController::view() {
    // loading_ stops recursion: a loadView that asks for view() gets what is set so far, perhaps
    // null, instead of loading again. It is cleared, with the view in place, before viewDidLoad,
    // which can therefore call view().
    if (!view_ && !loading_) {
        loading_ = true;
        loadView();
        if (!view_) setView(std::make_shared<View>(screenRect()));
        loading_ = false;
        viewDidLoad();
    }
    return view_;
}

void ViewController::setView(std::shared_ptr<View> view) {
    if (view_ && view_->viewController_ == this) view_->viewController_ = nullptr;
    view_ = std::move(view);
    if (view_) view_->viewController_ = this;
}

void ViewController::loadView() {
    loadError_.clear();
    const LayoutBindings& bindings = layoutBindings();
    if (!layoutName_.empty()) {
        LayoutLoader::Result r = LayoutLoader::load(layoutName_, this);
        std::shared_ptr<View> root = r.ownerView;
        // A layout whose only root is not bound to the outlet still works; with two unbound roots
        // nothing tells which is meant, so that is reported as an error.
        if (r.ok() && !root && r.roots.size() == 1) root = r.roots.front();
        if (r.ok() && !root) r.error = "layout " + layoutName_ + ": no object has the outlet \"view\"";
        if (r.ok()) {
            setView(root);
        } else {
            loadError_ = r.error;
            QM_LOG_ERROR("ui: %s; the screen shows an empty view", r.error.c_str());
        }
    }
    if (!view_) {
        auto empty = std::make_shared<View>(screenRect());
        empty->setAutoresizingMask(AutoresizingFlexibleWidth | AutoresizingFlexibleHeight);
        setView(empty);
    }
    // Outlets the layout did not give get detached stand-ins, so no code meets an empty one.
    for (const auto& [name, outlet] : bindings.outlets()) outlet.fillIfEmpty(*this);
}

Responder* ViewController::nextResponder() const {
    if (view_ && view_->superview()) return view_->superview();
    return nullptr;
}

void ViewController::beginAppearanceTransition(bool appearing, bool animated) {
    if (appearing) {
        // The state is set before the callback, so a repeated call from inside it returns here.
        // Turning round midway is allowed: begin(true), begin(false), end gives viewWillAppear,
        // viewWillDisappear, viewDidDisappear and no viewDidAppear.
        if (appearance_ == Appearance::Appeared || appearance_ == Appearance::Appearing) return;
        appearance_ = Appearance::Appearing;
        appearanceAnimated_ = animated;
        viewWillAppear(animated);
    } else {
        if (appearance_ == Appearance::Disappeared || appearance_ == Appearance::Disappearing) return;
        appearance_ = Appearance::Disappearing;
        appearanceAnimated_ = animated;
        viewWillDisappear(animated);
    }
}

void ViewController::endAppearanceTransition() {
    if (appearance_ == Appearance::Appearing) {
        appearance_ = Appearance::Appeared;
        viewDidAppear(appearanceAnimated_);
    } else if (appearance_ == Appearance::Disappearing) {
        appearance_ = Appearance::Disappeared;
        viewDidDisappear(appearanceAnimated_);
    }
}

View* ViewController::presentationContext() const { return contextOf(view_.get()); }

ViewController* ViewController::topPresented() {
    ViewController* c = this;
    while (c->presented_) c = c->presented_.get();
    return c;
}

// An animator has to call done in the end, since that is what clears the transition flags; until
// then the screens refuse further requests. Without animation done runs before this returns, and
// so does the caller's completion.
void ViewController::runTransition(View& view, bool presenting, bool animated, std::function<void()> done) {
    if (!animated) {
        done();
        return;
    }
    if (animator()) {
        animator()(view, presenting, kTransitionDuration, std::move(done));
        return;
    }
    RunLoop::main().after(kTransitionDuration, std::move(done));
}

void ViewController::presentViewController(std::shared_ptr<ViewController> controller, bool animated,
                                           std::function<void()> completion) {
    if (!controller) return;
    if (presented_ || transitioning_) {
        QM_LOG_ERROR("ui: %s already presents a screen; %s not presented", layoutOwnerName().c_str(),
                     controller->layoutOwnerName().c_str());
        return;
    }
    if (controller.get() == this || controller->presenting_ || controller->transitioning_) {
        QM_LOG_ERROR("ui: %s is already presented", controller->layoutOwnerName().c_str());
        return;
    }
    // Tests view_ instead of calling view(), so a refused request does not load this screen's
    // view.
    View* context = view_ ? presentationContext() : nullptr;
    Window* window = context ? context->window() : nullptr;
    if (!window) {
        QM_LOG_ERROR("ui: %s presents %s while it is not on screen; refused", layoutOwnerName().c_str(),
                     controller->layoutOwnerName().c_str());
        return;
    }
    // Linked before view() is called, so a viewDidLoad run by it already sees its presenter.
    presented_ = controller;
    controller->presenting_ = this;
    std::shared_ptr<View> contextView = context->weak_from_this().lock();
    std::shared_ptr<View> shown = controller->view();
    shown->setFrame(window->bounds());
    shown->setAutoresizingMask(AutoresizingFlexibleWidth | AutoresizingFlexibleHeight);

    // Set before the callbacks, so a request made on either screen from its will callbacks is
    // refused instead of changing the chain midway.
    transitioning_ = controller->transitioning_ = true;
    View::dispatchWillMoveToWindow(*contextView, nullptr, animated);
    View::dispatchWillMoveToWindow(*shown, window, animated);
    shown->detachFromSuperview();
    window->attachSubview(shown, window->subviews().size());

    Keep self(this);
    auto finish = [self, controller, contextView, shown, animated, completion = std::move(completion)] {
        // The covered view stays in the window until now, behind the incoming one. The flags are
        // cleared after the did callbacks: a presentation asked for in viewDidAppear is still
        // refused, while one asked for in the completion no longer meets them.
        contextView->detachFromSuperview();
        View::dispatchDidMoveToWindow(*contextView, animated);
        View::dispatchDidMoveToWindow(*shown, animated);
        controller->transitioning_ = false;
        if (ViewController* presenter = self.get()) presenter->transitioning_ = false;
        if (completion) completion();
    };
    runTransition(*shown, true, animated, std::move(finish));
}

void ViewController::dismissViewController(bool animated, std::function<void()> completion) {
    // With A presenting B and B presenting C: A dismisses B and C together, B dismisses only C,
    // and C, presenting nothing, is dismissed through B.
    ViewController* presenter = presented_ ? this : presenting_;
    if (!presenter) {
        QM_LOG_ERROR("ui: %s dismissed, but it neither presents nor is presented", layoutOwnerName().c_str());
        return;
    }
    std::shared_ptr<ViewController> first = presenter->presented_;
    ViewController* top = first->topPresented();
    for (ViewController* c = presenter; c; c = c->presented_.get()) {
        if (c->transitioning_) {
            QM_LOG_ERROR("ui: %s is in a transition; dismissal refused", c->layoutOwnerName().c_str());
            return;
        }
    }
    std::shared_ptr<View> topView = top->view_;
    Window* window = topView ? topView->window() : nullptr;
    std::shared_ptr<View> contextView;
    if (View* context = presenter->presentationContext()) contextView = context->weak_from_this().lock();

    auto unlink = [](ViewController* from) {
        // From the top of the chain down to the screen being returned to.
        std::vector<ViewController*> chain;
        for (ViewController* c = from; c; c = c->presented_.get()) chain.push_back(c);
        // For a chain A, B, C this handles C, then B, and stops before A. A screen may be owned
        // only by the presented_ of the one below it, so going the other way could destroy B and
        // leave its pointer dangling before C is unlinked.
        for (size_t i = chain.size(); i-- > 1;) {
            chain[i]->presenting_ = nullptr;
            chain[i - 1]->presented_.reset();
        }
    };
    if (!window || !contextView) {
        // Not on screen: the chain is only taken apart.
        unlink(presenter);
        if (completion) completion();
        return;
    }

    presenter->transitioning_ = top->transitioning_ = true;
    View::dispatchWillMoveToWindow(*topView, nullptr, animated);
    View::dispatchWillMoveToWindow(*contextView, window, animated);
    const auto& inWindow = window->subviews();
    // The returning view goes just behind the leaving one: with topView at 1 it is inserted at 1
    // and topView moves to 2. The index is clamped below because taking contextView out may
    // shorten the list.
    size_t below = size_t(std::find(inWindow.begin(), inWindow.end(), topView) - inWindow.begin());
    contextView->detachFromSuperview();
    window->attachSubview(contextView, std::min(below, window->subviews().size()));

    Keep self(presenter);
    // Unlinking may drop the last other owner of the top screen, which still has to hear
    // viewDidDisappear afterwards.
    std::shared_ptr<ViewController> keepTop = top->weak_from_this().lock();
    auto finish = [self, first, top, keepTop, topView, contextView, animated, unlink,
                   completion = std::move(completion)] {
        topView->detachFromSuperview();
        // The chain is taken apart first: the screen returned to hears it appear as the front
        // screen, presenting nothing and free to present again.
        top->transitioning_ = false;
        ViewController* presenter = self.get();
        if (presenter) {
            presenter->transitioning_ = false;
            unlink(presenter);
        }
        View::dispatchDidMoveToWindow(*topView, animated);
        View::dispatchDidMoveToWindow(*contextView, animated);
        if (completion) completion();
    };
    runTransition(*topView, false, animated, std::move(finish));
}

}  // namespace qm

namespace qm {

const std::shared_ptr<void>& ViewController::associatedObject(const std::string& key) const {
    static const std::shared_ptr<void> none;
    auto it = associated_.find(key);
    return it == associated_.end() ? none : it->second;
}

void ViewController::setAssociatedObject(const std::string& key, std::shared_ptr<void> object) {
    if (object) associated_[key] = std::move(object);
    else associated_.erase(key);
}

namespace {

// The frontmost shown, enabled control under view that closes a pop-up (later subviews are in front).
Control* frontCloser(View& view) {
    // Rules out the whole subtree: nothing under a hidden, faint or disabled view is looked at.
    // Children are tried before the view itself because they are in front of it.
    if (view.isHidden() || view.alpha() < 0.01f || !view.isUserInteractionEnabled()) return nullptr;
    const auto& children = view.subviews();
    for (size_t i = children.size(); i-- > 0;)
        if (Control* found = frontCloser(*children[i])) return found;
    auto* control = dynamic_cast<Control*>(&view);
    return control && control->closesOverlay() && control->isEnabled() ? control : nullptr;
}

}  // namespace

bool ViewController::closeFrontOverlay() {
    // Checked first because view() would load the screen.
    if (!isViewLoaded()) return false;
    Control* closer = frontCloser(*view());
    if (!closer) return false;
    closer->sendActionsForControlEvents(ControlEventTouchUpInside);
    return true;
}

}  // namespace qm
