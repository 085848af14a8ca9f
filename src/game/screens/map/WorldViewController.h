#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/NotificationCenter.h"
#include "core/RunLoop.h"
#include "game/screens/common/OverlayScreen.h"
#include "game/screens/map/JackpotMachine.h"
#include "game/shop/ShopEventListener.h"
#include "game/shop/ShopPopUpDelegate.h"
#include "ui/AlertViewDelegate.h"
#include "ui/ViewController.h"

namespace qm {

class BannerContainerView;
class Button;
class Challenge;
class Chapter;
class ConfigController;
class ImageView;
class Label;
class NtpOffsetHolder;
class ScrollView;
class View;

// The chapter map, presented by the title screen and dismissed back to it: a
// scrolled map of seventeen chapter slots with their stars and locks, the
// money and lives, the lives pop-up, the shop and two-player entries. Every
// appearance redraws the slots from the record after the unlock refresh and
// saves it. It also keeps the server-time offset that the network-time query
// writes and the timed features read.
class WorldViewController : public ViewController,
                            public ShopEventListener,
                            public ShopPopUpDelegate,
                            public OverlayHost,
                            public AlertViewDelegate {
public:
    static constexpr int kSlots = 17;
    // The lives the two packs hold.
    static constexpr int kSmallPackLives = 3, kBigPackLives = 10;
    // Posted by the application each time it comes back to the foreground.
    static constexpr const char* kApplicationDidBecomeActive = "ApplicationDidBecomeActive";

    WorldViewController();
    ~WorldViewController() override;
    const LayoutBindings& layoutBindings() const override;
    bool pressBack() override;

    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    // The chapter each map slot (1 to 17) shows; 0 outside.
    static int32_t chapterForSlot(int slot);

    // Appearing and refreshing.
    void updateMainView(bool animated);
    void updateView();  // the money
    void showStarsAndLocksFromRecords();
    void updateChapterCoordinates();
    // Fits the band of buttons at the top, the banner's band at the foot (the buttons in its corners,
    // or just above it where the screen leaves the corners too narrow) and the map between them to
    // this screen's width.
    void layOutBands();
    void updateNotifications();
    void receivedUpdateWorldsNotification(const Notification& notification);
    void receivedUpdateDailyBonusNotification(const Notification& notification);
    void appDidBecomeActive();
    // The column of offer badges, refreshed in this order: bonus session, rocket
    // offer, gift cards, daily bonus, jackpot. A badge shown hides the others, so
    // the one refreshed last wins; the gift badge stands apart.
    void updateBadges();
    void updateWeeklyBadge();
    void hideBadges();
    // The bonus-session and weekly badges stay hidden on the map; the weekly one
    // runs the weekly-cycle rule for its bookkeeping.
    void updateBonusSession();
    void checkBonusSession();
    void setTimerBonusSession();
    void updateWeeklyChallenge();
    void checkWeeklyChallenge();
    void setTimerWeeklyChallenge();
    // The rocket launcher's 48-hour offer and its countdown ("%02d:%02d:%02d").
    void updateOfferRocket();
    void checkOfferRocket();
    void setTimerOfferRocket();
    // The gift cards: earned by time, the badge, its picture by the store's
    // currency and its countdown ("%dd %02dh %02dm %02ds").
    void updateGiftCard();
    void updateGiftBadgeImage();
    void checkOfferGiftCard();
    void setTimerOfferGiftCard();
    // The gift pop-up (opened when a chapter's completion earns a card).
    void showGiftPopUp();
    void clicked_showGift(View* sender = nullptr);
    void clicked_goToShopGift(View* sender = nullptr);
    void clicked_closeGift(View* sender = nullptr);
    // Shows the jackpot badge or the weekly-gun badge, and how many rocket launcher
    // pieces the player already has.
    void updateJackpotBadge();
    void clicked_jackpot_badge(View* sender = nullptr);
    // The rocket-parts machine: one spin per showing, its prize and remaining views.
    void showJackpotMachine();
    void resetJackpot();
    void clicked_jackpot_spin(View* sender = nullptr);
    void checkNextAvailablePositionToStopSince(float start);
    void setTimerJackpot();
    void checkJackpot();
    void updatePositionOfRewardWithPosWithSizeYAndDifY(int part, float y, float height, float offset);
    void toggleJackpot();
    void showJackpotPrize();
    void showJackpotRemaining();
    void updateJackpotPrize();
    void updateJackpotRemaining();
    void clicked_jackpot_collect(View* sender = nullptr);
    void clicked_jackpot_close(View* sender = nullptr);
    void hideJackpot();
    // The view a landed spin is waiting to show, shown at once (the map is going).
    void finishJackpotNow();
    // The gun of the week: the part just won, the parts left, and the days to come
    // back (by the install day's weekday and the offer's status).
    void goGunOfTheWeek(int part);
    void showGunOfTheWeekReward();
    void showGunOfTheWeekRemaining();
    void showGunOfTheWeekNextSteps();
    void hideGunOfTheWeek();
    void updateGunOfTheWeekReward();
    void updateGunOfTheWeekRemaining();
    void updateGunOfTheWeekNextSteps();
    static std::string getWeekdayLabel(int weekday);  // 1 Sunday .. 7 Saturday
    void clicked_gunOfTheWeek_reward(View* sender = nullptr);
    void clicked_gunOfTheWeek_remaining(View* sender = nullptr);
    void clicked_gunOfTheWeek_NextSteps(View* sender = nullptr);
    int partToBeRewarded() const { return partToBeRewarded_; }
    // The crazy offer: every chapter opens at once (saved), and its panel says so.
    void goCrazyReward();
    void clicked_crazyOffer_ok(View* sender = nullptr);

    // The outlets and actions of the announcements and the gun-of-the-week views.
    static void addAnnouncementBindings(LayoutBindings& bindings);
    // What a chapter's first completion announces on the map (the chapter's
    // number): the weekly panel, a gift card earned now (with the rocket-parts
    // machine in its groups), the machine, or the chapter's achievements pop-up.
    void goAchievementUnlocked(int32_t chapter);
    void dismissAchievementUnlocked(View* sender = nullptr);
    void closeMultiplayerPopup(View* sender = nullptr);
    // Back on the map with nothing announced: an interstitial at "backToMenu",
    // unless the player paid, bought something or a rating request is due.
    void goInterstitialAtViewController(ViewController* viewController);
    // A chapter's row: its five achievements ("Locked" before its first star),
    // and its rewards: star money, stars, and each unmet achievement's reward.
    static void updateAchievementsTextForChapter(int32_t chapter, const std::array<std::shared_ptr<Label>, 5>& labels);
    static void updateAchievementsRewardsForChapter(int32_t chapter, const std::array<std::shared_ptr<Label>, 5>& labels,
                                                    const std::array<std::shared_ptr<ImageView>, 5>& coins,
                                                    const std::shared_ptr<Label>& chapterLabel,
                                                    const std::shared_ptr<ImageView>& chapterCoin,
                                                    const std::array<std::shared_ptr<ImageView>, 3>& stars);
    int jackpotStatus() const { return reel_.status; }
    float jackpotPosition() const { return static_cast<float>(reel_.position); }
    float jackpotPositionToStop() const { return static_cast<float>(reel_.stop); }
    int jackpotReward() const { return currentJackpotReward; }
    bool jackpotCanGet(int sector) const { return canGet_[sector]; }
    TimerId jackpotTimer() const { return timerJackpot; }
    // The running 1 s countdowns (0: none); every one stops when the map goes.
    TimerId offerRocketTimer() const { return timerOfferRocket; }
    TimerId giftCardTimer() const { return timerGiftCard; }
    TimerId bonusSessionTimer() const { return timerBonusSession; }
    TimerId weeklyChallengeTimer() const { return timerWeeklyChallenge; }

    // The fast track: a one-mission chapter (19) offered once a session from a
    // tap on chapters 5 to 9 and then through its badge; winning it opens every
    // chapter, losing it leaves the save panel until a way out is taken.
    static bool fastTrackExists();
    bool shouldOfferFastTrackToEnterChapter(int32_t chapter);
    void updateFastTrackBadge();
    void updateFastTrack();
    void hideFastTrack();
    void showFastTrackOffer();
    void showFastTrackAttention();
    void showFastTrackCongratulations();
    void showFastTrackSave();
    void clicked_fastTrack_badge(View* sender = nullptr);
    void clicked_fastTrack_offer_back(View* sender = nullptr);
    void clicked_fastTrack_offer_accept(View* sender = nullptr);
    void clicked_fastTrack_attention_back(View* sender = nullptr);
    void clicked_fastTrack_attention_accept(View* sender = nullptr);
    void clicked_fastTrack_congratulations_ok(View* sender = nullptr);
    void clicked_fastTrack_save_gun(View* sender = nullptr);
    void clicked_fastTrack_save_pay(View* sender = nullptr);
    void clicked_fastTrack_save_lose(View* sender = nullptr);
    // The premium gun the save panel offers: its caption and product word.
    static std::pair<std::string, std::string> fastTrackSaveGun();
    int32_t invitedFastTrackFromChapter() const { return invitedFastTrackFromChapter_; }

    // The weekly chapter's panel: this cycle's reward, briefing and difficulty,
    // open with its tries on the cycle's last day (Sunday), else closed.
    void updateWeeklyView();
    void updateReward();
    // The map's WEEKLY button: shown while this week's chapter is announced or
    // open in the no-soft-currency groups; it opens the panel.
    void updateWeeklyButton();
    void clicked_openWeekly(View* sender = nullptr);
    void showWeeklyPanel();
    void clicked_playWeekly(View* sender = nullptr);
    void clicked_closeWeekly(View* sender = nullptr);
    void clicked_getExtraChance(View* sender = nullptr);
    // The weekly challenge's reward pop-up, and collecting from it.
    void showRewardsForChallenge(const Challenge& challenge);
    void pressedGetWeeklyRewards(View* sender = nullptr);
    void closeWeeklyRewards(View* sender = nullptr);

    // Grid positions (from 1) of the late-holidays arrangement: three columns.
    static float getXfromPositionX0AndDeltaX(int position, float x0, float dx);
    static float getYfromPositionY0AndDeltaY(int position, float y0, float dy);
    // The two banner rules.
    static bool shouldCreateBannersManager();
    // Shows one of the map's pop-ups in front of everything else of the map (its buttons, the banner).
    static void showPopUp(View* popUp);
    static bool shouldShowBannerSlot();
    // The bottom banner the application makes for the map (the map cannot reach
    // the application's banner class); 1 shows it, anything else makes it transparent.
    class BottomBanner {
    public:
        virtual ~BottomBanner() = default;
        virtual void shouldShowBanners(int flag) = 0;
    };
    using BottomBannerMaker = std::function<std::unique_ptr<BottomBanner>(WorldViewController& map)>;
    static void setBottomBannerMaker(BottomBannerMaker maker);
    BottomBanner* bannersManager() const { return bannersManager_.get(); }

    // Back to the title.
    void goBack(View* sender = nullptr);
    // The chapter gate: what a tap on chapter N does. An alert for a chapter that
    // is not ready, locked or missing its downloads; else the weapon choice (no-
    // soft-currency groups), the loading cover and `indeed` on the next turn of
    // the run loop (the equipped weapon fits), or the weapon screen's check.
    using Indeed = void (WorldViewController::*)();
    void goChapterSelector(int32_t chapter, Indeed indeed);
    // Slot k's button (slot order is not chapter order); goChapter18 is the weekly chapter.
    void goChapterSlot(int slot);
    void goChapterIndeed(int32_t chapter);
    void goChapter1(View* = nullptr) { goChapterSlot(1); }
    void goChapter2(View* = nullptr) { goChapterSlot(2); }
    void goChapter3(View* = nullptr) { goChapterSlot(3); }
    void goChapter4(View* = nullptr) { goChapterSlot(4); }
    void goChapter5(View* = nullptr) { goChapterSlot(5); }
    void goChapter6(View* = nullptr) { goChapterSlot(6); }
    void goChapter7(View* = nullptr) { goChapterSlot(7); }
    void goChapter8(View* = nullptr) { goChapterSlot(8); }
    void goChapter9(View* = nullptr) { goChapterSlot(9); }
    void goChapter10(View* = nullptr) { goChapterSlot(10); }
    void goChapter11(View* = nullptr) { goChapterSlot(11); }
    void goChapter12(View* = nullptr) { goChapterSlot(12); }
    void goChapter13(View* = nullptr) { goChapterSlot(13); }
    void goChapter14(View* = nullptr) { goChapterSlot(14); }
    void goChapter15(View* = nullptr) { goChapterSlot(15); }
    void goChapter16(View* = nullptr) { goChapterSlot(16); }
    void goChapter17(View* = nullptr) { goChapterSlot(17); }
    void goChapter18(View* = nullptr) { goChapterSelector(18, &WorldViewController::goChapter18Indeed); }
    void goChapter1Indeed() { goChapterIndeed(1); }
    void goChapter2Indeed() { goChapterIndeed(2); }
    void goChapter3Indeed() { goChapterIndeed(3); }
    void goChapter4Indeed() { goChapterIndeed(4); }
    void goChapter5Indeed() { goChapterIndeed(5); }
    void goChapter6Indeed() { goChapterIndeed(6); }
    void goChapter7Indeed() { goChapterIndeed(7); }
    void goChapter8Indeed() { goChapterIndeed(8); }
    void goChapter9Indeed() { goChapterIndeed(9); }
    void goChapter10Indeed() { goChapterIndeed(10); }
    void goChapter11Indeed() { goChapterIndeed(11); }
    void goChapter12Indeed() { goChapterIndeed(12); }
    void goChapter13Indeed() { goChapterIndeed(13); }
    void goChapter14Indeed() { goChapterIndeed(14); }
    void goChapter15Indeed() { goChapterIndeed(15); }
    void goChapter16Indeed() { goChapterIndeed(16); }
    void goChapter17Indeed() { goChapterIndeed(17); }
    void goChapter18Indeed() { goChapterIndeed(18); }
    // The indeed operation of a chapter's button (null outside 1 to 18).
    static Indeed indeedForChapter(int32_t chapter);
    // The weapon choice before the chapter (the no-soft-currency groups).
    void goModeViewControllerForChapter(const std::shared_ptr<Chapter>& chapter);
    // The achievements table over the whole map, refreshed from the record.
    void goPopupAchievements();
    void dismissPopupAchievements(View* sender = nullptr);
    const std::shared_ptr<class AchievementsListViewController>& achievementsListViewController() const {
        return achievementsListViewController_;
    }

    // The gate's alerts. The kind of the last two-button one is kept for the answer.
    void popupDelayChapter();
    void popUpDownload();
    void popUpLocked();
    void popUpLockedHoliday();
    void popUpLockedHoliday2();
    void popUpLockedHoliday3();
    void popUpLockedOrInApp();
    void popUpLockedOrInAppStars(int32_t missingStars);
    void popUpLockedStars(int32_t missingStars);
    void popUpLockedAchievements(int32_t missingAchievements);
    void popUpLockedSurvival(int32_t missingPoints, int32_t highScore);
    void popUpLockedHolidayChapter(int32_t missingStars);
    static int popUpType();
    static void setPopUpType(int type);
    void alertViewClickedButtonAtIndex(AlertView& alert, int buttonIndex) override;
    // Stars of chapters 1 to 13 cleared, chapters 2 to 13 locked again, the forced unlocks dropped.
    void resetStoryProgress();

    // Chapter 13's pictures; the holiday chapters ship theirs.
    static bool tryToDownloadResourcesForChapter13();
    static bool tryToDownloadResourcesForChapterChristmas() { return true; }
    static bool tryToDownloadResourcesForChapterEaster() { return true; }
    static bool tryToDownloadResourcesForChapterJuly4() { return true; }
    // The loading overlay over the map, not animated.
    void goLoading();
    // The weekly-challenge screen, presented over the map.
    void clicked_showWeekly(View* sender = nullptr);
    // The daily-bonus badge: shown for the return-rate groups 2 and 3 in the
    // no-soft-currency mode, once "kaldo" was played, while enough goals are open.
    void updateDailyBonus();
    // The bonus-session button: the free wheel once its countdown is over, else an alert.
    void goBonusSession(View* sender = nullptr);
    void clicked_dailyBonus(View* sender = nullptr);

    // Missions loaded straight from the map.
    void goToFaseFromButton(View* sender = nullptr);
    void carregaFase();
    void carregaFase(int32_t mission);
    void retry();
    void menu();
    void next() {}

    // The two-player entrance.
    void updateMultiplayerDisplay();
    void goMultiplayer(View* sender = nullptr);
    bool checkIfShouldProceed();
    void setConfigController(std::shared_ptr<ConfigController> config) { configController_ = std::move(config); }
    void setControladorProfile(std::shared_ptr<ViewController> profile) { controladorProfile_ = std::move(profile); }

    // The weapon screen: the first one, or the story one in the no-soft-currency groups.
    void goWeapons(View* sender = nullptr);
    void goPopUpRequiredWeapons(View* sender = nullptr);
    void closePopUpRequiredWeapons(View* sender = nullptr);

    // The currency shop.
    void goShopPopUp(View* sender = nullptr);
    void handleShopPopUpWasClosed() override { updateView(); }
    // An overlay (the armoury, the shop) was taken off the map: the money and lives shown again.
    void overlayWasTakenOff() override;
    // The slot of the chapter to play next (the first open one without stars); the map opens onto it.
    const View* nextChapterSlot() const;
    void scrollToNextChapter();

    // The lives pop-up.
    void goPopupLives(View* sender = nullptr);
    void showPopupLives();
    void clicked_closePopup(View* sender = nullptr);
    void clicked_shop2(View* sender = nullptr);
    void clicked_shop10(View* sender = nullptr);
    void handleOnShopTransactionCompleted(const std::string& productId) override;
    void handleOnShopTransactionFailed(const std::string& productId) override;
    static std::string smallLivesPackProductId();
    static std::string bigLivesPackProductId();

    int32_t mundo() const { return mundo_; }
    void setMundo(int32_t chapter) { mundo_ = chapter; }
    int32_t fase() const { return fase_; }
    void setFase(int32_t mission) { fase_ = mission; }
    bool memoryWarningFromPWVC() const { return memoryWarningFromPWVC_; }
    void setMemoryWarningFromPWVC(bool flag) { memoryWarningFromPWVC_ = flag; }
    // Slots the layout lacks a piece of (not drawn, not tappable).
    bool isSlotSkipped(int slot) const { return slot < 1 || slot > kSlots || skipped_[slot]; }
    // Whether the map is listening for the refresh notifications (after an appearance).
    bool isObservingNotifications() const { return observing_; }

    static void setNtpOffset(double seconds);  // also sets the retrieved flag
    static void setNtpOffset_retrieved(bool retrieved);
    static double getNtpOffset();  // 0 before any success; the last good value after a failure
    static bool getNtpOffset_retrieved();
    static NtpOffsetHolder& ntpOffsetHolder();
    // The weekly chapter's cycle as the panel last chose it: reward type (0 every
    // chapter, 1 five stars, 2 three continues, 3 fast reload, 4 the Magic gun,
    // 5 nothing), difficulty (0 easy, 1 medium, 2 hard) and target kind (0
    // police, 1 caps, 2 helmets), and the next cycle's reward and difficulty.
    // The difficulty and target also go to the level manager, which picks the
    // weekly missions by them.
    int rewardWeeklyType() const { return rewardWeeklyType_; }
    void setRewardWeeklyType(int type) { rewardWeeklyType_ = type; }
    int rewardDif() const { return rewardDif_; }
    void setRewardDif(int difficulty);
    int rewardWeeklyTypeNext() const { return rewardWeeklyTypeNext_; }
    void setRewardWeeklyTypeNext(int type) { rewardWeeklyTypeNext_ = type; }
    int rewardDifNext() const { return rewardDifNext_; }
    void setRewardDifNext(int difficulty) { rewardDifNext_ = difficulty; }
    int rewardTarget() const { return rewardTarget_; }
    void setRewardTarget(int kind);

    // The chapter unlock requirements, as the free functions of the same names answer them.
    static int32_t nEstrelas();
    static int32_t nEstrelasMax();
    static int32_t missingStarsToUnlockChapter(int32_t chapter);
    static int32_t missingAchievementsToUnlockChapter(int32_t chapter);
    static int32_t missingSurvivalToUnlockChapter(int32_t chapter);
    static int32_t achievementsRequiredToUnlockChapter(int32_t chapter);
    static int32_t survivalRequiredToUnlockChapter(int32_t chapter);
    static int32_t missingStarsToUnlockChapterHoliday(int32_t chapter);
    static int32_t chapterToUnlockHoliday(int32_t chapter);
    static double timeRemainingToUnlockHoliday();
    static std::string missingTimeToUnlockChapterHoliday();
    static bool canOfferUnlockChapters();
    // Starts the chapter's background downloads; true when its pictures are here.
    static bool checkIfResourcesAreDownloadedForChapter(int32_t chapter);

    // Outlets. Slot arrays are indexed by slot number (index 0 unused).
    std::shared_ptr<ScrollView> vi_scroller;
    std::array<std::shared_ptr<View>, kSlots + 1> slotViews{};
    std::array<std::shared_ptr<Button>, kSlots + 1> bt_chapter{};
    std::array<std::shared_ptr<ImageView>, kSlots + 1> lock{};
    std::array<std::array<std::shared_ptr<ImageView>, 3>, kSlots + 1> estrela{};
    std::shared_ptr<Button> bt_back, bt_achievements, btnMultiplayer, bt_shop, bt_weapons, bt_requiredWeapons,
        bt_closeRequiredWeapons, bt_lives, bt_shop2, bt_shop10, bt_closePopup, bt_dailyBonus;
    std::shared_ptr<View> viewMultiplayer, vi_loading, vi_lives, vi_popup_life, vi_popUpRequiredWeapon;
    std::shared_ptr<View> xmas_lights, easter_lights, july4_lights, vi_fastTrack, vi_weekly_badge, viewDailyBonus;
    std::shared_ptr<ImageView> july4_fireworks;
    std::shared_ptr<Label> lb_money, lb_livesRemaining, lb_popup_text, lb_popup_lives, lb_weekly_chancesLeft;
    std::shared_ptr<Label> lb_price_small, lb_popup_small_top, lb_popup_small_center;
    std::shared_ptr<Label> lb_price_big, lb_popup_big_top, lb_popup_big_center;
    std::shared_ptr<BannerContainerView> bannerView;
    // Badges.
    std::shared_ptr<View> vi_jackpot, vi_jackpot_machine, vi_jackpot_prize, vi_jackpot_remaining;
    std::shared_ptr<Button> bt_spin;
    std::shared_ptr<ImageView> img_jackpot_machine_tile1, img_jackpot_machine_tile2, img_jackpot_machine_tile3,
        img_jackpot_machine_tile4, img_jackpot_machine_body, img_jackpot_machine_scope, img_jackpot_machine_amno,
        img_jackpot_machine_grip, img_jackpot_prize_body, img_jackpot_prize_scope, img_jackpot_prize_amno,
        img_jackpot_prize_grip, img_jackpot_remaining_body, img_jackpot_remaining_scope, img_jackpot_remaining_amno,
        img_jackpot_remaining_grip;
    std::shared_ptr<Label> lb_jackpot_machine_title, lb_jackpot_prize_title, lb_jackpot_remaining_title,
        lb_jackpot_remaining_next;
    std::shared_ptr<View> viewBonusSession, viewOfferRocket, vi_jackpot_badge, vi_gift_badge, vi_gift;
    std::shared_ptr<Label> lb_timeShowBonusSession, lb_timeShowOfferRocket, lb_gift, lb_gift_timer,
        lb_weekly_badge_timeRemaining;
    std::shared_ptr<ImageView> img_jackpot_badge_body, img_jackpot_badge_scope, img_jackpot_badge_amno,
        img_jackpot_badge_grip, img_weekly_badge, img_gift_badge, img_gift_notification, img_gift;
    // Achievement pop-up, gun of the week and crazy offer.
    std::shared_ptr<View> vi_achievementsUnlocked, vi_gunOfTheWeek, vi_gunOfTheWeek_reward, vi_gunOfTheWeek_remaining,
        vi_gunOfTheWeek_nextSteps, vi_crazyOffer;
    std::shared_ptr<Label> lb_achievementsUnlockedTitle, lb_achievementsUnlocked, lb_gunOfTheWeek_reward_title,
        lb_gunOfTheWeek_remaining_title, lb_gunOfTheWeek_remaining_next, lb_gunOfTheWeek_nextSteps_body,
        lb_gunOfTheWeek_nextSteps_scope, lb_gunOfTheWeek_nextSteps_amno, lb_gunOfTheWeek_nextSteps_grip;
    std::shared_ptr<Button> bt_achievementsClose;
    std::shared_ptr<ImageView> img_gunOfTheWeek_reward_body, img_gunOfTheWeek_reward_scope,
        img_gunOfTheWeek_reward_amno, img_gunOfTheWeek_reward_grip, img_gunOfTheWeek_remaining_body,
        img_gunOfTheWeek_remaining_scope, img_gunOfTheWeek_remaining_amno, img_gunOfTheWeek_remaining_grip,
        img_gunOfTheWeek_nextSteps_body, img_gunOfTheWeek_nextSteps_scope, img_gunOfTheWeek_nextSteps_amno,
        img_gunOfTheWeek_nextSteps_grip;
    // Fast track.
    std::shared_ptr<View> vi_fastTrack_offer, vi_fastTrack_attention, vi_fastTrack_congratulations, vi_fastTrack_save,
        vi_fastTrack_badge;
    std::shared_ptr<Label> lb_fastTrack_offer_title, lb_fastTrack_offer, lb_fastTrack_offer_button,
        lb_fastTrack_attention, lb_fastTrack_save_gun;
    std::shared_ptr<ImageView> img_fastTrack_attention;
    // The badges' and panels' buttons.
    std::shared_ptr<Button> bt_giftBadge, bt_showGift, bt_weeklyBadge, bt_fastTrackBadge, bt_fastTrack_offer_back,
        bt_fastTrack_offer_accept, bt_fastTrack_attention_accept, bt_fastTrack_save_gun, bt_fastTrack_save_pay,
        bt_fastTrack_save_lose, bt_getWeeklyRewards;
    // Weekly chapter panel and the weekly challenge's reward pop-up.
    std::shared_ptr<View> vi_weekly, vi_weekly_open, vi_weekly_closed, weeklyChallengePopUp;
    std::shared_ptr<Button> bt_weekly_play, bt_weekly_getExtraChance, bt_weeklyPanel;
    std::shared_ptr<Label> lb_weekly_reward_closed, lb_weekly_reward_open, lb_weekly_briefing,
        weeklyChallengePopUpReward1Label, weeklyChallengePopUpReward2Label, weeklyChallengePopUpReward3Label;
    std::shared_ptr<ImageView> img_weekly_briefing, img_weekly_difficulty_closed, img_weekly_difficulty_open,
        weeklyChallengePopUpReward1Icon, weeklyChallengePopUpReward2Icon, weeklyChallengePopUpReward3Icon;

private:
    void showStarsChapter(int slot, int32_t chapter);
    void showLocksStarsLockChapter(int slot, int32_t chapter);
    void showLocksInfinityStarsLockChapter(int slot, int32_t chapter);
    void showLocksHolidayStarsLockChapter(int slot, int32_t chapter);
    void setSlotBackground(int slot, const char* image);
    void setStarsHidden(int slot, bool hidden);
    void checkSlots();
    void buyLivesPack(const std::string& productId);
    void fillPackCaptions(const std::string& productId, int lives, Label& price, Label& top, Label& centre);
    void stopTimers();
    void alert(const std::string& title, const std::string& message, const std::string& first,
               const std::string& second = {}, int type = -1);

    std::unique_ptr<BottomBanner> bannersManager_;
    std::shared_ptr<ConfigController> configController_;
    std::shared_ptr<ViewController> controladorProfile_;
    std::array<bool, kSlots + 1> skipped_{};
    int32_t mundo_ = 1, fase_ = 1;
    bool memoryWarningFromPWVC_ = false;
    bool observing_ = false;
    bool raisedIAPmode_ = false;
    int32_t invitedFastTrackFromChapter_ = -1;
    bool showWeeklyOnAppear_ = false;
    std::shared_ptr<AchievementsListViewController> achievementsListViewController_;
    int rewardWeeklyType_ = 0, rewardDif_ = 0, rewardWeeklyTypeNext_ = 0, rewardDifNext_ = 0, rewardTarget_ = 0;
    void scheduleCheck(TimerId& timer, void (WorldViewController::*check)());
    void showFastTrackPanel(const std::shared_ptr<View>& panel);
    void buyFromMap(const std::string& word);
    jackpot_rules::Reel reel_;
    std::array<int, 4> jackpotReward_{};        // the part in sectors A..D
    std::array<bool, 4> isUnlocked_{}, canGet_{};  // by sector A..D
    int currentJackpotReward = 0;
    int partToBeRewarded_ = 0;
    std::vector<TimerId> jackpotLater_;  // the blinking and the delayed prize or remaining view
    void (WorldViewController::*jackpotPending_)() = nullptr;
    void cancelJackpotLater();
    bool jackpotON = false;
    TimerId timerXmasLights = 0, timerBonusSession = 0, timerOfferRocket = 0, timerWeeklyChallenge = 0,
            timerGiftCard = 0, timerJackpot = 0;
};

}  // namespace qm
