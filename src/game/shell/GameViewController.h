#pragma once
#include <array>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/Value.h"
#include "game/shell/EAGLView.h"
#include "game/engine/GameScreen.h"
#include "game/multiplayer/DelegateMultiplayerMatch.h"
#include "game/multiplayer/MultiplayerMessage.h"
#include "platform/Input.h"
#include "ui/AlertViewDelegate.h"
#include "ui/ViewController.h"

namespace qm {

class MultiplayerViewController;

class Button;
class Display;
class Graphics;
class ImageView;
class Label;
class PauseViewController;
class View;
class Window;

// The outlets of the game screen's layout: class, name, setter.
#define QM_GAME_VIEW_OUTLETS(X)                                \
    X(Button, bt_pause, setBt_pause)                           \
    X(Button, bt_fire, setBt_fire)                             \
    X(Button, bt_zoom, setBt_zoom)                             \
    X(View, bt_zoom_bg, setBt_zoom_bg)                         \
    X(Button, bt_nightVision, setBt_nightVision)               \
    X(Button, bt_recalibrate, setBt_recalibrate)               \
    X(Button, btnRecalibrateAim, setBtnRecalibrateAim)         \
    X(Button, bt_controlMode, setBt_controlMode)               \
    X(Button, bt_gameMode, setBt_gameMode)                     \
    X(Button, bt_retry, setBt_retry)                           \
    X(Button, buttonMoveLeft, setButtonMoveLeft)               \
    X(Button, buttonMoveRight, setButtonMoveRight)             \
    X(Label, lb_wind, setLb_wind)                              \
    X(Label, lb_tagWind, setLb_tagWind)                        \
    X(Label, lb_distance, setLb_distance)                      \
    X(Label, lb_tagDistance, setLb_tagDistance)                \
    X(Label, lb_time, setLb_time)                              \
    X(Label, lb_bonusTime, setLb_bonusTime)                    \
    X(Label, lb_bulletsRemaining, setLb_bulletsRemaining)      \
    X(View, vi_bulletsRemaining, setVi_bulletsRemaining)       \
    X(Label, lb_killComment, setLb_killComment)                \
    X(Label, lb_multiKill, setLb_multiKill)                    \
    X(Label, lb_streak, setLb_streak)                          \
    X(Label, lb_score, setLb_score)                            \
    X(Label, lb_killedAnInnocent, setLb_killedAnInnocent)      \
    X(Label, lb_working, setLb_working)                        \
    X(View, commentTutorial, setCommentTutorial)               \
    X(View, commentWarning, setCommentWarning)                 \
    X(View, vi_loading, setVi_loading)                         \
    X(View, calibracaoView, setCalibracaoView)                 \
    X(ImageView, lifeBarPlayerRed, setLifeBarPlayerRed)        \
    X(ImageView, lifeBarPlayerGreen, setLifeBarPlayerGreen)    \
    X(ImageView, lifeBarFriendRed, setLifeBarFriendRed)        \
    X(ImageView, lifeBarFriendGreen, setLifeBarFriendGreen)    \
    X(Label, labelCalibrationBoot, setLabelCalibrationBoot)    \
    X(Label, labelCalibrationGlasses, setLabelCalibrationGlasses) \
    X(Label, labelCalibrationHelmet, setLabelCalibrationHelmet) \
    X(Label, labelCalibrationScope, setLabelCalibrationScope)  \
    X(Label, labelCalibrationVest, setLabelCalibrationVest)    \
    X(Label, labelCalibrationWeight, setLabelCalibrationWeight) \
    X(Label, labelCalibrationZoom, setLabelCalibrationZoom)    \
    X(Label, labelCalibrationPower, setLabelCalibrationPower)  \
    X(Label, labelCalibrationProtection, setLabelCalibrationProtection)

// The game screen: owns the rendering context and the drawable, runs the frame
// loop on the display link (one game-logic frame per refresh, every
// animationFrameInterval refreshes) and draws its views over each frame, takes
// the touches that reach its view, stops and restarts the loop around the
// background, and empties the texture caches on a memory warning. Its layout
// holds the heads-up display; it opens the overlay screens over itself. It is
// the game logic's GameScreen.
//
// While its loop is stopped (paused, in the shop, covered by another screen)
// each refresh still draws the key window's views, so what is shown stays alive.
class GameViewController : public ViewController,
                           public GameScreen,
                           public AlertViewDelegate,
                           public DelegateMultiplayerMatch {
public:
    // Interface orientation landscape-right and its supported mask.
    static constexpr int kInterfaceOrientation = 3;
    static constexpr int kSupportedOrientations = 8;

    // What loading from the layout does: the context made current and handed to
    // the drawable, its framebuffer set, the loop stopped at interval 1.
    GameViewController(std::shared_ptr<Graphics> context, std::shared_ptr<Display> display);
    ~GameViewController() override;

    const LayoutBindings& layoutBindings() const override;

    EAGLView& eaglView() { return eaglView_; }
    std::shared_ptr<Graphics> context() const { return context_; }
    void setContext(std::shared_ptr<Graphics> context) { context_ = std::move(context); }
    Display* displayLink() const { return displayLink_; }
    void setDisplayLink(Display* displayLink) { displayLink_ = displayLink; }

    bool isAnimating() const { return animating_; }
    int animationFrameInterval() const { return animationFrameInterval_; }
    // Values below 1 are ignored; a running loop restarts with the new interval.
    void setAnimationFrameInterval(int frameInterval);
    void startAnimation() override;
    void stopAnimation();
    // One display refresh: bind the framebuffer, the game logic's frame, the views, present.
    void drawFrame();
    long framesDrawn() const { return framesDrawn_; }
    // Every frame put on the display: the game's, and the menus' while the loop is stopped.
    long framesShown() const { return framesShown_; }
    // While the loop is stopped, each refresh draws only the key window's views (the menus).
    void composeWhileStopped();

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidDisappear(bool animated) override;
    void didReceiveMemoryWarning() override;
    int supportedInterfaceOrientations() const override { return kSupportedOrientations; }
    void viewDidUnload();

    void handleApplicationDidEnterBackground();
    void handleApplicationWillEnterForeground();

    // Touches that reach the game view (points of the window, which the view fills).
    bool touchesBegan(const std::vector<Touch>& touches) override;
    bool touchesMoved(const std::vector<Touch>& touches) override;
    bool touchesEnded(const std::vector<Touch>& touches) override;
    void cleanTouches() override {}

    // A chapter start puts the game screen over whatever screen is on top; leaving
    // dismisses it back to that screen.
    void goToGameViewController() override;
    ViewController* viewController() override { return this; }
    void dismissModalViewControllerAnimated(bool animated) override;

    // Buttons.
    void goPause(View* sender = nullptr);
    void pause();
    void shop();
    void gameOver();
    void retry() override;
    void menu() override;
    void next();
    void toggleNightVision();
    void zeroAttitude(View* sender = nullptr);
    void fire(View* sender = nullptr);
    void toggleZoom();
    void changeControlMode(View* sender = nullptr);
    void changeGameMode(View* sender = nullptr);
    void moveLeft();
    void moveRight();
    void stopMoveLeft();
    void stopMoveRight();
    // A key standing in for a move button: held, it presses the button while it is shown;
    // released, it lets go (always, so a button hidden meanwhile never leaves the player walking).
    void holdMoveKey(HoldKey key, bool down);

    // Overlays, each given this screen as its parent.
    void goFimDaFaseViewAnimatedGameResult(bool animated, int result) override;
    bool fimDaFaseIsOnTopOfParent() const override;
    void showSpecialRatingPopup() override;
    void closeSpecialRatingPopup() override;
    void goMissionViewAnimated(bool animated) override;
    void removeMissionViewAnimated(bool animated) override;
    void goInterstitial() override { goInterstitial(this); }
    void goInterstitial(ViewController* controller);
    void goCacheInterstitial() override;
    void goDialogViewAnimated(bool animated) override;
    void updateDialogView();
    void dismissDialogView(bool animated) override;
    void goLoadingViewAnimated(bool animated) override;
    void updateLoadingView();
    // Removes the loading cover; the briefing takes touches again 0.5 s later.
    void dismissLoadingView(bool animated) override;
    static void enableMissionView();
    // The screen the overlays are laid over: this one.
    ViewController* overlayParent() { return this; }
    void goBonusRoundViewAnimated(bool animated) override;
    void leaveBonusRoundViewAnimated(bool animated) override;
    void goBonusRoundShopViewAnimatedWithDiscount(bool animated, int discount) override;
    void goAchievementViewAnimated(bool animated) override;
    void dismissAchievementView(bool animated) override;
    void removePauseViewAnimated(bool animated) override;
    void bringPauseToFront() override;
    void showCommentTutorial() override;
    void hideCommentTutorial() override;
    void showCommentWarning() override;
    void setCommentWarningText(const std::string& text) override;
    void hideCommentWarning() override;

    // The engine's view of the HUD, by outlet.
    void setHidden(HudOutlet outlet, bool hidden) override;
    bool isHidden(HudOutlet outlet) const override;
    void setImage(HudOutlet outlet, const std::string& image) override;
    void setTitle(HudOutlet outlet, const std::string& title) override;
    void setText(HudOutlet outlet, const std::string& text) override;
    void setAlpha(HudOutlet outlet, float alpha) override;
    std::optional<Rect> hudFrame(HudOutlet outlet) const override;
    void setHudFrame(HudOutlet outlet, const Rect& frame) override;

    // Labels.
    void updateWindAndDistanceLabels() override;
    void updateTimeLabel(double seconds) override;
    void showBonusTimeWithBonus(double seconds) override;
    void showWorkingView() override;
    // A one-line note over the top of the game for `seconds` (the platform's word on its
    // controls, e.g. the mouse's mode); a new note replaces the one shown.
    void showControlNote(const std::string& text, double seconds = 2.0);
    // The game aims by tilt now: a mission runs in tilt control on this screen, with no alert
    // and no other screen over it.
    bool aimsByTilt();
    const std::shared_ptr<Label>& controlNote() const { return controlNote_; }
    void makeWorkingViewFollowAim() override;
    void removeWorkingView() override;
    void updateWorkingView() override;
    // Appends the next character of text while the label shows fewer than text
    // and the game time is past (characters shown) x step.
    static void typeLabelStringDt(Label& label, const std::string& text, double step);

    // The rate-the-game alert and its answer.
    void popUpRating() override;
    void alertViewClickedButtonAtIndex(AlertView& alert, int buttonIndex) override;
    // Escape on the desktop: pauses a running mission, resumes a paused one.
    void handleEscapeKey();

    // Comments sliding or fading in and out.
    void showKillComment(const std::optional<std::string>& text) override;
    void showMultiKillComment(const std::optional<std::string>& text) override;
    void showStreakComment(const std::optional<std::string>& text) override;
    void showScoreComment(const std::optional<std::string>& text) override;

    // Outlets (the layout fills them) and their setters.
#define QM_GAME_VIEW_ACCESSORS(Type, name, setter)                  \
    const std::shared_ptr<Type>& name() {                           \
        view();                                                      \
        return name##_;                                              \
    }                                                                \
    void setter(std::shared_ptr<Type> outlet) { name##_ = std::move(outlet); }
    QM_GAME_VIEW_OUTLETS(QM_GAME_VIEW_ACCESSORS)
#undef QM_GAME_VIEW_ACCESSORS
    // The older pause and game-over screen (owned).
    const std::shared_ptr<PauseViewController>& controladorPause();
    void setControladorPause(std::shared_ptr<PauseViewController> controller);

    // The duel's values and the labels it adds to this screen.
    const std::string& multiplayerGameBotAlias() const { return multiplayerGameBotAlias_; }
    void setMultiplayerGameBotAlias(std::string alias) { multiplayerGameBotAlias_ = std::move(alias); }
    int multiplayerLevel() const { return multiplayerLevel_; }
    void setMultiplayerLevel(int level) { multiplayerLevel_ = level; }
    int multiplayerBotTrophies() const { return multiplayerBotTrophies_; }
    void setMultiplayerBotTrophies(int trophies) { multiplayerBotTrophies_ = trophies; }
    std::map<std::string, std::shared_ptr<Label>>& multiplayerPlayerLabels() { return multiplayerPlayerLabels_; }
    std::vector<std::shared_ptr<Label>>& multiplayerKillComments() { return multiplayerKillComments_; }
    // Each gear item's level plus one in the calibration panel's nine labels.
    void updateMultiplayerUpgradeLabels();
    // A player's kills on a score label of its own, created on first use (the
    // duel level's player record: "alias", "kills").
    void updateMultiplayerLabelsWithPlayerDataForPlayer(const Value& record, const std::string& playerID) override;
    ViewController* multiplayerLoadingParentViewController() const { return multiplayerLoadingParent_; }

    // The match listener while a duel runs.
    void inviteReceived() override {}
    void matchStarted() override;
    void matchEnded() override;
    void matchDidReceiveDataFromPlayer(GameCenterMatch* match, const std::vector<uint8_t>& data,
                                       const std::string& playerID) override;
    bool opponentFinished() override { return false; }

    // Starting a duel: against the find-match screen's bot (alias), or the real
    // opponent of the current match (none); against a lobby bot; and the rendezvous
    // of the two sides, after which the arena loads.
    void processMultiplayerGameWithBotAliasFromParent(const std::optional<std::string>& alias, ViewController* parent);
    void processMultiplayerGameWithBotAliasBotLevelBotTrophiesFromParent(const std::string& alias, int botLevel,
                                                                       int botTrophies, ViewController* parent);
    void processMultiplayerGameWithFriendZoomLevel(int level);
    void processMultiplayerGame(int side);
    void processMultiplayerGameReady();
    void sendMessageZoomLevel();
    void sendMessageOpponentUpgrades();
    // The opponent's gear values of its message 17, as shown (limited to their maxima).
    const std::optional<OpponentUpgradesMessage>& opponentUpgrades() const { return opponentUpgrades_; }
    // The find-match screen, which shows the opponent's gear as it arrives (not owned).
    void setFindMatchScreen(std::weak_ptr<MultiplayerViewController> screen) { findMatchScreen_ = std::move(screen); }

private:
    View* hudView(HudOutlet outlet) const;
    void releaseContext();
    // The frame callback while the loop is stopped: only the key window's views are drawn.
    void drawViewsOnly();
    void drawViewsOverTheGame(Window& window);
    void stopDisplay();
    // Fade in, wait, fade out, then the kill comment goes (multi-kill, streak, score).
    void fadeComment(Label& label, const std::optional<std::string>& text);

    EAGLView eaglView_;
    std::shared_ptr<Graphics> context_;
    std::shared_ptr<Display> display_;
    Display* displayLink_ = nullptr;
    bool animating_ = false;
    int animationFrameInterval_ = 1;
    long framesDrawn_ = 0;
    long framesShown_ = 0;

#define QM_GAME_VIEW_MEMBER(Type, name, setter) std::shared_ptr<Type> name##_;
    QM_GAME_VIEW_OUTLETS(QM_GAME_VIEW_MEMBER)
#undef QM_GAME_VIEW_MEMBER
    std::shared_ptr<PauseViewController> controladorPause_;

    std::string multiplayerGameBotAlias_;
    bool multiplayerAgainstBot_ = false;
    ViewController* multiplayerLoadingParent_ = nullptr;
    MultiplayerMessageDecoder duelMessages_;
    std::optional<OpponentUpgradesMessage> opponentUpgrades_;
    std::weak_ptr<MultiplayerViewController> findMatchScreen_;
    int multiplayerLevel_ = 0;
    int multiplayerBotTrophies_ = 0;
    std::map<std::string, std::shared_ptr<Label>> multiplayerPlayerLabels_;
    std::vector<std::shared_ptr<Label>> multiplayerKillComments_;
    std::shared_ptr<Label> controlNote_;
    std::shared_ptr<int> controlNotesShown_ = std::make_shared<int>(0);
};

}  // namespace qm
