#pragma once
#include <memory>
#include <set>
#include <vector>

#include "game/engine/GameScreen.h"
#include "game/shell/EAGLView.h"
#include "platform/Input.h"

namespace qm {

class Display;
class Graphics;
class ViewController;
class Window;

// The game screen: owns the rendering context and the drawable, runs the frame
// loop on the display link (one game-logic frame per refresh, every
// animationFrameInterval refreshes), routes touches into the game logic, stops
// and restarts the loop around the background, and empties the texture caches
// on a memory warning. It is the game logic's GameScreen; its controls and
// overlays come with the HUD.
class GameViewController : public GameScreen {
public:
    // Interface orientation landscape-right and its supported mask.
    static constexpr int kInterfaceOrientation = 3;
    static constexpr int kSupportedOrientations = 8;

    // What loading from the layout does: the context made current and handed to
    // the view, the view's framebuffer set, the loop stopped at interval 1.
    GameViewController(std::shared_ptr<Graphics> context, std::shared_ptr<Display> display);
    ~GameViewController() override;
    GameViewController(const GameViewController&) = delete;
    GameViewController& operator=(const GameViewController&) = delete;

    EAGLView& view() { return view_; }
    std::shared_ptr<Graphics> context() const { return context_; }
    void setContext(std::shared_ptr<Graphics> context) { context_ = std::move(context); }
    Display* displayLink() const { return displayLink_; }
    void setDisplayLink(Display* displayLink) { displayLink_ = displayLink; }

    bool isAnimating() const { return animating_; }
    int animationFrameInterval() const { return animationFrameInterval_; }
    // Values below 1 are ignored; a running loop restarts with the new interval.
    void setAnimationFrameInterval(int frameInterval);
    void startAnimation();
    void stopAnimation();
    // One display refresh: bind the framebuffer, the game logic's frame, present.
    void drawFrame();
    long framesDrawn() const { return framesDrawn_; }

    void viewDidLoad();
    void viewWillAppear();
    void viewDidAppear();
    void viewWillDisappear();
    void viewDidUnload();

    void handleApplicationDidEnterBackground();
    void handleApplicationWillEnterForeground();
    void didReceiveMemoryWarning();

    // Touches of one event (points in the game view).
    void handleTouches(TouchPhase phase, const std::vector<Touch>& touches);
    void touchesBegan(const std::vector<Touch>& touches);
    void touchesMoved(const std::vector<Touch>& touches);
    void touchesEnded(const std::vector<Touch>& touches);
    void cleanTouches() override {}

    // Presented when a chapter starts, dismissed back to the menu.
    void goToGameViewController() override;
    void dismissModalViewControllerAnimated(bool animated) override;

    // The views over the game's scene, in game-view points; the overlays'
    // parent is the screen at its root.
    const std::shared_ptr<Window>& window() const { return window_; }
    ViewController* overlayParent() const;

    // The overlays opened over the game screen.
    void goMissionViewAnimated(bool animated) override;
    void removeMissionViewAnimated(bool animated) override;
    // The briefing takes touches (0.5 s after the loading overlay went).
    static void enableMissionView();
    void goDialogViewAnimated(bool animated) override;
    void dismissDialogView(bool animated) override;
    void goLoadingViewAnimated(bool animated) override;
    void dismissLoadingView(bool animated) override;
    void goInterstitial() override;
    void goCacheInterstitial() override;

private:
    void releaseContext();
    // Touches on an overlay's controls go to the views; the rest to the game.
    bool touchGoesToViews(const Touch& touch, TouchPhase phase);

    EAGLView view_;
    std::shared_ptr<Graphics> context_;
    std::shared_ptr<Display> display_;
    Display* displayLink_ = nullptr;
    bool animating_ = false;
    int animationFrameInterval_ = 1;
    long framesDrawn_ = 0;
    std::shared_ptr<Window> window_;
    std::set<int64_t> viewTouches_;
};

}  // namespace qm
