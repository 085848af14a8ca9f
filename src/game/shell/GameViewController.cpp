/*
 * Runs the mission screen: it drives the frame loop, composes the views over the game's scene, and
 * passes touches, buttons and keys to the game logic and the current level. The display has two
 * modes, the full game loop while animating_ is true and a views-only loop while it is false, so
 * overlays still appear when the game stands still. The engine reaches the HUD through outlet
 * names that hudView resolves to views. A duel starts when the local side and the remote side have
 * both reported ready, in either order.
 */
#include "game/shell/GameViewController.h"

#include <cstdio>

#include "core/Log.h"
#include "core/RunLoop.h"
#include "game/engine/GameLogic.h"
#include "game/engine/ImageManager.h"
#include "game/engine/Level.h"
#include "game/engine/LevelManager.h"
#include "game/multiplayer/Level_Multiplayer.h"
#include "game/multiplayer/MultiplayerRendezvous.h"
#include "game/multiplayer/MultiplayerZoomLevelManager.h"
#include "game/multiplayer/SingletonGameCenter.h"
#include "game/records/RecordsManager.h"
#include "game/screens/duel/MultiplayerViewController.h"
#include "game/screens/map/AchievementViewController.h"
#include "game/screens/shop/BonusRoundShopViewController.h"
#include "game/screens/shop/BonusRoundViewController.h"
#include "game/screens/menus/DialogViewController.h"
#include "game/screens/result/FimDaFaseViewController.h"
#include "game/screens/menus/LoadingViewController.h"
#include "game/screens/menus/MissionViewController.h"
#include "game/screens/menus/PauseViewController.h"
#include "game/screens/menus/PauseViewController2.h"
#include "game/services/ConfigController.h"
#include "game/support/ArvoLabel.h"
#include "game/support/Edition.h"
#include "game/support/SoundManager.h"
#include "game/support/Utils.h"
#include "libs/analytics/GameAnalytics.h"
#include "platform/ControlHints.h"
#include "platform/Display.h"
#include "platform/Graphics.h"
#include "platform/LinkOpener.h"
#include "platform/Platform.h"
#include "ui/AlertView.h"
#include "ui/Button.h"
#include "ui/ImageAsset.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/LayoutBindings.h"
#include "ui/ViewAnimation.h"
#include "ui/Window.h"

namespace qm {
namespace {

// The level is looked up afresh for each use and may be null, so callers test it. The returned
// pointer also keeps the level alive through the call made on it.
std::shared_ptr<Level> currentLevel() { return LevelManager::sharedLevelManager().curLevel(); }

// Fades a label in over `in` seconds and, `hold` seconds later, out over `out`; then hides
// `hidden`. The label's own animations keep these completions, so they hold the views weakly.
void fadeInAndOut(const std::shared_ptr<Label>& label, double in, double hold, double out,
                  const std::shared_ptr<View>& hidden) {
    // Starting from 0 lets a label that is still partly visible from an earlier call fade in from
    // nothing.
    label->setAlpha(0);
    std::weak_ptr<Label> weak = label;
    std::weak_ptr<View> weakHidden = hidden;
    ViewAnimation::animate(in, [label] { label->setAlpha(1); }, [weak, weakHidden, hold, out](bool finished) {
        auto l = weak.lock();
        // An interrupted fade-in ends the chain here, so an older call does not fade out a label
        // that a newer one has taken over.
        if (!finished || !l) return;
        ViewAnimation::animate(out, hold, 0, [l] { l->setAlpha(0); }, [weakHidden](bool done) {
            if (auto view = weakHidden.lock(); view && done) view->setHidden(true);
        });
    });
}

// Leaving or restarting; closing and resuming click "loading_2".
void click() { SoundManager::playSoundFileFormatInLoop("loading_8", "wav", false); }

// Text beyond 63 characters is cut by snprintf. The pattern must hold exactly one floating-point
// conversion, as the value is passed as a double; formatWhole is its counterpart for an int.
std::string formatNumber(const char* pattern, double value) {
    char text[64];
    std::snprintf(text, sizeof text, pattern, value);
    return text;
}

std::string formatWhole(const char* pattern, int value) {
    char text[64];
    std::snprintf(text, sizeof text, pattern, value);
    return text;
}

// Counts UTF-8 characters by skipping continuation bytes, whose top two bits are 10. For example,
// an accented letter stored as C3 A9 counts once, because A9 & C0 is 80.
size_t characterCount(const std::string& text) {
    size_t n = 0;
    for (unsigned char c : text)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}

// The text up to its n-th character (UTF-8).
std::string firstCharacters(const std::string& text, size_t n) {
    size_t seen = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) {
            // The cut is made at the lead byte of the character after the n-th, so no character is
            // split. With n = 2 and the bytes 61 C3 A9 62, the loop stops at index 3 and returns
            // the first three bytes.
            if (seen == n) return text.substr(0, i);
            ++seen;
        }
    }
    return text;
}

// The hint views' texts in the platform's words for its controls (a button keeps its own label).
void rewordHints(View* view) {
    // A null view is accepted, so an outlet absent from the layout can be passed in directly.
    if (!view) return;
    if (auto* button = dynamic_cast<Button*>(view)) {
        const std::string title = button->titleForState(ControlStateNormal);
        if (const std::string words = ControlHints::forPlatform(title); words != title)
            button->setTitleForState(words, ControlStateNormal);
        // Returning here keeps the walk out of the button's own subviews; the title set for the
        // normal state is the one place its words are changed.
        return;
    }
    if (auto* label = dynamic_cast<Label*>(view)) label->setText(ControlHints::forPlatform(label->text()));
    for (const auto& sub : view->subviews()) rewordHints(sub.get());
}

constexpr const char* kLocatingTargets = "LOCATING TARGETS ...";
constexpr const char* kTargetsLocked = "TARGETS LOCKED ...";

}  // namespace

// The order matters: handing the context to the drawable leaves no context current, and
// setFramebuffer then makes it current again and builds the first framebuffer. The layout callback
// captures this object, so the destructor has to remove it.
GameViewController::GameViewController(std::shared_ptr<Graphics> context, std::shared_ptr<Display> display)
    : ViewController("GameViewController"), display_(std::move(display)) {
    if (context) context->makeCurrent();
    setContext(context);
    eaglView_.setContext(context);
    eaglView_.setFramebuffer();
    animating_ = false;
    animationFrameInterval_ = 1;
    displayLink_ = nullptr;
    if (display_) display_->setLayoutCallback([this] { eaglView_.layoutSubviews(); });
}

GameViewController::~GameViewController() {
    // Alerts point back to this screen as their delegate, so those still visible are detached
    // before it goes.
    for (const auto& alert : AlertView::visibleAlerts())
        if (alert->delegate() == this) alert->setDelegate(nullptr);
    // The game's screen is cleared only if it is still this one; another screen may have
    // registered itself since.
    if (GameLogic::hasGameScreen() && &GameLogic::gameScreen() == static_cast<GameScreen*>(this))
        GameLogic::setGameScreen(nullptr);
    // Both stops are needed, in this order. stopAnimation ends the game loop but may start the
    // views-only loop, whose callback captures this object; stopDisplay then removes that
    // callback, and it acts only once animating_ is false.
    stopAnimation();
    stopDisplay();
    if (display_) display_->setLayoutCallback(nullptr);
    releaseContext();
}

const LayoutBindings& GameViewController::layoutBindings() const {
    // The table is built once and shared by every instance, since it holds member pointers and no
    // object. Each outlet is registered under its name from the QM_GAME_VIEW_OUTLETS list and
    // bound to the member of that name with an underscore, so the layout, the list and the members
    // must agree.
    static const LayoutBindings bindings = [] {
        LayoutBindings b;
#define QM_GAME_VIEW_BINDING(Type, name, setter) b.outlet(#name, &GameViewController::name##_);
        QM_GAME_VIEW_OUTLETS(QM_GAME_VIEW_BINDING)
#undef QM_GAME_VIEW_BINDING
        b.action("goPause", &GameViewController::goPause)
            .action("fire", &GameViewController::fire)
            .action("toggleZoom", &GameViewController::toggleZoom)
            .action("toggleNightVision", &GameViewController::toggleNightVision)
            .action("zeroAttitude", &GameViewController::zeroAttitude)
            .action("changeControlMode", &GameViewController::changeControlMode)
            .action("changeGameMode", &GameViewController::changeGameMode)
            .action("retry", &GameViewController::retry)
            .action("moveLeft", &GameViewController::moveLeft)
            .action("moveRight", &GameViewController::moveRight)
            .action("stopMoveLeft", &GameViewController::stopMoveLeft)
            .action("stopMoveRight", &GameViewController::stopMoveRight);
        return b;
    }();
    return bindings;
}

void GameViewController::releaseContext() {
    // The drawable lets go first (and deletes its framebuffer while the context lives).
    eaglView_.setContext(nullptr);
    // A second call finds nothing left to do, which matters because both viewDidUnload and the
    // destructor come here. Afterwards drawViewsOnly returns early for want of a context.
    if (context_) context_->clearCurrent();
    context_.reset();
}

// ---- the frame loop -------------------------------------------------------

void GameViewController::setAnimationFrameInterval(int frameInterval) {
    // An interval below 1 is ignored and the old one stays. A running loop is restarted to pick up
    // the new value; a stopped one takes it at its next start.
    if (frameInterval < 1) return;
    animationFrameInterval_ = frameInterval;
    if (animating_) {
        stopAnimation();
        startAnimation();
    }
}

// Starting the loop also unpauses the game, so callers that must respect a pause test
// GameLogic::isPaused first. If the loop already runs, this returns before the unpause. The frame
// callback set here replaces the views-only one left by composeWhileStopped.
void GameViewController::startAnimation() {
    if (animating_ || !display_) return;
    GameLogic::unpause();
    display_->setFrameCallback([this](double) { drawFrame(); });
    display_->setFrameInterval(animationFrameInterval_);
    display_->startAnimation();
    setDisplayLink(display_.get());
    animating_ = true;
}

// Ends the game's frames but not the display: as long as there is a key window, the views go on
// being drawn.
void GameViewController::stopAnimation() {
    if (!animating_) return;
    setDisplayLink(nullptr);
    // This must be cleared before the next call, since composeWhileStopped refuses to act while it
    // is true.
    animating_ = false;
    composeWhileStopped();
}

// Switches the display to drawing just the views, which keeps pause menus and other screens
// visible while the game is halted. With no key window there is nothing to draw, so the display
// stops altogether. It does nothing while the game loop runs, so it can be called after any change
// of state.
void GameViewController::composeWhileStopped() {
    if (!display_ || animating_) return;
    if (!Window::keyWindow()) {
        stopDisplay();
        return;
    }
    display_->setFrameCallback([this](double) { drawViewsOnly(); });
    // The views-only loop runs at interval 1 whatever animationFrameInterval_ is; startAnimation
    // puts the game's own interval back.
    display_->setFrameInterval(1);
    display_->startAnimation();
}

void GameViewController::stopDisplay() {
    // Does nothing while the game loop runs, so stopAnimation has to come first.
    if (!display_ || animating_) return;
    display_->stopAnimation();
    display_->setFrameCallback(nullptr);
}

void GameViewController::drawFrame() {
    // Done at the start of each frame because a layout pass may have dropped the framebuffer; this
    // call rebuilds it before anything is drawn.
    eaglView_.setFramebuffer();
    GameLogic::drawFrame();
    if (isViewLoaded())
        if (Window* window = view()->window()) drawViewsOverTheGame(*window);
    eaglView_.presentFramebuffer();
    // This counter covers game frames alone, while framesShown_ also grows with each views-only
    // frame.
    ++framesDrawn_;
    ++framesShown_;
}

void GameViewController::drawViewsOverTheGame(Window& window) {
    if (!context_) return;
    // The game sets its drawing state once per mission (identity matrices, alpha
    // blending) and relies on it every frame: the views must leave it as it was.
    Graphics& g = *context_;
    g.matrixMode(MatrixMode::Projection);
    // Projection and model-view have separate stacks, so each is selected and pushed by itself,
    // and popped the same way below. A push without its pop would make the stack grow with each
    // frame.
    g.pushMatrix();
    g.matrixMode(MatrixMode::ModelView);
    g.pushMatrix();
    window.drawViews(context_, eaglView_.framebufferWidth(), eaglView_.framebufferHeight());
    g.matrixMode(MatrixMode::Projection);
    g.popMatrix();
    // Model-view is restored last, which also leaves it as the selected matrix mode when the game
    // draws next.
    g.matrixMode(MatrixMode::ModelView);
    g.popMatrix();
    g.setBlend(BlendMode::Alpha);
}

void GameViewController::drawViewsOnly() {
    Window* window = Window::keyWindow();
    if (!window || !context_) return;
    eaglView_.setFramebuffer();
    // No scene is drawn in this mode, so the buffer is cleared to opaque black; otherwise old
    // pixels could show wherever no view covers them.
    context_->clear(Color{0, 0, 0, 1});
    drawViewsOverTheGame(*window);
    eaglView_.presentFramebuffer();
    ++framesShown_;
}

// Tilt counts only in control mode 1, with the mission running and this screen in front: an alert,
// a presented screen or a view outside a window each turns it off.
bool GameViewController::aimsByTilt() {
    return GameLogic::gameStateIsRunning() && GameLogic::getControlMode() == 1 && !AlertView::visibleAlert() &&
           isViewLoaded() && view()->window() && !presentedViewController();
}

void GameViewController::showControlNote(const std::string& text, double seconds) {
    if (!isViewLoaded()) return;
    if (!controlNote_) {
        // The label is built on first use and then reused. On a 480 by 320 screen it is 320 wide
        // and about 23 high, placed at x 80 and y about 46.
        const float W = Utils::getScreenWidth(), H = Utils::getScreenHeight();
        controlNote_ = std::make_shared<ArvoLabel>(Rect{W / 6, H / 7, W * 2 / 3, H / 14});
        controlNote_->setBackgroundColor(Color{0, 0, 0, 0.6f});
        controlNote_->setTextAlignment(TextAlignment::Center);
        controlNote_->setTextColor(Color{1, 1, 1, 1});
        controlNote_->setFont(Font::named("Arvo-Bold", 14));
    }
    controlNote_->setText(text);
    controlNote_->setHidden(false);
    view()->addSubview(controlNote_);  // in front of everything on the screen
    // Only the latest note's time hides it; the timer holds nothing of the screen.
    const int shown = ++*controlNotesShown_;
    std::weak_ptr<Label> note = controlNote_;
    std::weak_ptr<int> latest = controlNotesShown_;
    RunLoop::main().after(seconds, [note, latest, shown] {
        auto label = note.lock();
        auto count = latest.lock();
        if (label && count && *count == shown) label->setHidden(true);
    });
}

// ---- appearance -----------------------------------------------------------

void GameViewController::viewDidLoad() {
    // Takes the scale without a full layout pass, which would drop the framebuffer the constructor
    // has just made.
    eaglView_.takeContentScale();
    // The scene is drawn first and the views over it: a screen behind this one
    // (the map while this one is presented) would be drawn over the scene.
    view()->setShowsOpaqueScene(true);
    calibracaoView_->setHidden(true);
    for (View* hint : {static_cast<View*>(commentTutorial_.get()), static_cast<View*>(calibracaoView_.get()),
                       static_cast<View*>(btnRecalibrateAim_.get())})
        rewordHints(hint);
    // Shown at the scope by showWorkingView only.
    lb_working_->removeFromSuperview();
    // The duel's life bars: rounded, with a thin black edge.
    for (const auto& bar : {lifeBarPlayerGreen_, lifeBarPlayerRed_, lifeBarFriendGreen_, lifeBarFriendRed_})
        if (bar) bar->roundCornersWithRadiusBorderWidthBorderColor(5.0f, 0.5f, Color{0, 0, 0, 1});
    // A pause controller set before the view loaded is kept; otherwise one is made here, so that
    // controladorPause, which loads the view first, has something to return.
    if (!controladorPause_) setControladorPause(std::make_shared<PauseViewController>());
    updateMultiplayerUpgradeLabels();
}

void GameViewController::viewWillAppear(bool) {
    SoundManager::stopMusic_Menu();
    // The test keeps a paused mission paused when the screen comes back, because startAnimation
    // would unpause it.
    if (!GameLogic::isPaused()) startAnimation();
}

void GameViewController::viewDidAppear(bool) {
    updateMultiplayerUpgradeLabels();
    // Matters when the mission is still paused: the views-only loop is then put in place. If
    // viewWillAppear started the game loop, this returns at once.
    composeWhileStopped();
}

// Stops the mission's frames and takes the duel's labels off the view. The containers are emptied
// as well, because a player's row is worked out from the size of the label map, and leftover
// entries would push the next duel's names down.
void GameViewController::viewWillDisappear(bool) {
    stopAnimation();
    for (auto& [player, label] : multiplayerPlayerLabels_)
        if (label) label->removeFromSuperview();
    for (auto& label : multiplayerKillComments_)
        if (label) label->removeFromSuperview();
    multiplayerPlayerLabels_.clear();
    multiplayerKillComments_.clear();
    SoundManager::playMusic_Menu();
}

// What covers or replaces this screen is still drawn on the display.
void GameViewController::viewDidDisappear(bool) { composeWhileStopped(); }

void GameViewController::viewDidUnload() { releaseContext(); }

void GameViewController::handleApplicationDidEnterBackground() {
    // A duel's level is told first, before the game's clock is halted; the return to the
    // foreground goes through the two in the opposite order.
    if (auto level = currentLevel(); level && level->isMultiplayer()) level->handleApplicationDidEnterBackground();
    // The mission is not paused, but its clock stands still until the foreground.
    GameLogic::handleApplicationDidEnterBackground();
    stopAnimation();
    // stopAnimation alone would leave the views-only loop running, so the display is stopped as
    // well while the application is in the background.
    stopDisplay();
}

void GameViewController::handleApplicationWillEnterForeground() {
    GameLogic::handleApplicationWillEnterForeground();
    if (auto level = currentLevel(); level && level->isMultiplayer()) level->handleApplicationWillEnterForeground();
    // A mission paused before the application left stays paused: the game loop is not started, and
    // the next call brings back the views-only loop so that the pause menu is drawn.
    if (!GameLogic::isPaused()) startAnimation();
    composeWhileStopped();
}

void GameViewController::didReceiveMemoryWarning() { ImageManager::clearCaches(); }

// Brings this screen to the front once. If its view is already in a window, or there is no key
// window, nothing happens. A window without a root gets this screen as its root; otherwise the
// topmost presented screen presents it, so with a map presenting a shop, the shop becomes the
// presenter.
void GameViewController::goToGameViewController() {
    if (view()->window()) return;
    Window* window = Window::keyWindow();
    if (!window) return;
    if (!window->rootViewController()) {
        window->setRootViewController(std::static_pointer_cast<GameViewController>(shared_from_this()));
        return;
    }
    ViewController* top = window->rootViewController().get();
    while (top->presentedViewController()) top = top->presentedViewController();
    top->presentViewController(shared_from_this(), true);
}

void GameViewController::dismissModalViewControllerAnimated(bool animated) {
    if (ViewController* presenting = presentingViewController()) {
        presenting->dismissViewController(animated);
        return;
    }
    // The screen the game was started from is not there to go back to: the loop stops.
    stopAnimation();
}

// ---- touches --------------------------------------------------------------

bool GameViewController::touchesBegan(const std::vector<Touch>& touches) {
    // Touches are reported as handled even when the mission is not running. Only the first finger
    // steers, and its position is cut to whole points, so 120.8 becomes 120.
    if (!GameLogic::gameStateIsRunning() || touches.empty()) return true;
    const Point p = view()->locationOfTouch(touches.front());
    GameLogic::touchesBeganAt(int(p.x), int(p.y));
    return true;
}

bool GameViewController::touchesMoved(const std::vector<Touch>& touches) {
    if (!GameLogic::gameStateIsRunning() || touches.empty()) return true;
    const Point p = view()->locationOfTouch(touches.front());
    GameLogic::touchesMovedAt(int(p.x), int(p.y));
    return true;
}

bool GameViewController::touchesEnded(const std::vector<Touch>& touches) {
    // Each lifted finger is one release; whether it may fire is the shot's business.
    for (const Touch& touch : touches) {
        // Unlike the began and moved handlers, this one does not test whether the mission is
        // running. Touches in another phase, such as cancelled ones, are skipped, and so is a
        // release after the player was killed. The level is fetched anew for each finger, since an
        // earlier release may have changed it.
        if (touch.phase != TouchPhase::Ended) continue;
        auto level = currentLevel();
        if (level && level->playerWasKilled()) continue;
        cleanTouches();
        GameLogic::touchesEnded();
    }
    return true;
}

// ---- buttons --------------------------------------------------------------

void GameViewController::goPause(View*) {
    click();
    stopAnimation();
    GameLogic::pause();
    PauseViewController2& overlay = PauseViewController2::sharedPauseViewController2();
    overlay.setParent(this);
    overlay.goPauseViewAnimated(false);
}

void GameViewController::pause() {
    stopAnimation();
    GameLogic::pause();
}

void GameViewController::shop() { pause(); }

// Pauses first, then presents the older overlay unless it is already the presented screen, so a
// repeated call does not present it twice.
void GameViewController::gameOver() {
    pause();
    // The older overlay shows its game-over view as this screen's modal screen.
    const auto& overlay = controladorPause();
    if (presentedViewController() != overlay.get()) presentViewController(overlay, false);
    overlay->gameOver();
}

void GameViewController::retry() {
    // The loop comes first, and with it the unpause, so the level is restarted in a running game
    // even when retry was chosen from a pause.
    startAnimation();
    click();
    LevelManager::sharedLevelManager().retry();
}

void GameViewController::menu() {
    click();
    // Leaving a duel: the next one starts its rendezvous afresh.
    if (auto level = currentLevel(); level && level->isMultiplayer()) MultiplayerRendezvous::reset();
    LevelManager::sharedLevelManager().menu();
}

// The world map's next does nothing: only the click is heard.
void GameViewController::next() { click(); }

// The picture is chosen after the toggle, so it shows the new state. Without a level, the off
// picture is used.
void GameViewController::toggleNightVision() {
    SoundManager::playSoundFileFormatInLoop("visao_noturna_on", "wav", false);
    LevelManager::sharedLevelManager().toggleNightVision();
    auto level = currentLevel();
    setImage(HudOutlet::bt_nightVision, level && level->nightVisionON() ? "nightvision_ON.png" : "nightvision_OFF.png");
}

void GameViewController::zeroAttitude(View*) {
    click();
    GameLogic::zeroAttitude();
    GameLogic::centerAim();
}

void GameViewController::fire(View*) { GameLogic::fire(); }

void GameViewController::toggleZoom() { GameLogic::toggleZoom(); }

void GameViewController::changeControlMode(View*) { GameLogic::changeControlMode(); }

// The new mode takes effect through a restart of the level, with the click and the unpause that
// retry brings.
void GameViewController::changeGameMode(View*) {
    GameLogic::changeGameMode();
    retry();
}

void GameViewController::moveLeft() {
    if (auto level = currentLevel()) level->movePlayerLeft();
}

void GameViewController::moveRight() {
    if (auto level = currentLevel()) level->movePlayerRight();
}

void GameViewController::stopMoveLeft() {
    if (auto level = currentLevel()) level->stopPlayerMoveLeft();
}

void GameViewController::stopMoveRight() {
    if (auto level = currentLevel()) level->stopPlayerMoveRight();
}

// Lets a held key act as one of the two move buttons. A press counts only where the button is
// present and visible and the mission runs, so a key cannot move the player where the screen
// offers no such control.
void GameViewController::holdMoveKey(HoldKey key, bool down) {
    const bool left = key == HoldKey::MoveLeft;
    const std::shared_ptr<Button>& button = left ? buttonMoveLeft_ : buttonMoveRight_;
    if (down) {
        if (!button || button->isHidden() || !GameLogic::gameStateIsRunning()) return;
        button->setHighlighted(true);
        left ? moveLeft() : moveRight();
    } else {
        // A release is passed on without those tests, so a player set moving by a press is still
        // stopped if the button was hidden or the mission halted in the meantime.
        if (button) button->setHighlighted(false);
        left ? stopMoveLeft() : stopMoveRight();
    }
}

// ---- overlays -------------------------------------------------------------

void GameViewController::goFimDaFaseViewAnimatedGameResult(bool animated, int result) {
    FimDaFaseViewController& screen = FimDaFaseViewController::sharedFimDaFaseViewController();
    screen.setParent(this);
    screen.goFimDaFaseViewAnimatedGameResult(animated, result);
}

bool GameViewController::fimDaFaseIsOnTopOfParent() const {
    return FimDaFaseViewController::sharedFimDaFaseViewController().isOnTopOfParent();
}

void GameViewController::showSpecialRatingPopup() {
    FimDaFaseViewController::sharedFimDaFaseViewController().showSpecialRatingPopup();
}

void GameViewController::closeSpecialRatingPopup() {
    FimDaFaseViewController::sharedFimDaFaseViewController().closeSpecialRatingPopup();
}

void GameViewController::goMissionViewAnimated(bool animated) {
    // Duels have no briefing, so the call is ignored for them.
    if (auto level = currentLevel(); level && level->isMultiplayer()) return;
    auto briefing = MissionViewController::sharedMissionViewController();
    briefing->setParent(this);
    briefing->goMissionViewAnimated(animated);
}

void GameViewController::removeMissionViewAnimated(bool animated) {
    MissionViewController::sharedMissionViewController()->removeMissionViewAnimated(animated);
}

void GameViewController::goInterstitial(ViewController* controller) {
    MissionViewController::sharedMissionViewController()->goInterstitialAtViewController(controller);
}

void GameViewController::goCacheInterstitial() {
    MissionViewController::sharedMissionViewController()->goCacheInterstitial();
}

void GameViewController::goDialogViewAnimated(bool animated) {
    auto dialog = DialogViewController::sharedDialogViewController();
    dialog->setParent(this);
    dialog->goDialogViewAnimated(animated);
}

void GameViewController::updateDialogView() { DialogViewController::sharedDialogViewController()->updateComment(); }

void GameViewController::dismissDialogView(bool animated) {
    DialogViewController::sharedDialogViewController()->removeDialogViewAnimated(animated);
}

void GameViewController::goLoadingViewAnimated(bool animated) {
    auto loading = LoadingViewController::sharedLoadingViewController();
    loading->setParent(this);
    loading->goLoadingViewAnimated(animated);
}

void GameViewController::updateLoadingView() { LoadingViewController::sharedLoadingViewController()->updateComment(); }

// Removes the loading view, then lets the briefing take touches again half a second later. The
// timer calls a static method and captures nothing, so it does not depend on this screen still
// existing.
void GameViewController::dismissLoadingView(bool animated) {
    LoadingViewController::sharedLoadingViewController()->removeLoadingViewAnimated(animated);
    RunLoop::main().after(0.5, [] { enableMissionView(); });
}

void GameViewController::enableMissionView() {
    MissionViewController::sharedMissionViewController()->view()->setUserInteractionEnabled(true);
}

void GameViewController::goBonusRoundViewAnimated(bool animated) {
    BonusRoundViewController& wheel = BonusRoundViewController::sharedBonusRoundViewController();
    wheel.setParent(this);
    wheel.goBonusRoundViewAnimated(animated);
}

void GameViewController::leaveBonusRoundViewAnimated(bool animated) {
    BonusRoundViewController::sharedBonusRoundViewController().removeBonusRoundViewAnimated(animated);
}

void GameViewController::goBonusRoundShopViewAnimatedWithDiscount(bool animated, int discount) {
    BonusRoundShopViewController& shop = BonusRoundShopViewController::sharedBonusRoundShopViewController();
    shop.setParent(this);
    // The discount is handed over before the shop is shown, so the shop has it when it appears.
    shop.setDiscount(discount);
    shop.goBonusRoundShopViewAnimated(animated);
}

void GameViewController::goAchievementViewAnimated(bool animated) {
    AchievementViewController::sharedAchievementViewController().goAchievementViewAnimatedWithParent(animated, this);
}

void GameViewController::dismissAchievementView(bool animated) {
    AchievementViewController::sharedAchievementViewController().removeAchievementViewAnimated(animated);
}

void GameViewController::removePauseViewAnimated(bool animated) {
    PauseViewController2::sharedPauseViewController2().removePauseViewAnimated(animated);
}

// Leaves the order of the views alone when the pause button is hidden or the pause overlay is
// open, since the button would otherwise lie on top of the overlay.
void GameViewController::bringPauseToFront() {
    if (bt_pause()->isHidden() || PauseViewController2::sharedPauseViewController2().isOnTopOfParent()) return;
    view()->bringSubviewToFront(bt_pause_.get());
}

void GameViewController::showCommentTutorial() { commentTutorial()->setHidden(false); }
void GameViewController::hideCommentTutorial() { commentTutorial()->setHidden(true); }
void GameViewController::showCommentWarning() { commentWarning()->setHidden(false); }
void GameViewController::hideCommentWarning() { commentWarning()->setHidden(true); }
// Looks at the direct subviews only and gives each label among them the text. A label that already
// shows it is left untouched, so repeated calls with the same warning change nothing.
void GameViewController::setCommentWarningText(const std::string& text) {
    for (const auto& sub : commentWarning()->subviews())
        if (auto label = std::dynamic_pointer_cast<Label>(sub); label && label->text() != text) label->setText(text);
}

// ---- the engine's view of the HUD -----------------------------------------

void GameViewController::setAlpha(HudOutlet outlet, float alpha) {
    if (View* v = hudView(outlet)) v->setAlpha(alpha);
}

std::optional<Rect> GameViewController::hudFrame(HudOutlet outlet) const {
    if (View* v = hudView(outlet)) return v->frame();
    return std::nullopt;
}

void GameViewController::setHudFrame(HudOutlet outlet, const Rect& frame) {
    if (View* v = hudView(outlet)) v->setFrame(frame);
}

// Translates the engine's outlet names into views. The result may be null for an outlet the layout
// does not fill, and the setters and getters that use it accept that. A new HudOutlet value needs
// a case here, or calls for it have no effect.
View* GameViewController::hudView(HudOutlet outlet) const {
    // Outlets are filled when the layout loads, so asking for the view first makes an early call
    // from the engine find them. The cast is needed because loading changes the object.
    const_cast<GameViewController*>(this)->view();  // the layout first
    switch (outlet) {
        case HudOutlet::bt_pause: return bt_pause_.get();
        case HudOutlet::bt_fire: return bt_fire_.get();
        case HudOutlet::bt_zoom: return bt_zoom_.get();
        case HudOutlet::bt_zoom_bg: return bt_zoom_bg_.get();
        case HudOutlet::bt_nightVision: return bt_nightVision_.get();
        case HudOutlet::bt_recalibrate: return bt_recalibrate_.get();
        case HudOutlet::btnRecalibrateAim: return btnRecalibrateAim_.get();
        case HudOutlet::bt_controlMode: return bt_controlMode_.get();
        case HudOutlet::bt_gameMode: return bt_gameMode_.get();
        case HudOutlet::bt_retry: return bt_retry_.get();
        case HudOutlet::buttonMoveLeft: return buttonMoveLeft_.get();
        case HudOutlet::buttonMoveRight: return buttonMoveRight_.get();
        case HudOutlet::lb_bonusTime: return lb_bonusTime_.get();
        case HudOutlet::lb_time: return lb_time_.get();
        case HudOutlet::lb_killComment: return lb_killComment_.get();
        case HudOutlet::lb_multiKill: return lb_multiKill_.get();
        case HudOutlet::lb_streak: return lb_streak_.get();
        case HudOutlet::lb_score: return lb_score_.get();
        case HudOutlet::lb_killedAnInnocent: return lb_killedAnInnocent_.get();
        case HudOutlet::lb_bulletsRemaining: return lb_bulletsRemaining_.get();
        case HudOutlet::vi_bulletsRemaining: return vi_bulletsRemaining_.get();
        case HudOutlet::vi_loading: return vi_loading_.get();
        case HudOutlet::lifeBarFriendGreen: return lifeBarFriendGreen_.get();
        case HudOutlet::lifeBarFriendRed: return lifeBarFriendRed_.get();
        case HudOutlet::lifeBarPlayerGreen: return lifeBarPlayerGreen_.get();
        case HudOutlet::lifeBarPlayerRed: return lifeBarPlayerRed_.get();
    }
    return nullptr;
}

void GameViewController::setHidden(HudOutlet outlet, bool hidden) {
    if (View* v = hudView(outlet)) v->setHidden(hidden);
}

bool GameViewController::isHidden(HudOutlet outlet) const {
    View* v = hudView(outlet);
    // An outlet without a view counts as hidden, so callers do not treat it as being on the
    // screen.
    return !v || v->isHidden();
}

void GameViewController::setImage(HudOutlet outlet, const std::string& image) {
    // A button takes the picture for its normal state and an image view takes it directly; an
    // outlet of another kind, or an empty one, is left alone. setTitle and setText ignore
    // unsuitable outlets in the same way.
    View* v = hudView(outlet);
    if (auto* button = dynamic_cast<Button*>(v))
        button->setImageForState(ImageAsset::named(image), ControlStateNormal);
    else if (auto* picture = dynamic_cast<ImageView*>(v))
        picture->setImage(ImageAsset::named(image));
}

void GameViewController::setTitle(HudOutlet outlet, const std::string& title) {
    if (auto* button = dynamic_cast<Button*>(hudView(outlet))) button->setTitleForState(title, ControlStateNormal);
}

void GameViewController::setText(HudOutlet outlet, const std::string& text) {
    if (auto* label = dynamic_cast<Label*>(hudView(outlet))) label->setText(text);
}

// ---- labels ---------------------------------------------------------------

void GameViewController::updateWindAndDistanceLabels() {
    auto level = currentLevel();
    const float wind = level ? level->wind() : 0;
    const float distance = level ? level->distance() : 0;
    lb_tagWind()->setHidden(wind == 0);
    lb_wind_->setHidden(wind == 0);
    if (wind != 0) lb_wind_->setText(formatNumber("%.0f ", wind));
    lb_tagDistance_->setHidden(distance == 0);
    lb_distance_->setHidden(distance == 0);
    if (distance != 0) lb_distance_->setText(formatNumber("%.0fm ", distance));
}

void GameViewController::updateTimeLabel(double seconds) {
    // A negative time shows as 0 and fractions are dropped, so 59.9 shows 59.
    lb_time()->setText(formatWhole("%i", seconds < 0 ? 0 : int(seconds)));
}

void GameViewController::showBonusTimeWithBonus(double seconds) {
    std::shared_ptr<Label> label = lb_bonusTime();
    label->setHidden(false);
    label->setText(formatWhole("+%is", int(seconds)));
    label->setCenter(GameLogic::bonusTimeLabelScreenPos());
    // The label is passed both as the one to fade and as the one to hide afterwards: half a second
    // in, no hold, half a second out.
    fadeInAndOut(label, 0.5, 0, 0.5, label);
}

void GameViewController::showWorkingView() {
    std::shared_ptr<Label> label = lb_working();
    // Added only if it is not already on this view, so a repeated call just moves the label to its
    // place again.
    if (label->superview() != view().get()) view()->addSubview(label);
    label->setCenter(GameLogic::workingLabelScreenPos());
}

void GameViewController::makeWorkingViewFollowAim() {
    // The label follows the aim in game mode 0 only; in other modes it stays where showWorkingView
    // put it.
    if (GameLogic::getGameMode() == 0) lb_working()->setCenter(GameLogic::workingLabelScreenPos());
}

void GameViewController::removeWorkingView() { lb_working()->removeFromSuperview(); }

// Plays the two messages by game time: the first is typed before 2 seconds, the second from 2 up
// to 4, and whatever stands there then stays until the label is removed after 4.5. While the label
// is not on this view the call does nothing, so it can be made every frame.
void GameViewController::updateWorkingView() {
    Label& label = *lb_working();
    if (label.superview() != view().get()) return;
    const double time = GameLogic::getGameTime();
    if (time < 2) {
        // Typing compares lengths and not letters, so a finished message of the other kind must be
        // cleared first or its characters would count as progress. This case arises when the clock
        // has gone back to the start while the second message was still showing.
        if (label.text() == kTargetsLocked) label.setText("");
        typeLabelStringDt(label, kLocatingTargets, 0.02);
    } else if (time < 4) {
        if (label.text() == kLocatingTargets) label.setText("");
        typeLabelStringDt(label, kTargetsLocked, 0.1);
    } else if (time > 4.5) {
        removeWorkingView();
    }
}

// Adds at most one character per call, so a slow frame rate stretches the typing. Character n + 1
// appears once the game time exceeds n times the step: with a step of 0.02, the twentieth and last
// character of the first message needs a time above 0.38. The label must hold a beginning of the
// text, or be empty.
void GameViewController::typeLabelStringDt(Label& label, const std::string& text, double step) {
    const size_t shown = characterCount(label.text());
    if (shown >= characterCount(text) || GameLogic::getGameTime() <= double(shown) * step) return;
    label.setText(firstCharacters(text, shown + 1));
}

// ---- the rating alert ---------------------------------------------------

void GameViewController::popUpRating() {
    RecordsManager& record = RecordsManager::sharedRecordsManager();
    // This screen is the alert's delegate, so the answer arrives in alertViewClickedButtonAtIndex.
    // The rate button is given ahead of the list that holds the cancel button, and the handler
    // takes index 0 as a yes.
    auto alert = AlertView::create(record.ratingAlertTitle(), record.ratingAlertMessage(), this,
                                   record.ratingAlertButtonRate(), {record.ratingAlertButtonCancel()});
    alert->show();
    GameAnalytics::sendEvent("Popup Rating - mostrou popup");
    GameAnalytics::sendEvent("PopupRating:Display");
}

void GameViewController::alertViewClickedButtonAtIndex(AlertView&, int buttonIndex) {
    // Any index other than 0 is a refusal: it is recorded and no page is opened.
    if (buttonIndex != 0) {
        GameAnalytics::sendEvent("PopupRating:No");
        GameAnalytics::sendEvent("Popup Rating - clicou Cancel");
        return;
    }
    GameAnalytics::sendEvent("Popup Rating - clicou OK");
    GameAnalytics::sendEvent("PopupRating:Yes");
    RecordsManager& record = RecordsManager::sharedRecordsManager();
    const bool paid = Edition::isPaid();
    // Two choices pick one of four links: the system generation first, then the edition.
    const std::string link = Utils::isUsingSystemPreiOS7()
                                 ? (paid ? record.ratingAlertLinkPaied() : record.ratingAlertLinkFree())
                                 : (paid ? record.ratingAlertLinkPaiedIOS7() : record.ratingAlertLinkFreeIOS7());
    // The links are remote-configurable: the opener takes only http and https addresses.
    LinkOpener* links = Platform::shared().links.get();
    // A platform without a link opener is treated like a failed opening: the error is logged and
    // the game goes on.
    if (!links || !links->openURL(link)) QM_LOG_ERROR("rating: the store page could not be opened");
}

// The key goes back one step while the pause overlay is open and opens it while the mission runs.
// In other states, such as a result screen, it does nothing.
void GameViewController::handleEscapeKey() {
    PauseViewController2& overlay = PauseViewController2::sharedPauseViewController2();
    if (overlay.isOnTopOfParent())
        overlay.back();
    else if (GameLogic::gameStateIsRunning())
        goPause();
}

// ---- comments -------------------------------------------------------------

void GameViewController::showKillComment(const std::optional<std::string>& text) {
    // No text means no new comment, and one already on the screen is left as it is. An empty
    // string is not the same thing and would be shown.
    if (!text) return;
    std::shared_ptr<Label> label = lb_killComment();
    label->setHidden(false);
    label->setText(*text);
    // The label must be fitted to the new text before its width is read, because the start and end
    // positions depend on it.
    label->sizeToFit();
    const float w = label->bounds().size.width;
    const float y = view()->bounds().size.height / 2;
    // A centre at minus half the width puts the label just outside the left edge. A label 100 wide
    // starts centred at -50, slides to 50 with its left side at 0, and later returns to -50.
    label->setCenter({-w / 2, y});
    // In from the left edge, three seconds, back out; a newer comment takes over the label.
    // The label's own animations keep these completions: they hold it only weakly.
    std::weak_ptr<Label> weak = label;
    ViewAnimation::animate(0.3, [label, w, y] { label->setCenter({w / 2, y}); }, [weak, w, y](bool finished) {
        auto l = weak.lock();
        // When a newer comment interrupts the slide, this older chain ends here and does not pull
        // the newer text back out.
        if (!finished || !l) return;
        ViewAnimation::animate(0.3, 3.0, 0, [l, w, y] { l->setCenter({-w / 2, y}); }, [weak](bool done) {
            if (auto l = weak.lock(); l && done) l->setHidden(true);
        });
    });
}

void GameViewController::fadeComment(Label& label, const std::optional<std::string>& text) {
    if (!text) return;
    // The fade needs a shared pointer, so the label passed in must already be owned by one; the
    // outlets are.
    std::shared_ptr<Label> shown = std::static_pointer_cast<Label>(label.shared_from_this());
    std::shared_ptr<Label> killComment = lb_killComment();
    shown->setHidden(false);
    shown->setText(*text);
    fadeInAndOut(shown, 0.3, 0.5, 0.3, killComment);
}

void GameViewController::showMultiKillComment(const std::optional<std::string>& text) { fadeComment(*lb_multiKill(), text); }

void GameViewController::showStreakComment(const std::optional<std::string>& text) { fadeComment(*lb_streak(), text); }

void GameViewController::showScoreComment(const std::optional<std::string>& text) { fadeComment(*lb_score(), text); }

// ---- the older pause screen -----------------------------------------------

const std::shared_ptr<PauseViewController>& GameViewController::controladorPause() {
    // Loading the view runs viewDidLoad, which makes the controller if none was set.
    view();
    return controladorPause_;
}

void GameViewController::setControladorPause(std::shared_ptr<PauseViewController> controller) {
    controladorPause_ = std::move(controller);
}

// ---- the duel: match listener, start and labels -----------------------------

void GameViewController::matchStarted() {
    sendMessageZoomLevel();
    sendMessageOpponentUpgrades();
}

void GameViewController::matchEnded() {
    GameAnalytics::sendEvent("MULTIPLAYER - Jogador foi desconectado.");
    // A match that ends before its duel started leaves nothing for the next attempt.
    if (MultiplayerRendezvous::multiplayerGameProcessingState() != MultiplayerRendezvous::Started)
        MultiplayerRendezvous::reset();
    // The current level learns of the lost connection as if a message had arrived from the
    // network, so it needs only one path for it. The empty player id marks no particular sender.
    if (auto level = currentLevel())
        level->handleDataFromPlayer(
            Value(Value::Data(encodeMultiplayerMessage(
                MultiplayerMessage::typeOnly(MultiplayerMessageType::MessageTypeFriendDisconnected)))),
            std::string());
}

void GameViewController::matchDidReceiveDataFromPlayer(GameCenterMatch*, const std::vector<uint8_t>& data,
                                                       const std::string& playerID) {
    std::optional<MultiplayerMessage> message = duelMessages_.decode(data);
    // Data that cannot be decoded is dropped before it reaches the duel or the level.
    if (!message) return;
    if (message->knownType() == MultiplayerMessageType::MessageTypeOpponentUpgrades) {
        // Values from the other device are clamped before they are stored, logged or shown. The
        // search screen is held weakly, so gear arriving after it has closed is still stored but
        // not displayed.
        opponentUpgrades_ = std::get<OpponentUpgradesMessage>(message->body).clamped();
        const OpponentUpgradesMessage& v = *opponentUpgrades_;
        QM_LOG_INFO("duel: the opponent's gear: firepower %d, precision %d, agility %d, resistance %d, armor %d, "
                    "zoom %d",
                    v.firepower, v.precision, v.agility, v.resistance, v.armor, v.zoom);
        if (auto screen = findMatchScreen_.lock())
            screen->showOpponentStatsWithFirepowerPrecisionAgilityResistanceArmorZoom(v.firepower, v.precision,
                                                                                      v.agility, v.resistance,
                                                                                      v.armor, v.zoom);
        return;
    }
    if (message->knownType() == MultiplayerMessageType::MessageTypeZoomLevel) {
        // This message does double duty: it carries the opponent's zoom and reports the remote
        // side ready, which starts the duel if the local side is already waiting.
        processMultiplayerGameWithFriendZoomLevel(std::get<GearLevelMessage>(message->body).level);
        return;
    }
    // Other messages go to the level as the raw bytes received, not in decoded form, so the level
    // does its own decoding.
    if (auto level = currentLevel()) level->handleDataFromPlayer(Value(Value::Data(data)), playerID);
}

void GameViewController::processMultiplayerGameWithBotAliasFromParent(const std::optional<std::string>& alias,
                                                                      ViewController* parent) {
    // For a bot this call already reports the remote side ready, so the local report at the end
    // completes the pair and the duel starts at once. Without an alias the opponent is a person,
    // and the start waits until their zoom message has come.
    if (alias) processMultiplayerGameWithFriendZoomLevel(0);  // a bot has zoom level 0 and says nothing
    multiplayerLoadingParent_ = parent;
    multiplayerAgainstBot_ = alias.has_value();
    multiplayerGameBotAlias_ = alias.value_or("");
    // A negative level means none was recommended, and processMultiplayerGameReady chooses the
    // plain start for it. This and the fields above are set before the local side reports ready,
    // because that report can start the duel.
    multiplayerLevel_ = -1;
    processMultiplayerGame(MultiplayerRendezvous::LocalReady);
}

void GameViewController::processMultiplayerGameWithBotAliasBotLevelBotTrophiesFromParent(const std::string& alias,
                                                                                        int botLevel,
                                                                                        int botTrophies,
                                                                                        ViewController* parent) {
    // As with any bot, the remote side is reported ready on its behalf. The level and trophies
    // kept below select the start that takes both, provided the level is not negative.
    processMultiplayerGameWithFriendZoomLevel(0);
    multiplayerLoadingParent_ = parent;
    multiplayerAgainstBot_ = true;
    multiplayerGameBotAlias_ = alias;
    multiplayerLevel_ = botLevel;
    multiplayerBotTrophies_ = botTrophies;
    processMultiplayerGame(MultiplayerRendezvous::LocalReady);
}

void GameViewController::processMultiplayerGameWithFriendZoomLevel(int level) {
    // The friend's level is stored first, then the chapter and the zoom are worked out, and only
    // then is the remote side reported ready, since the start reads both results.
    MultiplayerZoomLevelManager::setFriendZoomLevel(level);
    MultiplayerZoomLevelManager::processMultiplayerChapter();
    MultiplayerZoomLevelManager::processMultiplayerZoom();
    processMultiplayerGame(MultiplayerRendezvous::RemoteReady);
}

void GameViewController::processMultiplayerGame(int side) {
    const int state = MultiplayerRendezvous::multiplayerGameProcessingState();
    if (side != MultiplayerRendezvous::LocalReady && side != MultiplayerRendezvous::RemoteReady) return;
    const int other = side == MultiplayerRendezvous::LocalReady ? MultiplayerRendezvous::RemoteReady
                                                                : MultiplayerRendezvous::LocalReady;
    // The duel starts only if the opposite side is the one already recorded. From an idle state,
    // RemoteReady is stored and waits; LocalReady then finds it and moves on to Started. The same
    // side reporting twice while waiting just stores its value again.
    if (state != other) {
        MultiplayerRendezvous::setMultiplayerGameProcessingState(side);
        return;
    }
    MultiplayerRendezvous::setMultiplayerGameProcessingState(MultiplayerRendezvous::Started);
    auto loading = LoadingViewController::sharedLoadingViewController();
    loading->setParent(multiplayerLoadingParent_ ? multiplayerLoadingParent_ : this);
    loading->goLoadingViewAnimated(false);
    // The heavy part of the start is handed to the main run loop, with the loading view already
    // requested and the state already set to Started.
    RunLoop::main().after(0, [this] { processMultiplayerGameReady(); });
}

void GameViewController::processMultiplayerGameReady() {
    const int arena = MultiplayerZoomLevelManager::getMultiplayerChapter();
    QM_LOG_INFO("duel: arena %d, scope zoom %.5f", arena, double(MultiplayerZoomLevelManager::getMultiplayerZoom()));
    duelMessages_.startDuel();
    LevelManager::sharedLevelManager().goChapter(arena);
    GameLogic::startGame();
    SoundManager::playSoundFileFormatInLoop("loading_8", "wav", false);
    // The level is read only after goChapter and startGame, as they set it up. If the chapter's
    // level is not a duel, the error is logged and no opponent is started.
    auto duel = std::dynamic_pointer_cast<Level_Multiplayer>(currentLevel());
    if (!duel) {
        QM_LOG_ERROR("duel: chapter %d holds no duel level", arena);
        return;
    }
    // An absent alias tells the level that the opponent is a person; a bot has one, even if it is
    // empty.
    const std::optional<std::string> alias =
        multiplayerAgainstBot_ ? std::optional<std::string>(multiplayerGameBotAlias_) : std::nullopt;
    if (multiplayerLevel_ < 0)
        duel->handleStartMultiplayerWithBot(alias);
    else
        duel->handleStartMultiplayerWithReccomendedBotWithLevelAndTrophies(alias, multiplayerLevel_,
                                                                           multiplayerBotTrophies_);
}

void GameViewController::sendMessageZoomLevel() {
    const auto packet = encodeMultiplayerMessage(
        MultiplayerMessage::zoomLevel(RecordsManager::sharedRecordsManager().level_zoom()));
    SingletonGameCenter::getInstance().sendRawData(packet);
}

void GameViewController::sendMessageOpponentUpgrades() {
    RecordsManager& r = RecordsManager::sharedRecordsManager();
    // Position in the array stands for the item number, index 0 being item 1, so the order must
    // not change without changing fromGearLevels.
    const std::array<int, 9> items = {r.level_item1(), r.level_item2(), r.level_item3(), r.level_item4(), r.level_item5(),
                                      r.level_item6(), r.level_item7(), r.level_item8(), r.level_item9()};
    const auto packet =
        encodeMultiplayerMessage(MultiplayerMessage::opponentUpgrades(OpponentUpgradesMessage::fromGearLevels(items)));
    SingletonGameCenter::getInstance().sendRawData(packet);
}

void GameViewController::updateMultiplayerLabelsWithPlayerDataForPlayer(const Value& record,
                                                                         const std::string& playerID) {
    // Looking the player up adds an empty entry for a new id, so the size below already includes
    // it. The reference lets the new label be stored straight into the map.
    std::shared_ptr<Label>& label = multiplayerPlayerLabels_[playerID];
    if (!label) {
        const float W = Utils::getScreenWidth(), H = Utils::getScreenHeight();
        // Rows are numbered from 0, hence the minus one. On a 480 by 320 screen the labels are 120
        // wide at x 355; the first sits at y 5 and the second at about y 34.6.
        const float k = float(multiplayerPlayerLabels_.size() - 1);
        label = std::make_shared<ArvoLabel>(Rect{W - W / 4 - W / 96, W / 96 + k * (W / 96 + H / 13), W / 4, H / 13});
        label->setBackgroundColor(Color{0, 0, 0, 0});
        label->setLineBreakMode(LineBreakMode::MiddleTruncation);
        label->setTextAlignment(TextAlignment::Right);
        label->setTextColor(Color{1, 1, 1, 1});
        view()->addSubview(label);
    }
    const std::string alias = record.isDictionary() ? record["alias"].asString() : std::string();
    // A record that is not a dictionary gives an empty name and 0 kills, so the label still gets a
    // text. Names too long for the buffer are cut by snprintf.
    const int kills = record.isDictionary() ? int(record["kills"].asInt()) : 0;
    char text[160];
    std::snprintf(text, sizeof text, "%s: %d", alias.c_str(), kills);
    label->setText(text);
}

// Refreshes the calibration panel from the player's records. It loads the view first so that the
// outlets are filled, and it runs both on loading and on each appearance, so upgrades bought in
// between show up.
void GameViewController::updateMultiplayerUpgradeLabels() {
    view();
    RecordsManager& r = RecordsManager::sharedRecordsManager();
    // The table points at the outlet members themselves, pairing each with its caption and level.
    // The pairing follows the item numbers, not the order of the rows: the vest, for instance,
    // reads item 4 and the weight item 1.
    const std::pair<std::shared_ptr<Label>*, std::pair<const char*, int>> labels[] = {
        {&labelCalibrationBoot_, {"Boot: %d", r.level_item5()}},
        {&labelCalibrationGlasses_, {"Glasses: %d", r.level_item6()}},
        {&labelCalibrationHelmet_, {"Helmet: %d", r.level_item7()}},
        {&labelCalibrationScope_, {"Scope: %d", r.level_item3()}},
        {&labelCalibrationVest_, {"Vest: %d", r.level_item4()}},
        {&labelCalibrationWeight_, {"Weight: %d", r.level_item1()}},
        {&labelCalibrationZoom_, {"Zoom: %d", r.level_item2()}},
        {&labelCalibrationPower_, {"Power: %d", r.level_item8()}},
        {&labelCalibrationProtection_, {"Protection: %d", r.level_item9()}},
    };
    for (const auto& [label, format] : labels) {
        if (!*label) continue;
        char text[48];
        // Stored levels start at 0 but are shown from 1, so a stored 0 for the boot reads "Boot:
        // 1".
        std::snprintf(text, sizeof text, format.first, format.second + 1);
        (*label)->setText(text);
    }
}

}  // namespace qm
