/*
 * Forms the root of the view tree and joins it to the platform: a display asks it for frames, and
 * touch, wheel and text events come in through attached inputs. Before hit tests, text input and
 * drawing it raises the frontmost views, so overlays keep their order whatever was added since. A
 * touch is bound to a view at Began and found again by its id, with gesture recognisers served
 * before the view. The attached sources hold callbacks that capture this window, so they are
 * cleared on replacement and in the destructor.
 */
#include "ui/Window.h"

#include <algorithm>

#include "core/Log.h"
#include "platform/Device.h"
#include "platform/Display.h"
#include "platform/KeyboardInput.h"
#include "platform/Platform.h"
#include "platform/TouchInput.h"
#include "ui/DrawContext.h"
#include "ui/GestureRecognizer.h"
#include "ui/ViewController.h"

namespace qm {
namespace {

// Holds the window without owning it; the key window's destructor empties the slot, so keyWindow()
// then gives null and not a dead pointer.
Window*& keyWindowSlot() {
    static Window* key = nullptr;
    return key;
}

}  // namespace

Window::Window(Size sizeInPoints) {
    setFrame({{0, 0}, sizeInPoints});
}

std::shared_ptr<Window> Window::create() {
    Size size{480, 320};
    if (Device* d = Platform::shared().device.get()) {
        Size s = d->screenSizeInPoints();
        if (s.width > 0 && s.height > 0) size = {std::max(s.width, s.height), std::min(s.width, s.height)};
    }
    return std::make_shared<Window>(size);
}

Window::~Window() {
    if (keyWindowSlot() == this) keyWindowSlot() = nullptr;
    // The display and the inputs are shared and may outlive the window, while their callbacks hold
    // a plain this.
    if (display_) {
        display_->stopAnimation();
        display_->setFrameCallback(nullptr);
        display_->setLayoutCallback(nullptr);
    }
    if (touchInput_) {
        touchInput_->setHandler(nullptr);
        touchInput_->setWheelHandler(nullptr);
    }
    if (keyboardInput_) keyboardInput_->setHandler(nullptr);
    if (graphics_ && framebuffer_.exists()) graphics_->deleteFramebuffer(framebuffer_);
}

void Window::makeKeyAndVisible() {
    keyWindowSlot() = this;
    setHidden(false);
}

Window* Window::keyWindow() { return keyWindowSlot(); }

void Window::setRootViewController(std::shared_ptr<ViewController> controller) {
    if (controller == root_) return;
    if (root_) {
        // The old screen leaves with whatever it presents.
        if (ViewController* top = root_->topPresented(); top != root_.get() && top->view_) top->view_->removeFromSuperview();
        // While root_ presents, its own view is already out of the window, so this test fails and
        // only the presented view is removed.
        if (View* context = root_->presentationContext(); context && context->superview() == this)
            context->removeFromSuperview();
    }
    root_ = std::move(controller);
    if (!root_) return;
    std::shared_ptr<View> view = root_->view();
    view->setFrame(bounds());
    view->setAutoresizingMask(AutoresizingFlexibleWidth | AutoresizingFlexibleHeight);
    insertSubviewAtIndex(view, 0);
}

View* Window::hitTestPoint(Point windowPoint) {
    keepFrontmostInFront();
    return hitTest(windowPoint);
}

void Window::addFrontmostSubview(const std::shared_ptr<View>& view, int level) {
    if (!view) return;
    std::erase_if(frontmost_, [&](const auto& entry) { return entry.second.lock() == view; });
    frontmost_.emplace_back(level, view);
    // Stable, so equal levels stay in order of adding: A at 2, B at 1, C at 2 gives B, A, C, with
    // C in front.
    std::stable_sort(frontmost_.begin(), frontmost_.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    addSubview(view);
    // Has to follow addSubview: entries whose view is not a child of this window are dropped,
    // which would include the new one.
    keepFrontmostInFront();
}

void Window::keepFrontmostInFront() {
    std::erase_if(frontmost_, [this](const auto& entry) {
        auto view = entry.second.lock();
        return !view || view->superview() != this;
    });
    // Each call puts its view on top, so going up the levels leaves the highest in front.
    for (const auto& [level, weak] : frontmost_)
        if (auto view = weak.lock()) bringSubviewToFront(view.get());
}

void Window::setFirstResponder(View* view) {
    firstResponder_ = view ? view->weak_from_this() : std::weak_ptr<View>();
}

void Window::handleTextInput(const TextInputEvent& event) {
    keepFrontmostInFront();
    // Strong copies, as a handler may close its own overlay and change frontmost_ during the loop.
    std::vector<std::shared_ptr<View>> front;
    for (const auto& [level, weak] : frontmost_)
        if (auto view = weak.lock()) front.push_back(view);
    for (size_t i = front.size(); i-- > 0;)
        if (!front[i]->isHidden() && front[i]->textInput(event)) return;
    std::shared_ptr<View> responder = firstResponder_.lock();
    if (responder && responder->window() == this) responder->textInput(event);
}

void Window::handleWheel(const WheelEvent& event) {
    View* hit = hitTestPoint(event.location);
    // The chain is gathered before any handler runs, so one that removes a view cannot break the
    // walk up. The hit view is asked first, then its parents, until one answers true.
    std::vector<std::shared_ptr<View>> chain;
    for (View* v = hit; v; v = v->superview())
        if (auto strong = v->weak_from_this().lock()) chain.push_back(strong);
    for (const auto& view : chain)
        if (view->scrollWheel(event)) return;
}

void Window::handleTouches(TouchPhase phase, const std::vector<Touch>& touches) {
    // Group the touches by the view each belongs to, keeping every view (and
    // the chain above it) alive while its handlers run: they may remove it.
    std::vector<std::pair<std::shared_ptr<View>, std::vector<Touch>>> groups;
    auto groupFor = [&](const std::shared_ptr<View>& view) -> std::vector<Touch>& {
        for (auto& g : groups)
            if (g.first == view) return g.second;
        groups.emplace_back(view, std::vector<Touch>());
        return groups.back().second;
    };
    if (phase == TouchPhase::Began) keepFrontmostInFront();
    for (const Touch& touch : touches) {
        std::shared_ptr<View> view;
        if (phase == TouchPhase::Began) {
            View* hit = hitTest(touch.location);
            view = hit ? hit->weak_from_this().lock() : nullptr;
            if (!view) view = weak_from_this().lock();
            // Later phases look the view up here without a hit test, so a drag that leaves the
            // view still reports to it.
            if (view) touchViews_[touch.id] = view;
        } else {
            auto it = touchViews_.find(touch.id);
            if (it != touchViews_.end()) view = it->second.lock();
            if (phase == TouchPhase::Ended || phase == TouchPhase::Cancelled) {
                if (it != touchViews_.end()) touchViews_.erase(it);
            }
        }
        if (view) groupFor(view).push_back(touch);
    }
    for (auto& [view, group] : groups) {
        std::vector<std::shared_ptr<View>> chain;
        for (View* v = view.get(); v; v = v->superview())
            if (auto strong = v->weak_from_this().lock()) chain.push_back(strong);
        deliverToGestures(chain, phase, group);
        // Touches a recogniser took are cancelled for the views, once.
        std::vector<Touch> taken, rest;
        for (const Touch& t : group) {
            bool wasTaken = touchesTakenByGestures_.count(t.id) != 0;
            // Take touch 7: Began is unclaimed and reaches the view; on Moved a recogniser takes
            // it, so the view gets Cancelled; further moves reach only the recognisers. If the
            // gesture is taken at Ended, the view gets Cancelled in place of Ended.
            if (wasTaken || !gestureTook(chain, t)) {
                (wasTaken ? taken : rest).push_back(t);
                continue;
            }
            touchesTakenByGestures_.insert(t.id);
            Touch cancelled = t;
            cancelled.phase = TouchPhase::Cancelled;
            view->deliverTouches(TouchPhase::Cancelled, {cancelled});
            taken.push_back(t);
        }
        // Cleared after the sorting above, so the Ended of a taken touch is still kept from the
        // view, while a later touch with the same id starts fresh.
        if (phase == TouchPhase::Ended || phase == TouchPhase::Cancelled)
            for (const Touch& t : group) touchesTakenByGestures_.erase(t.id);
        if (!rest.empty()) view->deliverTouches(phase, rest);
    }
}

void Window::deliverToGestures(const std::vector<std::shared_ptr<View>>& chain, TouchPhase phase,
                               const std::vector<Touch>& touches) {
    // Gathered first, because a handler may add or remove recognisers. Those of the hit view come
    // before those of its parents.
    std::vector<std::shared_ptr<GestureRecognizer>> recognizers;
    for (const auto& v : chain)
        for (const auto& r : v->gestureRecognizers()) recognizers.push_back(r);
    for (const auto& r : recognizers) r->handleTouches(phase, touches);
}

// The touch is not looked at: one recogniser in the chain that has taken its gesture claims
// whichever touch is asked about.
bool Window::gestureTook(const std::vector<std::shared_ptr<View>>& chain, const Touch&) const {
    for (const auto& v : chain)
        for (const auto& r : v->gestureRecognizers())
            if (r->isEnabled() && r->cancelsTouchesInView() && r->hasTakenGesture()) return true;
    return false;
}

Point Window::pointFromPixel(Point pixel, Size drawablePixels) const {
    const Size s = bounds().size;
    // Guards the divisions below. With 960 by 640 pixels for a 480 by 320 window, pixel (480, 160)
    // is point (240, 80).
    if (drawablePixels.width <= 0 || drawablePixels.height <= 0) return pixel;
    return {pixel.x * s.width / drawablePixels.width, pixel.y * s.height / drawablePixels.height};
}

void Window::drawViews(const std::shared_ptr<Graphics>& graphics, int pixelWidth, int pixelHeight) {
    if (!graphics || pixelWidth <= 0 || pixelHeight <= 0) return;
    const size_t first = prepareNextFrame();
    DrawContext context(graphics, bounds().size, pixelWidth, pixelHeight);
    drawTree(context, first);
}

size_t Window::prepareNextFrame() {
    keepFrontmostInFront();
    // Layout comes before firstSubviewSeen because coverage depends on the final frames, and the
    // index it returns counts in the order left by the raising above.
    layoutIfNeeded();
    const size_t first = firstSubviewSeen();
    prepareTreeToDraw(first);
    return first;
}

size_t Window::firstSubviewSeen() const {
    const LayerState shown = presentationState();
    if (shown.alpha < 1) return 0;
    const auto& views = subviews();
    // Searched from the front: of four subviews with number 2 covering the window, 0 and 1 can be
    // left out. Index 0 needs no test, as it is the answer anyway.
    for (size_t i = views.size(); i-- > 1;)
        if (views[i]->coversRect(shown.bounds)) return i;
    return 0;
}

void Window::setGraphics(std::shared_ptr<Graphics> graphics) {
    if (graphics_ == graphics) return;
    // Deleted through the graphics that made it, before that is replaced; drawFrame makes a new
    // one when needed.
    if (graphics_ && framebuffer_.exists()) graphics_->deleteFramebuffer(framebuffer_);
    framebuffer_ = Framebuffer{};
    graphics_ = std::move(graphics);
}

void Window::drawableChanged() {
    if (graphics_ && framebuffer_.exists()) graphics_->deleteFramebuffer(framebuffer_);
    framebuffer_ = Framebuffer{};
}

void Window::drawFrame() {
    if (!graphics_) return;
    Graphics& g = *graphics_;
    if (!g.makeCurrent()) return;
    if (!framebuffer_.exists()) framebuffer_ = g.createFramebuffer();
    if (!framebuffer_.exists()) {
        // Logged once, since a lasting failure would come back with each frame.
        Log::once("ui-window-framebuffer", LogLevel::Error, "ui: the window has no framebuffer to draw into");
        return;
    }
    g.bindFramebuffer(framebuffer_);
    g.setViewport(0, 0, framebuffer_.width, framebuffer_.height);
    g.setScissor(false);
    g.clear(clearColor_);
    if (sceneDrawer_) sceneDrawer_(g);
    drawViews(graphics_, framebuffer_.width, framebuffer_.height);
    g.presentRenderbuffer(framebuffer_);
    ++framesDrawn_;
}

void Window::attachDisplay(std::shared_ptr<Display> display) {
    if (display_) {
        display_->setFrameCallback(nullptr);
        display_->setLayoutCallback(nullptr);
    }
    display_ = std::move(display);
    if (!display_) return;
    display_->setFrameCallback([this](double) { drawFrame(); });
    display_->setLayoutCallback([this] { drawableChanged(); });
    display_->setFrameInterval(1);
    display_->startAnimation();
}

void Window::attachTouchInput(std::shared_ptr<TouchInput> input) {
    if (touchInput_) {
        touchInput_->setHandler(nullptr);
        touchInput_->setWheelHandler(nullptr);
    }
    touchInput_ = std::move(input);
    // A null input only detaches the old one.
    if (!touchInput_) return;
    touchInput_->setHandler([this](TouchPhase phase, const std::vector<Touch>& touches) {
        handleTouches(phase, touches);
    });
    touchInput_->setWheelHandler([this](const WheelEvent& event) { handleWheel(event); });
}

void Window::attachKeyboardInput(std::shared_ptr<KeyboardInput> input) {
    if (keyboardInput_) keyboardInput_->setHandler(nullptr);
    keyboardInput_ = std::move(input);
    if (keyboardInput_) keyboardInput_->setHandler([this](const TextInputEvent& event) { handleTextInput(event); });
}

}  // namespace qm
