#pragma once
#include <optional>
#include <string>

#include "core/Value.h"
#include "platform/Geometry.h"

namespace qm {

class ViewController;

// The controls of the game screen that the mission engine sets, by outlet name.
enum class HudOutlet {
    bt_pause,
    bt_fire,
    bt_zoom,
    bt_zoom_bg,
    bt_nightVision,
    bt_recalibrate,
    btnRecalibrateAim,
    bt_controlMode,
    bt_gameMode,
    bt_retry,
    buttonMoveLeft,
    buttonMoveRight,
    lb_bonusTime,
    lb_time,
    lb_killComment,
    lb_multiKill,
    lb_streak,
    lb_score,
    lb_killedAnInnocent,
    lb_bulletsRemaining,
    vi_bulletsRemaining,
    vi_loading,
    lifeBarFriendGreen,
    lifeBarFriendRed,
    lifeBarPlayerGreen,
    lifeBarPlayerRed,
};

// What the mission engine asks of the game screen (the application delegate's
// controladorJogo): its HUD controls and the overlays it opens over itself
// (briefing, dialog, loading, result, bonus round, achievement, pause). The game
// screen implements it; every operation does nothing here, so a mission also
// runs without any screen (headless, in tests).
class GameScreen {
public:
    virtual ~GameScreen() = default;

    // Presenting and leaving the game screen.
    virtual void goToGameViewController() {}
    virtual void dismissModalViewControllerAnimated(bool) {}
    // The game screen as the controller the overlays are presented over; none without a screen.
    virtual ViewController* viewController() { return nullptr; }
    // What the pause and result screens ask of it: the same mission again, back
    // to the map, the frame loop running again.
    virtual void retry() {}
    virtual void menu() {}
    virtual void startAnimation() {}

    // HUD controls.
    virtual void setHidden(HudOutlet, bool) {}
    virtual bool isHidden(HudOutlet) const { return true; }
    virtual void setImage(HudOutlet, const std::string&) {}  // a button's normal-state image
    virtual void setTitle(HudOutlet, const std::string&) {}  // a button's normal-state title
    virtual void setText(HudOutlet, const std::string&) {}   // a label's text
    virtual void setAlpha(HudOutlet, float) {}
    // A control's frame in the screen's points; nothing without a screen.
    virtual std::optional<Rect> hudFrame(HudOutlet) const { return std::nullopt; }
    virtual void setHudFrame(HudOutlet, const Rect&) {}
    virtual void bringPauseToFront() {}
    virtual void showCommentTutorial() {}
    virtual void hideCommentTutorial() {}
    virtual void showCommentWarning() {}
    // The warning comment's words, as the level gives them.
    virtual void setCommentWarningText(const std::string&) {}
    virtual void hideCommentWarning() {}
    virtual void updateWindAndDistanceLabels() {}
    virtual void cleanTouches() {}
    virtual void popUpRating() {}
    // Seconds of timed missions on lb_time, and the "+%is" bonus that floats up at the scope.
    virtual void updateTimeLabel(double) {}
    virtual void showBonusTimeWithBonus(double) {}
    // The animated comments the endless and duel missions show; no text, no comment.
    virtual void showKillComment(const std::optional<std::string>&) {}
    virtual void showMultiKillComment(const std::optional<std::string>&) {}
    virtual void showStreakComment(const std::optional<std::string>&) {}
    virtual void showScoreComment(const std::optional<std::string>&) {}
    // The typed target-acquisition text beside the scope.
    virtual void showWorkingView() {}
    virtual void makeWorkingViewFollowAim() {}
    virtual void updateWorkingView() {}
    virtual void removeWorkingView() {}

    // Overlays.
    virtual void goMissionViewAnimated(bool) {}
    virtual void removeMissionViewAnimated(bool) {}
    virtual void goDialogViewAnimated(bool) {}
    virtual void dismissDialogView(bool) {}
    virtual void goLoadingViewAnimated(bool) {}
    virtual void dismissLoadingView(bool) {}
    virtual void goAchievementViewAnimated(bool) {}
    virtual void dismissAchievementView(bool) {}
    virtual void goBonusRoundViewAnimated(bool) {}
    virtual void leaveBonusRoundViewAnimated(bool) {}
    virtual void goBonusRoundShopViewAnimatedWithDiscount(bool, int) {}
    virtual void goInterstitial() {}  // with the game screen itself as the presenting controller
    virtual void goCacheInterstitial() {}
    virtual void removePauseViewAnimated(bool) {}
    virtual void goFimDaFaseViewAnimatedGameResult(bool, int) {}
    // The result screen's own questions and pop-up.
    virtual bool fimDaFaseIsOnTopOfParent() const { return false; }
    virtual void showSpecialRatingPopup() {}
    virtual void closeSpecialRatingPopup() {}
    // A duel player's kills on its score label (the duel level's player record: "alias", "kills").
    virtual void updateMultiplayerLabelsWithPlayerDataForPlayer(const Value&, const std::string&) {}
};

}  // namespace qm
