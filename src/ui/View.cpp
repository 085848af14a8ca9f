/*
 * Keeps a tree of rectangles, lays it out, finds the view under a touch and draws the tree back to
 * front. The animatable setters announce a change to ViewAnimation and then write the model;
 * drawing reads presentationState(), while hit tests and coordinate conversion read the model. A
 * new size autoresizes the subviews at once and marks a layout that layoutIfNeeded() runs later,
 * parents first. When a view changes window, the change of the tree sits between a will-move and a
 * did-move pass over its subtree. Superviews share ownership of subviews; the link back is a raw
 * pointer cleared on detaching and destruction.
 */
#include "ui/View.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "core/Log.h"
#include "core/Value.h"
#include "core/Clock.h"
#include "core/RunLoop.h"
#include "ui/DrawContext.h"
#include "ui/GestureRecognizer.h"
#include "ui/LayerAnimations.h"
#include "ui/LayoutValue.h"
#include "ui/ViewController.h"
#include "ui/Window.h"

namespace qm {
namespace {

constexpr float kPi = 3.14159265358979f;

// One axis of an autoresizing step: the flexible parts of (margin, length,
// far margin) share the change of the superview's length in proportion to
// their current sizes (equally when those are all zero).
void resizeAxis(float& origin, float& length, float oldSuper, float newSuper, bool flexNear, bool flexLength,
                bool flexFar) {
    const float delta = newSuper - oldSuper;
    const int count = int(flexNear) + int(flexLength) + int(flexFar);
    if (delta == 0 || count == 0) return;
    // Negative parts count as zero, so a margin that already overhangs the superview takes no
    // share. Example: origin 20 and length 60 in a superview going from 100 to 200, near margin
    // and length flexible: total is 80, the origin gains 100 * 20 / 80 = 25 and the length 75,
    // giving 45 and 135 with the far margin still 20.
    const float nearPart = std::max(origin, 0.0f);
    const float lengthPart = std::max(length, 0.0f);
    const float farPart = std::max(oldSuper - origin - length, 0.0f);
    const float total = (flexNear ? nearPart : 0) + (flexLength ? lengthPart : 0) + (flexFar ? farPart : 0);
    auto share = [&](bool flexible, float part) {
        if (!flexible) return 0.0f;
        return total > 0 ? delta * part / total : delta / float(count);
    };
    // The far margin's share is not written anywhere: it is simply what the new origin and length
    // leave over.
    origin += share(flexNear, nearPart);
    length = std::max(0.0f, length + share(flexLength, lengthPart));
}

}  // namespace

View::View() = default;

View::View(const Rect& frame) { setFrame(frame); }

void View::addGestureRecognizer(const std::shared_ptr<GestureRecognizer>& recognizer) {
    if (!recognizer || recognizer->view_ == this) return;
    // A recogniser belongs to one view at a time. The old view's removal clears view_ and resets
    // the recogniser, so it has to run before the new link is set.
    if (recognizer->view_) recognizer->view_->removeGestureRecognizer(recognizer.get());
    recognizer->view_ = this;
    recognizers_.push_back(recognizer);
}

void View::removeGestureRecognizer(const GestureRecognizer* recognizer) {
    for (auto it = recognizers_.begin(); it != recognizers_.end(); ++it) {
        if (it->get() != recognizer) continue;
        (*it)->view_ = nullptr;
        (*it)->reset();
        // The erase may drop the last reference to the recogniser, so unlinking and resetting it
        // come first.
        recognizers_.erase(it);
        return;
    }
}

// Recognisers and subviews are shared and can outlive this view, so their raw pointers back to it
// are cleared here.
View::~View() {
    for (auto& recognizer : recognizers_) recognizer->view_ = nullptr;
    if (ViewAnimation::isRecording()) ViewAnimation::viewDestroyed(*this);
    for (auto& child : subviews_)
        if (child->superview_ == this) child->superview_ = nullptr;
}

Rect View::frame() const { return layerState().frame(); }

void View::setCenter(Point center) {
    // In this and the other animatable setters willChange runs before the write, while the view
    // still holds the old value.
    ViewAnimation::willChange(*this, AnimatedProperty::Center);
    center_ = center;
}

void View::setTransform(const AffineTransform& transform) {
    ViewAnimation::willChange(*this, AnimatedProperty::Transform);
    transform_ = transform;
}

void View::setBackgroundColor(Color color) {
    ViewAnimation::willChange(*this, AnimatedProperty::BackgroundColor);
    backgroundColor_ = color;
}

LayerState View::presentationState() const {
    // A view that was never animated has no LayerAnimations object at all; its model is then what
    // is shown.
    if (!animations_ || animations_->empty()) return layerState();
    return animations_->presentation(layerState(), RunLoop::main().clock().monotonic());
}

bool View::hasAnimations() const { return animations_ && !animations_->empty(); }

void View::removeAllAnimations() {
    if (animations_) animations_->removeAll();
}

LayerAnimations& View::animations() {
    if (!animations_) animations_ = std::make_unique<LayerAnimations>(*this);
    return *animations_;
}

// Moves the centre and sets the size but leaves the bounds' origin alone, so a scroll offset
// survives. A frame of {10, 20, 100, 50} gives the centre (60, 45) and the size 100 x 50. Negative
// sides are stored as zero.
void View::setFrame(const Rect& frame) {
    ViewAnimation::willChange(*this, AnimatedProperty::Center);
    ViewAnimation::willChange(*this, AnimatedProperty::Bounds);
    // With a transform other than the identity the frame is only a bounding box;
    // its size is then taken as the untransformed size.
    const Size old = bounds_.size;
    center_ = {frame.midX(), frame.midY()};
    bounds_.size = {std::max(0.0f, frame.size.width), std::max(0.0f, frame.size.height)};
    // A mere move leaves the subviews alone, since their coordinates are relative to this view.
    if (!(old == bounds_.size)) resizeSubviews(old);
}

// The centre stays put, so a new size grows or shrinks the view evenly about it. Changing only the
// origin scrolls the content without autoresizing or a new layout.
void View::setBounds(const Rect& bounds) {
    ViewAnimation::willChange(*this, AnimatedProperty::Bounds);
    const Size old = bounds_.size;
    bounds_ = bounds;
    bounds_.size = {std::max(0.0f, bounds.size.width), std::max(0.0f, bounds.size.height)};
    if (!(old == bounds_.size)) resizeSubviews(old);
}

void View::setAlpha(float alpha) {
    ViewAnimation::willChange(*this, AnimatedProperty::Alpha);
    // NaN would pass through clamp unchanged, so non-finite values are replaced by 1 first.
    alpha_ = std::clamp(std::isfinite(alpha) ? alpha : 1.0f, 0.0f, 1.0f);
}

void View::resizeSubviews(Size oldSize) {
    // The layout is marked even when autoresizing is switched off, so layoutSubviews() still hears
    // of the new size.
    needsLayout_ = true;
    if (!autoresizesSubviews_) return;
    for (size_t i = 0; i < subviews_.size(); ++i) {
        std::shared_ptr<View> child = subviews_[i];
        child->autoresize(oldSize, bounds_.size);
    }
}

// Ends in setFrame(), which calls resizeSubviews() on the child in turn; one resize thus travels
// down the tree as far as sizes keep changing.
void View::autoresize(Size oldSuper, Size newSuper) {
    const uint32_t m = autoresizingMask_;
    if (m == AutoresizingNone) return;
    Rect f = frame();
    resizeAxis(f.origin.x, f.size.width, oldSuper.width, newSuper.width, m & AutoresizingFlexibleLeftMargin,
               m & AutoresizingFlexibleWidth, m & AutoresizingFlexibleRightMargin);
    resizeAxis(f.origin.y, f.size.height, oldSuper.height, newSuper.height, m & AutoresizingFlexibleTopMargin,
               m & AutoresizingFlexibleHeight, m & AutoresizingFlexibleBottomMargin);
    setFrame(f);
}

// ---- the tree

size_t View::indexOfSubview(const View* view) const {
    for (size_t i = 0; i < subviews_.size(); ++i)
        if (subviews_[i].get() == view) return i;
    // The list's size stands for "not found"; detachFromSuperview() tests for it before erasing.
    return subviews_.size();
}

bool View::containsSubview(const View* view) const { return view && view->superview_ == this; }

// Walks up the superview links, so the cost is the depth of the tree and not the size of view's
// subtree.
bool View::isDescendantOfView(const View* view) const {
    for (const View* v = this; v; v = v->superview_)
        if (v == view) return true;
    return false;
}

Window* View::window() const {
    const View* root = this;
    while (root->superview_) root = root->superview_;
    // The cast gives null when the topmost view is not a Window, which is how a detached tree is
    // told from a shown one.
    return const_cast<Window*>(dynamic_cast<const Window*>(root));
}

// The view must already be out of its former superview's list, as nothing here removes it from
// there. An index past the end means the front.
void View::attachSubview(const std::shared_ptr<View>& view, size_t index) {
    subviews_.insert(subviews_.begin() + std::ptrdiff_t(std::min(index, subviews_.size())), view);
    view->superview_ = this;
    view->needsLayout_ = true;
    needsLayout_ = true;
}

void View::detachFromSuperview() {
    View* parent = superview_;
    if (!parent) return;
    size_t i = parent->indexOfSubview(this);
    superview_ = nullptr;
    parent->needsLayout_ = true;
    // Erasing can release the last reference to this view, so it is the final step and no member
    // is touched after it.
    if (i < parent->subviews_.size()) parent->subviews_.erase(parent->subviews_.begin() + std::ptrdiff_t(i));
}

void View::placeSubview(const std::shared_ptr<View>& view, size_t index) {
    if (!view) return;
    // Taking in an ancestor would close a loop: the shared pointers would keep each other alive
    // and walks up to the root, as in window(), would not end.
    if (view.get() == this || isDescendantOfView(view.get())) {
        QM_LOG_ERROR("ui: a %s cannot be added inside itself", view->className());
        return;
    }
    std::shared_ptr<View> keep = view;
    if (view->superview_ == this) {
        // Only the order changes; the index counts the list before the move.
        size_t current = indexOfSubview(view.get());
        subviews_.erase(subviews_.begin() + std::ptrdiff_t(current));
        // Erasing shifts the later entries down by one. With A B C D, moving A to index 3 leaves B
        // C D, the index becomes 2 and the result is B C A D. Without this step A would land
        // behind the intended neighbour in the list.
        if (index > current) --index;
        subviews_.insert(subviews_.begin() + std::ptrdiff_t(std::min(index, subviews_.size())), view);
        return;
    }
    // Both windows are read while the old links still stand; once detached, the view could no
    // longer find its old one. Moves within one window, or between two trees without a window,
    // send no notifications.
    Window* oldWindow = view->window();
    Window* newWindow = window();
    const bool moves = oldWindow != newWindow;
    if (moves) dispatchWillMoveToWindow(*view, newWindow, false);
    view->detachFromSuperview();
    attachSubview(view, index);
    if (moves) dispatchDidMoveToWindow(*view, false);
}

void View::addSubview(const std::shared_ptr<View>& view) { placeSubview(view, subviews_.size()); }

void View::insertSubviewAtIndex(const std::shared_ptr<View>& view, size_t index) { placeSubview(view, index); }

void View::insertSubviewAboveSubview(const std::shared_ptr<View>& view, const View* sibling) {
    if (!containsSubview(sibling)) {
        QM_LOG_ERROR("ui: insert above a view that is not a subview; added at the front");
        addSubview(view);
        return;
    }
    // One past the sibling is directly in front of it, since later entries are drawn later. A null
    // sibling or one from elsewhere has been sent to the front above.
    placeSubview(view, indexOfSubview(sibling) + 1);
}

void View::insertSubviewBelowSubview(const std::shared_ptr<View>& view, const View* sibling) {
    if (!containsSubview(sibling)) {
        QM_LOG_ERROR("ui: insert below a view that is not a subview; added at the front");
        addSubview(view);
        return;
    }
    placeSubview(view, indexOfSubview(sibling));
}

void View::removeFromSuperview() {
    if (!superview_) return;
    // The caller may be this view's own handler: stay alive until the end.
    std::shared_ptr<View> self = weak_from_this().lock();
    // Read before detaching and kept, so that the did-move pass runs exactly when the will-move
    // pass did.
    Window* w = window();
    if (w) dispatchWillMoveToWindow(*this, nullptr, false);
    detachFromSuperview();
    if (w) dispatchDidMoveToWindow(*this, false);
}

void View::bringSubviewToFront(const View* view) {
    if (!containsSubview(view)) return;
    size_t i = indexOfSubview(view);
    // Holds the view while it is in no list; the erase could otherwise destroy it. Reordering here
    // marks no layout and sends no notifications.
    std::shared_ptr<View> keep = subviews_[i];
    subviews_.erase(subviews_.begin() + std::ptrdiff_t(i));
    subviews_.push_back(keep);
}

void View::sendSubviewToBack(const View* view) {
    if (!containsSubview(view)) return;
    size_t i = indexOfSubview(view);
    std::shared_ptr<View> keep = subviews_[i];
    subviews_.erase(subviews_.begin() + std::ptrdiff_t(i));
    subviews_.insert(subviews_.begin(), keep);
}

// The default tag is 0, so a search for 0 stops at the first view without a tag of its own, often
// this one.
View* View::viewWithTag(int tag) {
    if (tag_ == tag) return this;
    for (auto& child : subviews_)
        if (View* found = child->viewWithTag(tag)) return found;
    return nullptr;
}

void View::dispatchWillMoveToWindow(View& root, Window* window, bool animated) {
    std::shared_ptr<View> keep = root.weak_from_this().lock();
    root.willMoveToWindow(window);
    // The transition begun here is ended by dispatchDidMoveToWindow(), so the two passes must come
    // in pairs. A null window means the controller's view is disappearing.
    if (root.viewController_) root.viewController_->beginAppearanceTransition(window != nullptr, animated);
    // The hooks may add or remove views. The copy keeps the loop valid and its children alive
    // while they run.
    std::vector<std::shared_ptr<View>> children = root.subviews_;
    for (auto& child : children) dispatchWillMoveToWindow(*child, window, animated);
}

void View::dispatchDidMoveToWindow(View& root, bool animated) {
    std::shared_ptr<View> keep = root.weak_from_this().lock();
    root.didMoveToWindow();
    if (root.viewController_) root.viewController_->endAppearanceTransition();
    std::vector<std::shared_ptr<View>> children = root.subviews_;
    for (auto& child : children) dispatchDidMoveToWindow(*child, animated);
}

// ---- layout

void View::layoutIfNeeded() {
    if (needsLayout_) {
        // Cleared before the call, so that a setNeedsLayout() made during layoutSubviews() stays
        // pending for the next pass.
        needsLayout_ = false;
        layoutSubviews();
    }
    // Subviews come after their parent has placed them, and are visited even when this view had
    // nothing pending. The size is read anew each turn and the child is held, because a layout may
    // change the list.
    for (size_t i = 0; i < subviews_.size(); ++i) {
        std::shared_ptr<View> child = subviews_[i];
        child->layoutIfNeeded();
    }
}

Size View::sizeThatFits(Size) const { return bounds_.size; }

void View::sizeToFit() {
    const Rect f = frame();
    setFrame({f.origin, sizeThatFits(bounds_.size)});
}

// ---- coordinates

AffineTransform View::transformToSuperview() const { return layerState().transformToSuperview(); }

namespace {

AffineTransform toRoot(const View* view) {
    AffineTransform t;
    // Collects the steps from the inside out: the view's own transform applies first, then each
    // superview's, up to and including the root's. A null view yields the identity.
    for (const View* v = view; v; v = v->superview()) t = t.concat(v->transformToSuperview());
    return t;
}

}  // namespace

// Goes through the root's coordinates, so the result has a meaning only when both views hang below
// the same root.
Point View::convertPointToView(Point point, const View* view) const {
    Point inWindow = toRoot(this).apply(point);
    return view ? toRoot(view).inverted().apply(inWindow) : inWindow;
}

Point View::convertPointFromView(Point point, const View* view) const {
    Point inWindow = view ? toRoot(view).apply(point) : point;
    return toRoot(this).inverted().apply(inWindow);
}

Rect View::convertRectToView(const Rect& rect, const View* view) const {
    AffineTransform t = toRoot(this);
    if (view) t = t.concat(toRoot(view).inverted());
    return t.applyToRect(rect);
}

// ---- touches

bool View::acceptsTouches() const {
    // Views on the move take no touches unless their animation allows it.
    if (animations_ && animations_->blocksInteraction(RunLoop::main().clock().monotonic())) return false;
    // Judges this view alone. hitTest() comes down from the top, so an ancestor that refuses
    // touches already shuts out all below it.
    return !hidden_ && alpha_ >= 0.01f && userInteractionEnabled_;
}

bool View::pointInside(Point point) const { return bounds_.contains(point); }

View* View::hitTest(Point point) {
    // A subview reaching outside this view gets no touches there, because the point is tested
    // against this view first, whether it clips or not.
    if (!acceptsTouches() || !pointInside(point)) return nullptr;
    // Runs from the last subview to the first, as the last is drawn in front. Each child gets the
    // point in its own coordinates, through the inverse of its model transform.
    for (size_t i = subviews_.size(); i-- > 0;) {
        View* child = subviews_[i].get();
        if (View* hit = child->hitTest(child->transformToSuperview().inverted().apply(point))) return hit;
        // A modal child that the point missed still takes the touch, so siblings behind it are not
        // asked. Those in front of it have had their turn.
        if (child->isModal() && child->acceptsTouches()) return child;
    }
    return this;
}

Responder* View::nextResponder() const {
    // A controller's root view passes events on to the controller and not straight to its
    // superview.
    if (viewController_) return viewController_;
    return superview_;
}

// ---- drawing

// ---- rounded corners

namespace {
constexpr int kCornerSteps = 8;

// The outline of a rounded rectangle, clockwise on screen from the top-left corner's left end.
std::vector<Point> roundedOutline(const Rect& r, float radius) {
    // Needs a rectangle without negative sides, since clamp's upper bound must not fall below its
    // lower one.
    radius = std::clamp(radius, 0.0f, std::min(r.size.width, r.size.height) / 2);
    const Point centres[4] = {{r.minX() + radius, r.minY() + radius},
                              {r.maxX() - radius, r.minY() + radius},
                              {r.maxX() - radius, r.maxY() - radius},
                              {r.minX() + radius, r.maxY() - radius}};
    constexpr float kHalfPi = 1.5707963f;
    std::vector<Point> out;
    out.reserve(4 * (kCornerSteps + 1));
    for (int corner = 0; corner < 4; ++corner) {
        // With y growing downwards, a rising angle turns clockwise on screen. For a 100 x 40
        // rectangle at (0, 0) with radius 10, the first corner starts at angle pi in (0, 10) and
        // ends in (10, 0); the next begins in (90, 0), and joining the two makes the top edge.
        const float start = kHalfPi * float(corner + 2);  // left, up, right, down
        // Each corner gives nine points whatever the radius, 36 in all. strokeRounded() relies on
        // this to pair two outlines index by index.
        for (int i = 0; i <= kCornerSteps; ++i) {
            const float a = start + kHalfPi * float(i) / kCornerSteps;
            out.push_back({centres[corner].x + radius * std::cos(a), centres[corner].y + radius * std::sin(a)});
        }
    }
    return out;
}
}  // namespace

void View::roundCornersWithRadiusBorderWidthBorderColor(float radius, float borderWidth, Color borderColor) {
    // The negated test turns away NaN too, which radius <= 0.1f would let through.
    if (!(radius > 0.1f)) return;
    // Stored as given; the limit of half the shorter side is applied on drawing, so it follows
    // later changes of size.
    cornerRadius_ = radius;
    borderWidth_ = std::max(borderWidth, 0.0f);
    borderColor_ = borderColor;
    clipsToBounds_ = true;
}

static void fillRounded(DrawContext& context, const Rect& r, float radius, Color color) {
    if (r.size.width <= 0 || r.size.height <= 0) return;
    const std::vector<Point> outline = roundedOutline(r, radius);
    const Point c{r.midX(), r.midY()};
    std::vector<Point> strip;
    strip.reserve(outline.size() * 2 + 1);
    // Alternating outline and centre makes a fan out of a strip: p0 c p1 is a slice, c p1 c has no
    // area, p1 c p2 is the next slice. The first point, repeated at the end, closes the last
    // slice.
    for (Point p : outline) {
        strip.push_back(p);
        strip.push_back(c);
    }
    strip.push_back(outline.front());
    context.fillStrip(strip, color);
}

static void strokeRounded(DrawContext& context, const Rect& r, float radius, float width, Color color) {
    if (r.size.width <= 0 || r.size.height <= 0) return;
    // Beyond half the shorter side the inner rectangle would turn inside out.
    width = std::min(width, std::min(r.size.width, r.size.height) / 2);
    if (width <= 0) return;
    const Rect inner{{r.minX() + width, r.minY() + width}, {r.size.width - 2 * width, r.size.height - 2 * width}};
    const float outerRadius = std::clamp(radius, 0.0f, std::min(r.size.width, r.size.height) / 2);
    const std::vector<Point> outside = roundedOutline(r, outerRadius);
    // Reducing the radius by the width keeps both arcs on the same centre and the band evenly
    // thick: radius 10 and width 3 give 7 inside. A width above the radius gives square inner
    // corners.
    const std::vector<Point> inside = roundedOutline(inner, std::max(outerRadius - width, 0.0f));
    std::vector<Point> strip;
    strip.reserve(outside.size() * 2 + 2);
    for (size_t i = 0; i < outside.size(); ++i) {
        strip.push_back(outside[i]);
        strip.push_back(inside[i]);
    }
    strip.push_back(outside.front());
    strip.push_back(inside.front());
    context.fillStrip(strip, color);
}

void View::prepareTreeToDraw(size_t firstSubview) {
    // The same test as in drawTree(), so that the views prepared are those drawn. A view fading
    // out has a model alpha of 0 already but is still shown, hence the look at the presentation.
    if (hidden_ || (hasAnimations() ? presentationState().alpha : alpha_) <= 0) return;
    prepareToDraw();
    for (size_t i = firstSubview; i < subviews_.size(); ++i) subviews_[i]->prepareTreeToDraw(0);
}

bool View::coversRect(const Rect& area) const {
    // A quick way out for a leaf with nothing opaque to show. Running animations rule it out, as
    // the background shown may differ from the model's.
    if (hidden_ || (subviews_.empty() && backgroundColor_.a < 1 && !showsOpaqueScene_ && !hasAnimations())) return false;
    const LayerState shown = presentationState();
    if (shown.alpha < 1 || !shown.transform.isIdentity()) return false;
    const Size size = shown.bounds.size;
    const Point origin{shown.center.x - size.width / 2, shown.center.y - size.height / 2};
    // A hair's tolerance for the sums of autoresizing; far below a pixel.
    constexpr float kSlack = 1e-3f;
    const bool overArea = origin.x <= area.minX() + kSlack && origin.y <= area.minY() + kSlack &&
                          origin.x + size.width >= area.maxX() - kSlack &&
                          origin.y + size.height >= area.maxY() - kSlack;
    if (cornerRadius_ > 0) return false;  // its corners show what is behind, and its subviews are clipped to them
    if (overArea && (shown.backgroundColor.a >= 1 || showsOpaqueScene_)) return true;
    // Without clipping a subview may reach beyond this view and still cover the area, so a view
    // that is too small goes on to its subviews.
    if (clipsToBounds_ && !overArea) return false;  // its subviews show only inside it
    // The area in this view's own coordinates.
    const Point shift{shown.bounds.origin.x - origin.x, shown.bounds.origin.y - origin.y};
    const Rect inside{{area.origin.x + shift.x, area.origin.y + shift.y}, area.size};
    // One subview has to cover the whole area by itself; several that do so together count as not
    // covering.
    for (const auto& child : subviews_)
        if (child->coversRect(inside)) return true;
    return false;
}

void View::drawTree(DrawContext& context, size_t firstSubview) {
    const LayerState shown = presentationState();
    if (hidden_ || shown.alpha <= 0) return;
    context.save();
    context.concat(shown.transformToSuperview());
    context.multiplyAlpha(shown.alpha);
    // When clipTo() returns false the background, content and subviews are all skipped, but the
    // restore at the end still balances the save.
    if (!clipsToBounds_ || context.clipTo(shown.bounds)) {
        if (shown.backgroundColor.a > 0) {
            if (cornerRadius_ > 0) fillRounded(context, shown.bounds, cornerRadius_, shown.backgroundColor);
            else context.fillRect(shown.bounds, shown.backgroundColor);
        }
        // An empty model size also takes the plain path, as the scale below divides by it.
        if (shown.bounds.size == bounds_.size || bounds_.size.width <= 0 || bounds_.size.height <= 0) {
            draw(context);
        } else {
            // While the size animates the content, laid out for the new size, is stretched over what is shown.
            context.save();
            // Moves the model's origin to zero, scales, then moves to the origin shown. Going from
            // a shown width of 100 to a model width of 200, the factor is 0.5 and the content's
            // right edge falls on the shown one.
            context.concat(AffineTransform::translation(-bounds_.origin.x, -bounds_.origin.y)
                               .concat(AffineTransform::scale(shown.bounds.size.width / bounds_.size.width,
                                                              shown.bounds.size.height / bounds_.size.height))
                               .concat(AffineTransform::translation(shown.bounds.origin.x, shown.bounds.origin.y)));
            draw(context);
            context.restore();
        }
        // Subviews are drawn after the stretch is undone, since each follows its own presentation
        // state.
        for (size_t i = firstSubview; i < subviews_.size(); ++i) {
            std::shared_ptr<View> child = subviews_[i];
            child->drawTree(context);
        }
        // Comes last so that the border lies over the subviews as well as the content.
        if (cornerRadius_ > 0 && borderWidth_ > 0 && borderColor_.a > 0)
            strokeRounded(context, shown.bounds, cornerRadius_, borderWidth_, borderColor_);
    }
    context.restore();
}

// ---- layout files

bool View::applyLayoutProperty(const std::string& key, const Value& value, std::string& error) {
    auto bad = [&](const std::string& expected) { return LayoutValue::invalid(error, key, expected); };
    if (key == "frame") {
        auto r = LayoutValue::rect(value);
        if (!r) return bad("[x, y, width, height]");
        setFrame(*r);
    } else if (key == "center") {
        auto p = LayoutValue::point(value);
        if (!p) return bad("[x, y]");
        setCenter(*p);
    } else if (key == "autoresizing") {
        auto m = LayoutValue::autoresizingMask(value);
        if (!m) return bad("a mask or a list of flexible... names");
        setAutoresizingMask(*m);
    } else if (key == "autoresizesSubviews") {
        auto b = LayoutValue::boolean(value);
        if (!b) return bad("true or false");
        setAutoresizesSubviews(*b);
    } else if (key == "backgroundColor") {
        auto c = LayoutValue::color(value);
        if (!c) return bad("a colour");
        setBackgroundColor(*c);
    } else if (key == "alpha") {
        auto n = LayoutValue::number(value);
        // Values out of range are refused here, whereas setAlpha() would quietly clamp them.
        if (!n || *n < 0 || *n > 1) return bad("a number from 0 to 1");
        setAlpha(*n);
    } else if (key == "hidden" || key == "clipsToBounds" || key == "userInteractionEnabled") {
        auto b = LayoutValue::boolean(value);
        if (!b) return bad("true or false");
        if (key == "hidden") setHidden(*b);
        if (key == "clipsToBounds") setClipsToBounds(*b);
        if (key == "userInteractionEnabled") setUserInteractionEnabled(*b);
    } else if (key == "tag") {
        if (!value.isInteger()) return bad("an integer");
        setTag(int(value.asInt()));
    } else if (key == "rotation" || key == "scale") {
        auto n = LayoutValue::number(value);
        if (!n) return bad("a number");
        // Builds on the present transform, so rotation and scale can stand together in one layout:
        // 90 and 2 give a quarter turn at double size, in either order. The angle is in degrees,
        // so 90 becomes about 1.571 radians.
        setTransform(key == "rotation" ? transform_.concat(AffineTransform::rotation(*n * kPi / 180))
                                       : transform_.concat(AffineTransform::scale(*n, *n)));
    } else if (key == "contentMode") {
        static const std::map<std::string, ContentMode> modes = {
            {"scaleToFill", ContentMode::ScaleToFill}, {"scaleAspectFit", ContentMode::ScaleAspectFit},
            {"scaleAspectFill", ContentMode::ScaleAspectFill}, {"redraw", ContentMode::Redraw},
            {"center", ContentMode::Center}, {"top", ContentMode::Top}, {"bottom", ContentMode::Bottom},
            {"left", ContentMode::Left}, {"right", ContentMode::Right}, {"topLeft", ContentMode::TopLeft},
            {"topRight", ContentMode::TopRight}, {"bottomLeft", ContentMode::BottomLeft},
            {"bottomRight", ContentMode::BottomRight},
        };
        auto chosen = LayoutValue::oneOf(value, modes);
        if (!chosen) return bad("a content mode such as \"scaleAspectFit\"");
        setContentMode(*chosen);
    } else {
        return false;
    }
    return true;
}

}  // namespace qm
