#include "game/shell/GameViewController.h"

#include "game/engine/GameLogic.h"
#include "game/engine/Level.h"
#include "game/engine/LevelManager.h"
#include "game/screens/DialogViewController.h"
#include "game/screens/LoadingViewController.h"
#include "game/screens/MissionViewController.h"
#include "game/shell/ImageManager.h"
#include "platform/Display.h"
#include "platform/Graphics.h"
#include "platform/Platform.h"
#include "platform/TouchInput.h"
#include "core/RunLoop.h"
#include "ui/ViewController.h"
#include "ui/Window.h"

namespace qm {
namespace {

std::shared_ptr<Level> currentLevel() { return LevelManager::sharedLevelManager().curLevel(); }

}  // namespace

GameViewController::GameViewController(std::shared_ptr<Graphics> context, std::shared_ptr<Display> display)
    : display_(std::move(display)) {
    if (context) context->makeCurrent();
    setContext(context);
    view_.setContext(context);
    view_.setFramebuffer();
    animating_ = false;
    animationFrameInterval_ = 1;
    displayLink_ = nullptr;
    if (display_) display_->setLayoutCallback([this] { view_.layoutSubviews(); });
    window_ = Window::create();
    window_->setRootViewController(std::make_shared<ViewController>());
    window_->rootViewController()->view()->setBackgroundColor({0, 0, 0, 0});
}

GameViewController::~GameViewController() {
    if (GameLogic::hasGameScreen() && &GameLogic::gameScreen() == this) GameLogic::setGameScreen(nullptr);
    stopAnimation();
    if (display_) display_->setLayoutCallback(nullptr);
    if (TouchInput* touch = Platform::shared().touch.get()) touch->setHandler(nullptr);
    releaseContext();
}

void GameViewController::releaseContext() {
    // The view lets go first (and deletes its framebuffer while the context lives).
    view_.setContext(nullptr);
    if (context_) context_->clearCurrent();
    context_.reset();
}

void GameViewController::setAnimationFrameInterval(int frameInterval) {
    if (frameInterval < 1) return;
    animationFrameInterval_ = frameInterval;
    if (animating_) {
        stopAnimation();
        startAnimation();
    }
}

void GameViewController::startAnimation() {
    if (animating_ || !display_) return;
    GameLogic::unpause();
    display_->setFrameCallback([this](double) { drawFrame(); });
    display_->setFrameInterval(animationFrameInterval_);
    display_->startAnimation();
    setDisplayLink(display_.get());
    animating_ = true;
}

void GameViewController::stopAnimation() {
    if (!animating_) return;
    if (displayLink_) {
        displayLink_->stopAnimation();
        displayLink_->setFrameCallback(nullptr);
    }
    setDisplayLink(nullptr);
    animating_ = false;
}

void GameViewController::drawFrame() {
    view_.setFramebuffer();
    GameLogic::drawFrame();
    // The views over the scene, when there are any.
    if (ViewController* screen = overlayParent(); screen && !screen->view()->subviews().empty())
        window_->drawViews(context_, view_.framebufferWidth(), view_.framebufferHeight());
    view_.presentFramebuffer();
    ++framesDrawn_;
}

void GameViewController::viewDidLoad() { view_.layoutSubviews(); }

void GameViewController::viewWillAppear() {
    if (TouchInput* touch = Platform::shared().touch.get())
        touch->setHandler([this](TouchPhase phase, const std::vector<Touch>& touches) { handleTouches(phase, touches); });
    if (!GameLogic::isPaused()) startAnimation();
}

void GameViewController::viewDidAppear() {}

void GameViewController::viewWillDisappear() {
    stopAnimation();
    if (TouchInput* touch = Platform::shared().touch.get()) touch->setHandler(nullptr);
}

void GameViewController::viewDidUnload() { releaseContext(); }

void GameViewController::handleApplicationDidEnterBackground() {
    if (auto level = currentLevel(); level && level->isMultiplayer()) level->handleApplicationDidEnterBackground();
    // The mission is not paused, but its clock stands still until the foreground.
    GameLogic::handleApplicationDidEnterBackground();
    stopAnimation();
}

void GameViewController::handleApplicationWillEnterForeground() {
    GameLogic::handleApplicationWillEnterForeground();
    if (auto level = currentLevel(); level && level->isMultiplayer()) level->handleApplicationWillEnterForeground();
    if (!GameLogic::isPaused()) startAnimation();
}

void GameViewController::goToGameViewController() {
    viewWillAppear();
    viewDidAppear();
}

void GameViewController::dismissModalViewControllerAnimated(bool) { viewWillDisappear(); }

void GameViewController::didReceiveMemoryWarning() { ImageManager::clearCaches(); }

bool GameViewController::touchGoesToViews(const Touch& touch, TouchPhase phase) {
    bool toViews = viewTouches_.count(touch.id) > 0;
    if (phase == TouchPhase::Began) {
        View* hit = window_->hitTestPoint(touch.location);
        View* root = window_->rootViewController() ? window_->rootViewController()->view().get() : nullptr;
        toViews = hit && hit != window_.get() && hit != root;
        if (toViews) viewTouches_.insert(touch.id);
    }
    if (phase == TouchPhase::Ended || phase == TouchPhase::Cancelled) viewTouches_.erase(touch.id);
    return toViews;
}

void GameViewController::handleTouches(TouchPhase phase, const std::vector<Touch>& allTouches) {
    std::vector<Touch> touches, viewTouches;
    for (const Touch& touch : allTouches) (touchGoesToViews(touch, phase) ? viewTouches : touches).push_back(touch);
    if (!viewTouches.empty()) window_->handleTouches(phase, viewTouches);
    if (touches.empty()) return;
    switch (phase) {
        case TouchPhase::Began: touchesBegan(touches); break;
        case TouchPhase::Moved: touchesMoved(touches); break;
        case TouchPhase::Ended: touchesEnded(touches); break;
        case TouchPhase::Cancelled: break;
    }
}

ViewController* GameViewController::overlayParent() const { return window_->rootViewController().get(); }

void GameViewController::goMissionViewAnimated(bool animated) {
    if (auto level = currentLevel(); level && level->isMultiplayer()) return;
    auto briefing = MissionViewController::sharedMissionViewController();
    briefing->setParent(overlayParent());
    briefing->goMissionViewAnimated(animated);
}

void GameViewController::removeMissionViewAnimated(bool animated) {
    MissionViewController::sharedMissionViewController()->removeMissionViewAnimated(animated);
}

void GameViewController::enableMissionView() {
    MissionViewController::sharedMissionViewController()->view()->setUserInteractionEnabled(true);
}

void GameViewController::goDialogViewAnimated(bool animated) {
    auto dialog = DialogViewController::sharedDialogViewController();
    dialog->setParent(overlayParent());
    dialog->goDialogViewAnimated(animated);
}

void GameViewController::dismissDialogView(bool animated) {
    DialogViewController::sharedDialogViewController()->removeDialogViewAnimated(animated);
}

void GameViewController::goLoadingViewAnimated(bool animated) {
    auto loading = LoadingViewController::sharedLoadingViewController();
    loading->setParent(overlayParent());
    loading->goLoadingViewAnimated(animated);
}

void GameViewController::dismissLoadingView(bool animated) {
    LoadingViewController::sharedLoadingViewController()->removeLoadingViewAnimated(animated);
    RunLoop::main().after(0.5, [] { enableMissionView(); });
}

void GameViewController::goInterstitial() {
    MissionViewController::sharedMissionViewController()->goInterstitialAtViewController(overlayParent());
}

void GameViewController::goCacheInterstitial() { MissionViewController::sharedMissionViewController()->goCacheInterstitial(); }

void GameViewController::touchesBegan(const std::vector<Touch>& touches) {
    if (!GameLogic::gameStateIsRunning() || touches.empty()) return;
    const Point p = touches.front().location;
    GameLogic::touchesBeganAt(int(p.x), int(p.y));
}

void GameViewController::touchesMoved(const std::vector<Touch>& touches) {
    if (!GameLogic::gameStateIsRunning() || touches.empty()) return;
    const Point p = touches.front().location;
    GameLogic::touchesMovedAt(int(p.x), int(p.y));
}

void GameViewController::touchesEnded(const std::vector<Touch>& touches) {
    // Each lifted finger is one release; whether it may fire is the shot's business.
    for (const Touch& touch : touches) {
        if (touch.phase != TouchPhase::Ended) continue;
        auto level = currentLevel();
        if (level && level->playerWasKilled()) continue;
        cleanTouches();
        GameLogic::touchesEnded();
    }
}

}  // namespace qm
