#pragma once
#include <functional>
#include <map>
#include <set>
#include <memory>
#include <vector>

#include "platform/Graphics.h"
#include "platform/Input.h"
#include "ui/View.h"

namespace qm {

class Display;
class KeyboardInput;
class TouchInput;
class ViewController;

// The root of the view tree: the screen in points (landscape, from the device),
// its root screen, the touches from the platform hit-tested into the tree, and
// the drawing of each frame: the game's scene first, then the views over it.
// The drawable's pixels map onto the points by its size (the scale).
class Window : public View {
public:
    explicit Window(Size sizeInPoints = {480, 320});
    // A window the size of the platform device's screen.
    static std::shared_ptr<Window> create();
    ~Window() override;
    const char* className() const override { return "Window"; }

    // The window the game shows (not owned).
    void makeKeyAndVisible();
    static Window* keyWindow();

    Size sizeInPoints() const { return bounds().size; }
    const std::shared_ptr<ViewController>& rootViewController() const { return root_; }
    // The screen shown at the back; its view fills the window.
    void setRootViewController(std::shared_ptr<ViewController> controller);

    // Touches in window points: a finger goes to the front-most interactive view
    // under it when it comes down, and its moves and lift go to the same view
    // (while that view lives), each up the responder chain until taken.
    void handleTouches(TouchPhase phase, const std::vector<Touch>& touches);
    // The view a finger coming down at the point would reach (null: none).
    View* hitTestPoint(Point windowPoint);
    // Fingers down now that have a view.
    size_t trackedTouchCount() const { return touchViews_.size(); }

    // Typing goes to the front-most view kept in front that takes it (an alert),
    // else to the first responder.
    void handleTextInput(const TextInputEvent& event);
    // The wheel goes to the view under the pointer, then up its chain, until one scrolls.
    void handleWheel(const WheelEvent& event);
    // The view that is being typed into (a text field), or null.
    View* firstResponder() const { return firstResponder_.lock().get(); }
    void setFirstResponder(View* view);
    // A subview kept in front of all others (dialogs, banners); higher levels in front.
    void addFrontmostSubview(const std::shared_ptr<View>& view, int level);

    // Pixels of a drawable of the given size to window points.
    Point pointFromPixel(Point pixel, Size drawablePixels) const;

    // The layout pass, then every view back to front onto the bound framebuffer
    // (whole window, y down). The game view calls this after drawing its scene.
    // The screens behind one that covers the whole window opaquely (a full screen
    // in front, the loading cover) are not drawn, nor their pictures decoded.
    void drawViews(const std::shared_ptr<Graphics>& graphics, int pixelWidth, int pixelHeight);
    // What drawViews does before drawing: the layout, and the decoding of the
    // pictures the next frame will draw started on the worker pool. Called early
    // (a mission's screens are set up, the record still to be saved), the
    // decoding runs beside that work. Gives the first subview that frame draws
    // (firstSubviewSeen).
    size_t prepareNextFrame();
    // The index of the back-most subview a frame draws: the front-most that covers
    // the whole window (0 when none does).
    size_t firstSubviewSeen() const;

    // A whole frame on its own: the window's framebuffer bound, cleared, the
    // scene drawn (when set), the views, presented. For screens without the game.
    void setGraphics(std::shared_ptr<Graphics> graphics);
    void setSceneDrawer(std::function<void(Graphics&)> drawer) { sceneDrawer_ = std::move(drawer); }
    void setClearColor(Color color) { clearColor_ = color; }
    void drawFrame();
    long framesDrawn() const { return framesDrawn_; }
    // The drawable changed size: the framebuffer is made again at the next frame.
    void drawableChanged();

    // Runs the frames on a display link and takes the platform's touches (for
    // screens shown without the game view). Both are let go with the window.
    void attachDisplay(std::shared_ptr<Display> display);
    void attachTouchInput(std::shared_ptr<TouchInput> input);
    void attachKeyboardInput(std::shared_ptr<KeyboardInput> input);

private:
    // The recognisers of the touched view and the views above it see the touches first.
    void deliverToGestures(const std::vector<std::shared_ptr<View>>& chain, TouchPhase phase,
                           const std::vector<Touch>& touches);
    bool gestureTook(const std::vector<std::shared_ptr<View>>& chain, const Touch& touch) const;
    void keepFrontmostInFront();

    std::shared_ptr<ViewController> root_;
    std::map<int64_t, std::weak_ptr<View>> touchViews_;
    std::set<int64_t> touchesTakenByGestures_;  // the views under them heard them cancelled
    std::shared_ptr<Graphics> graphics_;
    Framebuffer framebuffer_;
    std::function<void(Graphics&)> sceneDrawer_;
    Color clearColor_{0, 0, 0, 1};
    long framesDrawn_ = 0;
    std::shared_ptr<Display> display_;
    std::shared_ptr<TouchInput> touchInput_;
    std::shared_ptr<KeyboardInput> keyboardInput_;
    std::weak_ptr<View> firstResponder_;
    std::vector<std::pair<int, std::weak_ptr<View>>> frontmost_;
};

}  // namespace qm
