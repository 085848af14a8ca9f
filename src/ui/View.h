#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/Geometry.h"
#include "platform/Graphics.h"
#include "ui/AffineTransform.h"
#include "ui/LayerState.h"
#include "ui/Responder.h"

namespace qm {

class DrawContext;
class GestureRecognizer;
class LayerAnimations;
class Value;
class ViewController;
class Window;

// How a view's frame follows its superview's size (the phone's autoresizing mask bits).
enum AutoresizingMask : uint32_t {
    AutoresizingNone = 0,
    AutoresizingFlexibleLeftMargin = 1 << 0,
    AutoresizingFlexibleWidth = 1 << 1,
    AutoresizingFlexibleRightMargin = 1 << 2,
    AutoresizingFlexibleTopMargin = 1 << 3,
    AutoresizingFlexibleHeight = 1 << 4,
    AutoresizingFlexibleBottomMargin = 1 << 5,
};

// How a view's content (an image) fills its bounds.
enum class ContentMode {
    ScaleToFill, ScaleAspectFit, ScaleAspectFill, Redraw, Center,
    Top, Bottom, Left, Right, TopLeft, TopRight, BottomLeft, BottomRight,
};

// A rectangle of the retained view tree. Geometry is the phone's: the centre in
// the superview's coordinates, the bounds (its origin scrolls the content), and a
// transform about the centre; the frame is derived from them. Drawn back to front
// with alpha multiplied down the tree. Hit testing and touches skip hidden,
// transparent (alpha < 0.01) and non-interactive views.
//
// The geometry, alpha, hidden and background colour are plain properties (set
// them and the next frame shows it), so animations can drive them from outside.
// Views are shared: a superview owns its subviews; the superview link is not owned.
class View : public Responder, public std::enable_shared_from_this<View> {
public:
    View();
    explicit View(const Rect& frame);
    ~View() override;
    View(const View&) = delete;
    View& operator=(const View&) = delete;

    // The class name as layouts and logs give it.
    virtual const char* className() const { return "View"; }

    // Geometry.
    Rect frame() const;
    void setFrame(const Rect& frame);
    const Rect& bounds() const { return bounds_; }
    void setBounds(const Rect& bounds);
    Point center() const { return center_; }
    void setCenter(Point center);
    const AffineTransform& transform() const { return transform_; }
    void setTransform(const AffineTransform& transform);

    // Appearance.
    float alpha() const { return alpha_; }
    void setAlpha(float alpha);
    bool isHidden() const { return hidden_; }
    void setHidden(bool hidden) { hidden_ = hidden; }
    Color backgroundColor() const { return backgroundColor_; }
    void setBackgroundColor(Color color);
    // Animations (ViewAnimation): the values above are the model and change at
    // once; what is drawn is the presentation, which follows the animations in
    // flight. Hit tests use the model.
    LayerState layerState() const { return {center_, bounds_, transform_, alpha_, backgroundColor_}; }
    LayerState presentationState() const;
    bool hasAnimations() const;
    // Every animation of this view ends now (its completions hear NO).
    void removeAllAnimations();
    LayerAnimations& animations();  // made on first use

    bool clipsToBounds() const { return clipsToBounds_; }
    void setClipsToBounds(bool clips) { clipsToBounds_ = clips; }
    // A view whose whole area shows something opaque drawn outside the view tree
    // (the game's scene, drawn under every view): it covers what is behind it as
    // an opaque background would.
    void setShowsOpaqueScene(bool shows) { showsOpaqueScene_ = shows; }
    // Rounds the corners (the background is filled rounded, the content clipped to the
    // bounds) and draws a border of that width and colour inside them, over the content.
    // A radius of 0.1 or less changes nothing. The radius never exceeds half the shorter side.
    void roundCornersWithRadiusBorderWidthBorderColor(float radius, float borderWidth, Color borderColor);
    float cornerRadius() const { return cornerRadius_; }
    float borderWidth() const { return borderWidth_; }
    Color borderColor() const { return borderColor_; }
    ContentMode contentMode() const { return contentMode_; }
    void setContentMode(ContentMode mode) { contentMode_ = mode; }
    bool isUserInteractionEnabled() const { return userInteractionEnabled_; }
    void setUserInteractionEnabled(bool enabled) { userInteractionEnabled_ = enabled; }
    int tag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }
    // A modal view (a pop-up's panel) takes every tap within its superview while
    // it is shown: one outside its frame lands on it rather than on what lies behind.
    bool isModal() const { return modal_; }
    void setModal(bool modal) { modal_ = modal; }
    // The outlet name the layout file gave this view (screen tests find views by it).
    const std::string& outletName() const { return outletName_; }
    void setOutletName(std::string name) { outletName_ = std::move(name); }

    // The tree. Adding a view that is already a subview brings it to the front;
    // adding a view to itself or to one of its own descendants is refused (logged).
    View* superview() const { return superview_; }
    const std::vector<std::shared_ptr<View>>& subviews() const { return subviews_; }
    void addSubview(const std::shared_ptr<View>& view);
    void insertSubviewAtIndex(const std::shared_ptr<View>& view, size_t index);
    void insertSubviewAboveSubview(const std::shared_ptr<View>& view, const View* sibling);
    void insertSubviewBelowSubview(const std::shared_ptr<View>& view, const View* sibling);
    // Safe from the view's own callbacks (touch handlers, actions, timers).
    void removeFromSuperview();
    void bringSubviewToFront(const View* view);
    void sendSubviewToBack(const View* view);
    bool containsSubview(const View* view) const;  // a direct subview
    bool isDescendantOfView(const View* view) const;  // itself or below view
    // This view or the first descendant (depth first) with the tag.
    View* viewWithTag(int tag);
    // The window this view is shown in, or null when it is not in one.
    Window* window() const;

    // Autoresizing and the layout pass.
    uint32_t autoresizingMask() const { return autoresizingMask_; }
    void setAutoresizingMask(uint32_t mask) { autoresizingMask_ = mask; }
    bool autoresizesSubviews() const { return autoresizesSubviews_; }
    void setAutoresizesSubviews(bool autoresizes) { autoresizesSubviews_ = autoresizes; }
    void setNeedsLayout() { needsLayout_ = true; }
    bool needsLayout() const { return needsLayout_; }
    // Runs layoutSubviews here and below where a layout is pending.
    void layoutIfNeeded();
    virtual void layoutSubviews() {}
    // The size that fits the content (default: the current size).
    virtual Size sizeThatFits(Size size) const;
    // Resizes to sizeThatFits of the current size, keeping the frame's origin.
    virtual void sizeToFit();

    // Coordinates. A null view means the window's coordinates.
    Point convertPointToView(Point point, const View* view) const;
    Point convertPointFromView(Point point, const View* view) const;
    Rect convertRectToView(const Rect& rect, const View* view) const;
    Point convertPointFromWindow(Point point) const { return convertPointFromView(point, nullptr); }
    Point locationOfTouch(const Touch& touch) const { return convertPointFromWindow(touch.location); }
    // Own coordinates to the superview's (to the window's for a view without one).
    AffineTransform transformToSuperview() const;

    // Recognisers that see the touches on this view and below it first (the view owns them).
    void addGestureRecognizer(const std::shared_ptr<GestureRecognizer>& recognizer);
    void removeGestureRecognizer(const GestureRecognizer* recognizer);
    const std::vector<std::shared_ptr<GestureRecognizer>>& gestureRecognizers() const { return recognizers_; }

    // Hit testing, in this view's coordinates: the front-most interactive view
    // under the point, or null.
    virtual View* hitTest(Point point);
    virtual bool pointInside(Point point) const;
    // Shown, interactive and opaque enough to receive touches.
    bool acceptsTouches() const;

    Responder* nextResponder() const override;
    // The controller whose root view this is (not owned), or null.
    ViewController* viewController() const { return viewController_; }

    // Draws the background, then draw(), then the subviews (called by the window).
    void drawTree(DrawContext& context) { drawTree(context, 0); }
    // The view's own content, in its own coordinates, over the background.
    virtual void draw(DrawContext&) {}
    // Before a frame, on every view that frame will draw: starts what draw() would
    // otherwise wait for on its own (the decoding of its pictures), so that a
    // screen's pictures decode side by side.
    virtual void prepareToDraw() {}
    // prepareToDraw here and on every view below that drawTree would draw.
    void prepareTreeToDraw() { prepareTreeToDraw(0); }
    // Whether this tree draws an opaque rectangle over the whole of the rectangle
    // `area`, given in the superview's coordinates (translations only): a shown
    // view, untransformed, of full alpha down from here, whose square-cornered
    // background of full alpha covers the area. What is drawn before it there
    // cannot be seen.
    bool coversRect(const Rect& area) const;

    // Called on every object a layout file made, once all its outlets and actions are bound.
    virtual void awakeFromNib() {}

    // Hooks around entering or leaving a window.
    virtual void willMoveToWindow(Window*) {}
    virtual void didMoveToWindow() {}

    // One property of a layout file; false for a key this class does not know.
    // A known key with an unusable value sets error.
    virtual bool applyLayoutProperty(const std::string& key, const Value& value, std::string& error);

protected:
    // Appearance notifications down a subtree entering or leaving a window:
    // first will... for the whole subtree, then the tree is changed, then did....
    static void dispatchWillMoveToWindow(View& root, Window* window, bool animated);
    static void dispatchDidMoveToWindow(View& root, bool animated);
    // The same, from the subview at firstSubview on (those before it are not seen).
    void drawTree(DrawContext& context, size_t firstSubview);
    void prepareTreeToDraw(size_t firstSubview);
    // Tree changes without notifications (the two above frame them).
    void attachSubview(const std::shared_ptr<View>& view, size_t index);
    void detachFromSuperview();

private:
    friend class ViewController;
    friend class Window;

    void resizeSubviews(Size oldSize);
    void autoresize(Size oldSuperSize, Size newSuperSize);
    void placeSubview(const std::shared_ptr<View>& view, size_t index);
    size_t indexOfSubview(const View* view) const;

    Point center_;
    Rect bounds_;
    AffineTransform transform_;
    float alpha_ = 1;
    bool hidden_ = false;
    Color backgroundColor_{0, 0, 0, 0};
    bool clipsToBounds_ = false;
    bool showsOpaqueScene_ = false;
    bool modal_ = false;
    float cornerRadius_ = 0;
    float borderWidth_ = 0;
    Color borderColor_{0, 0, 0, 0};
    ContentMode contentMode_ = ContentMode::ScaleToFill;
    bool userInteractionEnabled_ = true;
    int tag_ = 0;
    std::string outletName_;
    uint32_t autoresizingMask_ = AutoresizingNone;
    bool autoresizesSubviews_ = true;
    bool needsLayout_ = true;
    View* superview_ = nullptr;
    std::vector<std::shared_ptr<View>> subviews_;
    ViewController* viewController_ = nullptr;
    std::unique_ptr<LayerAnimations> animations_;
    std::vector<std::shared_ptr<GestureRecognizer>> recognizers_;
};

}  // namespace qm
