#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/screens/common/OverlayScreen.h"
#include "game/shop/ShopEventListener.h"
#include "ui/AlertViewDelegate.h"

namespace qm {

class ActivityIndicatorView;
class BannerContainerView;
class DelegateMultiplayerMatch;
class Button;
class ImageView;
class Label;
class TextField;
class View;

// The end-of-mission result screen over the game screen: the win, loss and
// survival panels with the mission's words, the buttons that go on (next,
// retry, lives, restart, menu), the weapon offer after some losses, the small
// recommended-weapon panel, the extra bullets of the weekly chapter and the
// paid replay of one mission of a finished chapter. One shared screen, kept
// for the whole run.
class FimDaFaseViewController : public SharedOverlay<FimDaFaseViewController, OverlayLife::Persistent, true>,
                                public ShopEventListener,
                                public AlertViewDelegate {
public:
    FimDaFaseViewController();
    static FimDaFaseViewController& sharedFimDaFaseViewController() { return *sharedOverlay(); }
    // Does nothing: the screen is kept.
    static void removeFimDaFaseViewController() { removeSharedOverlay(); }
    static void reset();  // tests

    const LayoutBindings& layoutBindings() const override;
    void loadView() override;
    void viewDidLoad() override;
    // The banner place shows for the free edition's non-paying banner test group.
    void viewWillAppear(bool animated) override;

    int result() const { return result_; }

    // Lays the screen over the whole parent with the panel of the result code
    // (1 a win, any other a loss; the survival panel in the survival chapter);
    // animated, its content fades in over a second.
    void goFimDaFaseViewAnimatedGameResult(bool animated, int result);
    void removeFimDaFaseViewAnimated(bool animated);
    // The mission's words, the count of missions played and the weapon offer.
    void loadFimDaFaseDetails(int result);
    void loadWeaponToOffer();
    void loadWeaponToReccomend();
    void updatePriceLabelForPrice(Label& label, const std::optional<std::string>& price);
    void showSpecialRatingPopup();
    void closeSpecialRatingPopup();

    // The survival panel.
    void loadInfinity();
    void goInfinity();
    // The panels after the last mission of a chapter and of the weekly chapter
    // (the rest of their operations are in the block below).
    void loadChapterComplete();
    void goChapterComplete();
    void goWeeklyChallengeComplete();
    // The duel's result panel: fills it and settles the trophies, then lays it out and animates it.
    void loadMultiplayer();
    void goMultiplayer();

    // Buttons.
    void next(View* sender = nullptr);
    void goNextLevel();
    void retry(View* sender = nullptr);
    // With a sender the same as retry; without one it spends the chapter's lives cost.
    void retryUsingLife(View* sender = nullptr);
    // With a sender the lives alert; without one the chapter starts again at mission 1.
    void restartChapter(View* sender = nullptr);
    void goMenuFailed(View* sender = nullptr);
    void goMenu(View* sender = nullptr);
    void goMenuMultiplayer(View* sender = nullptr);
    void clicked_endGame(View* sender = nullptr);
    void retryMission1(View* = nullptr) { retryMissionNumber(1); }
    void retryMission2(View* = nullptr) { retryMissionNumber(2); }
    void retryMission3(View* = nullptr) { retryMissionNumber(3); }
    void retryMission4(View* = nullptr) { retryMissionNumber(4); }
    void retryMission5(View* = nullptr) { retryMissionNumber(5); }
    // Buys the replay of missionToBeRetried (or plays the one already paid for).
    void clicked_retryMission(View* sender = nullptr);
    // The paid replay of one mission: the completion is taken back as the
    // replay starts, or the weapon screen opens when the mission wants another gun.
    void retryMission(int mission);
    // The replay really starts (from here or from the weapon screen's equip).
    void startPaidReplay(int mission);
    void clicked_playOn(View* sender = nullptr);
    void clicked_buyWeapon(View* sender = nullptr);
    void clicked_buyWeaponRecommended(View* sender = nullptr);
    void buyWeapon();
    void buyProductWithUnlocked(const std::string& productId, bool owned);
    void clicked_closeWeaponOffer(View* sender = nullptr);
    void goPopupLives(View* /*sender*/ = nullptr) { showPopupLives(); }
    void showPopupLives();
    void clicked_closePopup(View* sender = nullptr);
    void clicked_shop2(View* sender = nullptr);
    void clicked_shop10(View* sender = nullptr);
    void enterWaitingState();
    void finishWaitingState();

    void handleOnShopTransactionCompleted(const std::string& productId) override;
    void handleOnShopTransactionFailed(const std::string& productId) override;
    void alertViewClickedButtonAtIndex(AlertView& alert, int buttonIndex) override;

    // The star snapshot taken when the result was shown.
    int nStarsI = 0;
    bool rewarded1I = false, rewarded2I = false, rewarded3I = false;
    int missionToBeRetried = 1;
    // Which alert is open (0 the menu warning, 1 the lives alert), where the
    // weapon purchase started and the scope type of the gun on sale.
    static int popUpType;
    static bool clickedRecommendedWeapon;
    static int weaponTypeForSale;

    std::shared_ptr<View> vi_main, vi_win, vi_lose, vi_chapterComplete, vi_weeklyCompleted, vi_infinity;
    std::shared_ptr<Label> lb_winTitle, lb_winComment, lb_loseTitle, lb_tip, lb_tip2, lb_resultCode;
    std::shared_ptr<Button> bt_menu, bt_retrySuccess, bt_next, bt_menuFailed, bt_retry, bt_nextFailed;
    // Lives.
    std::shared_ptr<View> vi_lives;
    std::shared_ptr<Label> lb_livesToRetry, lb_livesRemaining;
    std::shared_ptr<Button> bt_retryUsingLife, bt_restartChapter, bt_restartChapterMission1, bt_getNewLives;
    std::shared_ptr<View> vi_popup_life, vi_blocker;
    std::shared_ptr<Label> lb_popup_text, lb_popup_lives, lb_price_small, lb_price_big, lb_popup_small_top,
        lb_popup_small_center, lb_popup_big_top, lb_popup_big_center;
    // The weekly chapter's extra bullets.
    std::shared_ptr<View> vi_bullets, vi_bullets_success;
    std::shared_ptr<Label> lb_bullets, lb_bullets_success;
    std::shared_ptr<View> vi_bonus_success, vi_bonus_failure, vi_bonus_chapterComplete;
    std::shared_ptr<View> vi_loading, vi_loading_success, vi_loading_chapterCompleted;
    // The weapon offer and the recommended weapon.
    std::shared_ptr<View> vi_weaponOffer, vi_recommended;
    std::shared_ptr<ImageView> im_weapon, im_weapon_recommended;
    std::shared_ptr<Label> lb_offerMessage_weapon, lb_description_weapon, lb_name_weapon, lb_price_weapon,
        lb_name_weapon_recommended;
    // Survival.
    std::shared_ptr<View> vi_infinity_statistics, vi_infinity_reward;
    std::shared_ptr<Label> lb_infinity_killsTarget, lb_infinity_shots, lb_infinity_accuracy, lb_infinity_maxStreak,
        lb_infinity_moneyEarned, lb_infinity_score, lb_infinity_kill_score, lb_infinity_maxStreak_score,
        lb_infinity_multiKill_score, lb_infinity_multikills, lb_newHighScore;
    // The buttons that only name a place for scripts and the look (no code reads them).
    std::shared_ptr<Button> bt_endGame, bt_weapon, bt_back_weapon, bt_weapon_recommended, bt_infinity_menu,
        bt_infinity_retry, bt_closePopup, bt_shop2, bt_shop10, bt_playOn, bt_playOnSuccess;
    std::shared_ptr<BannerContainerView> bannerViewWin;

    // ---- the end of a chapter: the chapter-complete and weekly-complete panels and the rating pop-up ----
    // The hint under the panel's money box, by the completed chapter's number.
    static std::string nextChapterLine(int chapter);
    // Fades in the stars of this run (not the chapter's best).
    void stars();
    // The chapter-complete panel's menu button: back to the map, then the map's
    // gun-of-the-week steps and the first-completion announcement or the interstitial.
    void goMenuAfterChapterComplete(View* sender = nullptr);
    // Pays the weekly mission's reward of the map's current kind, once per weekly cycle.
    void giveRewardCompleted();
    // The same with the kind given (0 every chapter, 1 five stars, 2 three continues,
    // 3 fast reload, 4 the Magic gun); false when nothing was paid.
    bool giveRewardCompletedOfKind(int kind);
    // The rating pop-up's steps.
    void showSpecialRatingPopupReview();
    void showSpecialRatingPopupWrite();
    void showStarsOnUpTo(int stars);
    void clicked_rating1(View* = nullptr) { showStarsOnUpTo(1); }
    void clicked_rating2(View* = nullptr) { showStarsOnUpTo(2); }
    void clicked_rating3(View* = nullptr) { showStarsOnUpTo(3); }
    void clicked_rating4(View* = nullptr) { showStarsOnUpTo(4); }
    void clicked_rating5(View* = nullptr) { showStarsOnUpTo(5); }
    void clicked_rateYes(View* sender = nullptr);
    void clicked_rateNo(View* sender = nullptr);
    void clicked_writeReview(View* sender = nullptr);
    void clicked_reviewYes(View* sender = nullptr);
    void clicked_reviewNo(View* sender = nullptr);
    // The review box's return key closes the keyboard.
    bool textFieldShouldReturn(TextField& field);
    // The missions whose retry button the chapter-complete panel shows, as "2 4", or "none".
    std::string retryMissionsText() const;
    // The outlets and actions of this block, included in the screen's table.
    static const LayoutBindings& chapterEndBindings();

    int ratingStars = 5;
    // Chapter complete: every text and picture twice, plain and "_new", filled alike.
    std::shared_ptr<View> vi_chapterComplete_old, vi_chapterComplete_new;
    std::shared_ptr<Label> lb_losses, lb_losses_new, lb_lossesForNextStar, lb_lossesForNextStar_new;
    std::shared_ptr<ImageView> im_star1, im_star2, im_star3, im_star1_new, im_star2_new, im_star3_new;
    std::shared_ptr<Label> lb_killsTarget, lb_killsTarget_new, lb_killsInnocent, lb_killsInnocent_new, lb_shots,
        lb_shots_new, lb_accuracy, lb_accuracy_new, lb_moneyEarned, lb_moneyEarned_new, lb_killsClient, lb_nextChapter;
    std::shared_ptr<View> vi_reward, vi_reward_new, vi_statistics, vi_statistics_new;
    std::array<std::shared_ptr<Label>, 5> lb_mission{}, lb_fails{};
    std::array<std::shared_ptr<Button>, 5> bt_retryMission{};
    std::shared_ptr<Button> bt_menuChapterComplete, bt_menuWeekly;
    // Weekly complete: one view per reward kind and the next reward's preview.
    std::shared_ptr<View> vi_unlock, vi_stars, vi_continue, vi_gun, vi_premium, vi_weeklyNextReward;
    std::shared_ptr<Label> lb_weekly_reward;
    std::shared_ptr<ImageView> img_weekly_difficulty;
    // The rating pop-up and its four steps.
    std::shared_ptr<View> vi_specialRating, vi_specialRating_base, vi_specialRating_stars, vi_specialRating_review,
        vi_specialRating_write;
    std::array<std::shared_ptr<Button>, 5> bt_rating{};
    std::shared_ptr<Button> bt_rateYes, bt_rateNo, bt_writeReview, bt_reviewYes, bt_reviewNo;  // for scripts
    std::shared_ptr<Label> lb_ratingMessage;
    std::shared_ptr<TextField> popUpTextField;

private:
    class ReviewFieldDelegate;
    std::shared_ptr<ReviewFieldDelegate> reviewFieldDelegate_;
    // ---- end of the chapter-end block ----

private:
    void retryMissionNumber(int mission);
    void showRecommended();
    std::shared_ptr<ShopEventListener> asListener();

    int result_ = 0;

    // ---- the duel's result: two columns, trophies, rematch and friendship (FimDaFaseViewControllerMultiplayer.cpp)
public:
    // One row of the duel's case table: the title, the comment and both sides' trophies.
    struct DuelSummary {
        enum class Group { Victory, Draw, Defeat };
        Group group = Group::Defeat;
        std::string titleImage;
        std::string comment;
        int opponentBefore = 0, opponentAfter = 0, playerBefore = 0, playerAfter = 0;
        std::string opponentLine, playerLine;
    };
    // The row for a duel's result code between the player (P) and the opponent (O); pick (0 or 1)
    // chooses between the two comments of a plain result.
    static DuelSummary duelSummary(int code, int opponentTrophies, int playerTrophies, const std::string& alias,
                                   int pick);
    // Whether the find-match screen still offers its tutorial (set by that screen; none: no).
    static std::function<bool()> isTutorialAvailable;
    // Has the lobby dismiss its presented screens when the game screen lies among them and says
    // whether it did (set by the app delegate; none: the game screen leaves on its own).
    static std::function<bool()> dismissToLobby;

    void disableRematchButton();
    void rematch(View* sender = nullptr);
    void rematchAccept(View* sender = nullptr);
    void rematchDecline(View* sender = nullptr);
    void rematchConfirmDecline(View* sender = nullptr);
    void addContact(View* sender = nullptr);
    void addContactAccept(View* sender = nullptr);
    void addContactDecline(View* sender = nullptr);
    void addContactConfirmDecline(View* sender = nullptr);
    void doRematch();
    void rematchWasDeclined();
    void doAddContact();
    void addContactWasDeclined();
    void addContactWasDeclinedDueToLimitation();
    void addContactWasAccepted();
    void sendAddContactAccept();
    void sendAddContactDecline();
    // The match events while the duel form is up.
    void matchDidReceiveDataFromPlayer(const std::vector<uint8_t>& data, const std::string& playerID);
    void matchEnded();

    bool multiplayerRematch() const { return multiplayerRematch_; }
    bool addContactPending() const { return addContact_; }
    bool justPlayedAgainstBot() const { return justPlayedAgainstBot_; }
    bool isDuelFormShown() const;
    // The trophies the duel settled (none without the player's ranking record).
    const std::optional<DuelSummary>& lastDuelSummary() const { return lastDuelSummary_; }

    std::shared_ptr<View> viewMultiplayer;
    std::shared_ptr<ImageView> imageViewResult, imageViewLoser, imageViewWinner, imageLoserBuck, imageWinnerBuck;
    std::shared_ptr<Label> labelResult, labelResultTitle, labelLoserAlias, labelWinnerAlias, labelLoserKills,
        labelWinnerKills, labelLoserDeaths, labelWinnerDeaths, labelLoserLabelKills, labelWinnerLabelKills,
        labelLoserLabelDeaths, labelWinnerLabelDeaths, labelLoserReward, labelWinnerReward, labelLoserLabelReward,
        labelWinnerLabelReward, labelLoserTrophies, labelWinnerTrophies;
    std::shared_ptr<Button> buttonRematch, buttonAddContact, buttonMenuMultiplayer;
    std::shared_ptr<ActivityIndicatorView> activityIndicatorViewRematch, activityIndicatorViewAddContact;
    std::shared_ptr<View> viewMultiplayerRematch, viewMultiplayerRematchDecline, viewMultiplayerAddContact,
        viewMultiplayerAddContactDecline;
    std::shared_ptr<ImageView> imageViewRematchFriend, imageViewRematchDeclineFriend, imageViewAddContactFriend,
        imageViewAddContactDeclineFriend;
    std::shared_ptr<Label> labelRematch, labelRematchDecline, labelAddContact, labelAddContactDecline;

private:
    class DuelMatchListener;
    void buildMultiplayerPanel();
    std::shared_ptr<View> buildSmallPanel(std::shared_ptr<ImageView>& image, std::shared_ptr<Label>& label,
                                          const char* accept, void (FimDaFaseViewController::*onAccept)(View*),
                                          const char* decline, void (FimDaFaseViewController::*onDecline)(View*));
    void showSmallPanel(const std::shared_ptr<View>& panel);
    void setButton(const std::shared_ptr<Button>& button, float alpha, bool enabled);
    void dimBothButtons(float alpha);
    void sendDuelMessage(int type);
    void cancelDuelTimers();
    // Leaving the duel form: its timers cancelled, its panel gone, the match handed back.
    void leaveDuelForm();
    std::string opponentAliasOrEmpty() const;
    std::string opponentAlias() const;  // "Other player" when there is none
    bool multiplayerRematch_ = false;
    bool addContact_ = false;
    bool justPlayedAgainstBot_ = false;
    bool duelFormShown_ = false;
    std::optional<DuelSummary> lastDuelSummary_;
    uint64_t disableRematchTimer_ = 0, botAnswerTimer_ = 0, limitNoticeTimer_ = 0;
    std::shared_ptr<DuelMatchListener> matchListener_;
    std::shared_ptr<DelegateMultiplayerMatch> previousMatchDelegate_;
};

}  // namespace qm
