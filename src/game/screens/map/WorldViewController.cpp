/*
 * Runs the chapter map: it draws the record's chapters as slots with stars, locks and pictures,
 * keeps the badges and panels fresh, and decides what a tap on a slot leads to. Loading notes
 * which slots are whole; each appearance then lays out the bands, refreshes from the record and
 * scrolls, in that order, because the scroll reads what the refresh has drawn. A tap goes through
 * goChapterSelector, which raises an alert or hands on to a loading, mode or weapons screen. Slots
 * and chapters are numbered differently, and kSlotChapter joins the two. Alerts and purchases come
 * back as callbacks on this same object, so their state is kept between the two calls.
 */
#include "game/screens/map/WorldViewController.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iterator>

#include "core/Format.h"
#include "core/Log.h"
#include "core/RunLoop.h"
#include "game/config/ABTestManagerSniper.h"
#include "game/engine/GameLogic.h"
#include "game/engine/GameScreen.h"
#include "game/engine/LevelManager.h"
#include "game/records/Chapter.h"
#include "game/records/ChapterKinds.h"
#include "game/records/RecordsManager.h"
#include "game/screens/map/AchievementsListViewController.h"
#include "game/screens/shop/BonusDailyViewController.h"
#include "game/screens/shop/BonusSessionViewController.h"
#include "game/screens/menus/LoadingViewController.h"
#include "game/screens/menus/ModeViewController.h"
#include "game/screens/shop/ShopPopUpViewController.h"
#include "game/screens/menus/TwoPlayerEntrance.h"
#include "game/screens/map/WeeklyChallengeViewController.h"
#include "game/records/WeeklyChallenge.h"
#include "game/screens/shop/WeaponsViewController.h"
#include "game/screens/shop/WeaponsViewController2.h"
#include "game/services/ChapterDownloads.h"
#include "game/services/ChapterUnlockRules.h"
#include "game/services/OfferTimers.h"
#include "game/shop/ShopManager.h"
#include "game/support/Edition.h"
#include "game/support/SoundManager.h"
#include "game/support/Utils.h"
#include "game/time/NtpOffsetHolder.h"
#include "libs/ads/BannerContainerView.h"
#include "ui/AlertView.h"
#include "ui/Button.h"
#include "ui/ImageAsset.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/LayoutBindings.h"
#include "ui/ScrollView.h"

namespace qm {
namespace {

using W = WorldViewController;

// The chapter behind each slot, with slots counted from 1 and entry 0 meaning no chapter. Slot 6
// holds chapter 14, slot 7 chapter 6 and slot 11 chapter 7, so a slot number must never be passed
// where a chapter number is wanted.
constexpr int32_t kSlotChapter[W::kSlots + 1] = {0, 1, 2, 3, 4, 5, 14, 6, 8, 9, 10, 7, 11, 12, 13, 15, 16, 17};
// Chapter numbers, not slots: chapter 14 sits in slot 6, while slot 14 holds chapter 13.
constexpr int32_t kSurvivalChapter = 14, kJuly4Chapter = 17;

// The view of each chapter's slot, by chapter number.
const char* const kSlotViewOfChapter[18] = {
    nullptr,        "vi_chapter1",  "vi_chapter2",  "vi_chapter3",  "vi_chapter4",        "vi_chapter5",
    "vi_chapter6",  "vi_chapter7",  "vi_chapter8",  "vi_chapter9",  "vi_chapter10",       "vi_chapter11",
    "vi_chapter12", "vi_chapter13", "vi_chapterSurvival", "vi_chapterChristmas", "vi_chapterEaster", "vi_chapterJuy4"};

RecordsManager& theRecord() { return RecordsManager::sharedRecordsManager(); }
int group(const char* key) { return ABTestManagerSniper::sharedABTestManager().getTestForTestKey(key); }
// The paid edition gets false here whatever was bought, so both banner rules that use this turn
// the banners off there.
bool noPurchaseInFreeEdition() { return !Edition::isPaid() && !theRecord().primeiraCompra(); }

void forwardClick() { SoundManager::playSoundFileFormatInLoop("loading_8", "wav", false); }
void backClick() { SoundManager::playSoundFileFormatInLoop("loading_2", "wav", false); }

// Null for a chapter the record does not hold.
Chapter* chapterAt(int32_t chapter) {
    auto& chapters = theRecord().chapters();
    // The lower bound is tested first, so the subtraction below cannot wrap: chapter 0 would
    // otherwise become a huge index. Chapter 14 reads index 13.
    if (chapter < 1 || size_t(chapter) > chapters.size()) return nullptr;
    // A borrowed pointer; the record keeps ownership, so callers use it at once and do not store
    // it.
    return chapters[size_t(chapter - 1)].get();
}
// A chapter the record does not hold counts as closed, so its slot is drawn locked rather than
// dereferenced.
bool isOpen(int32_t chapter) {
    const Chapter* c = chapterAt(chapter);
    return c && c->isUnlocked();
}

// Takes exactly one int, so the pattern may hold a single integer conversion such as %i or %02d.
std::string format(const char* pattern, int value) { return formatString(pattern, value); }

WorldViewController::BottomBannerMaker& bottomBannerMaker() {
    // A local static is built on first use, so the maker can be set at any point of start-up
    // without depending on the order in which globals are constructed.
    static WorldViewController::BottomBannerMaker maker;
    return maker;
}

LayoutBindings makeBindings() {
    LayoutBindings b;
    // The scroller, the back button and the money label are the outlets bound as required; the
    // rest are optional, which is why code that uses them tests for null first.
    b.outlet("vi_scroller", &W::vi_scroller)
        .outlet("bt_back", &W::bt_back)
        .outlet("lb_money", &W::lb_money)
        .optionalOutlet("bt_achievements", &W::bt_achievements)
        .optionalOutlet("btnMultiplayer", &W::btnMultiplayer)
        .optionalOutlet("viewMultiplayer", &W::viewMultiplayer)
        .optionalOutlet("bt_shop", &W::bt_shop)
        .optionalOutlet("bt_weapons", &W::bt_weapons)
        .optionalOutlet("bt_requiredWeapons", &W::bt_requiredWeapons)
        .optionalOutlet("bt_closeRequiredWeapons", &W::bt_closeRequiredWeapons)
        .optionalOutlet("bt_lives", &W::bt_lives)
        .optionalOutlet("bt_shop2", &W::bt_shop2)
        .optionalOutlet("bt_shop10", &W::bt_shop10)
        .optionalOutlet("bt_closePopup", &W::bt_closePopup)
        .optionalOutlet("vi_loading", &W::vi_loading)
        .optionalOutlet("vi_lives", &W::vi_lives)
        .optionalOutlet("lb_livesRemaining", &W::lb_livesRemaining)
        .optionalOutlet("vi_popup_life", &W::vi_popup_life)
        .optionalOutlet("lb_popup_text", &W::lb_popup_text)
        .optionalOutlet("lb_popup_lives", &W::lb_popup_lives)
        .optionalOutlet("lb_weekly_chancesLeft", &W::lb_weekly_chancesLeft)
        .optionalOutlet("lb_price_small", &W::lb_price_small)
        .optionalOutlet("lb_popup_small_top", &W::lb_popup_small_top)
        .optionalOutlet("lb_popup_small_center", &W::lb_popup_small_center)
        .optionalOutlet("lb_price_big", &W::lb_price_big)
        .optionalOutlet("lb_popup_big_top", &W::lb_popup_big_top)
        .optionalOutlet("lb_popup_big_center", &W::lb_popup_big_center)
        .optionalOutlet("vi_popUpRequiredWeapon", &W::vi_popUpRequiredWeapon)
        .optionalOutlet("xmas_lights", &W::xmas_lights)
        .optionalOutlet("easter_lights", &W::easter_lights)
        .optionalOutlet("july4_lights", &W::july4_lights)
        .optionalOutlet("july4_fireworks", &W::july4_fireworks)
        .optionalOutlet("vi_fastTrack", &W::vi_fastTrack)
        .optionalOutlet("vi_weekly_badge", &W::vi_weekly_badge)
        .optionalOutlet("bannerView", &W::bannerView)
        .optionalOutlet("viewDailyBonus", &W::viewDailyBonus)
        .optionalOutlet("bt_dailyBonus", &W::bt_dailyBonus)
        // badges
        .optionalOutlet("viewBonusSession", &W::viewBonusSession)
        .optionalOutlet("lb_timeShowBonusSession", &W::lb_timeShowBonusSession)
        .optionalOutlet("viewOfferRocket", &W::viewOfferRocket)
        .optionalOutlet("lb_timeShowOfferRocket", &W::lb_timeShowOfferRocket)
        .optionalOutlet("vi_jackpot_badge", &W::vi_jackpot_badge)
        .optionalOutlet("img_jackpot_badge_body", &W::img_jackpot_badge_body)
        .optionalOutlet("img_jackpot_badge_scope", &W::img_jackpot_badge_scope)
        .optionalOutlet("img_jackpot_badge_amno", &W::img_jackpot_badge_amno)
        .optionalOutlet("img_jackpot_badge_grip", &W::img_jackpot_badge_grip)
        .optionalOutlet("vi_jackpot", &W::vi_jackpot)
        .optionalOutlet("vi_jackpot_machine", &W::vi_jackpot_machine)
        .optionalOutlet("vi_jackpot_prize", &W::vi_jackpot_prize)
        .optionalOutlet("vi_jackpot_remaining", &W::vi_jackpot_remaining)
        .optionalOutlet("bt_spin", &W::bt_spin)
        .optionalOutlet("img_jackpot_machine_tile1", &W::img_jackpot_machine_tile1)
        .optionalOutlet("img_jackpot_machine_tile2", &W::img_jackpot_machine_tile2)
        .optionalOutlet("img_jackpot_machine_tile3", &W::img_jackpot_machine_tile3)
        .optionalOutlet("img_jackpot_machine_tile4", &W::img_jackpot_machine_tile4)
        .optionalOutlet("img_jackpot_machine_body", &W::img_jackpot_machine_body)
        .optionalOutlet("img_jackpot_machine_scope", &W::img_jackpot_machine_scope)
        .optionalOutlet("img_jackpot_machine_amno", &W::img_jackpot_machine_amno)
        .optionalOutlet("img_jackpot_machine_grip", &W::img_jackpot_machine_grip)
        .optionalOutlet("img_jackpot_prize_body", &W::img_jackpot_prize_body)
        .optionalOutlet("img_jackpot_prize_scope", &W::img_jackpot_prize_scope)
        .optionalOutlet("img_jackpot_prize_amno", &W::img_jackpot_prize_amno)
        .optionalOutlet("img_jackpot_prize_grip", &W::img_jackpot_prize_grip)
        .optionalOutlet("img_jackpot_remaining_body", &W::img_jackpot_remaining_body)
        .optionalOutlet("img_jackpot_remaining_scope", &W::img_jackpot_remaining_scope)
        .optionalOutlet("img_jackpot_remaining_amno", &W::img_jackpot_remaining_amno)
        .optionalOutlet("img_jackpot_remaining_grip", &W::img_jackpot_remaining_grip)
        .optionalOutlet("lb_jackpot_machine_title", &W::lb_jackpot_machine_title)
        .optionalOutlet("lb_jackpot_prize_title", &W::lb_jackpot_prize_title)
        .optionalOutlet("lb_jackpot_remaining_title", &W::lb_jackpot_remaining_title)
        .optionalOutlet("lb_jackpot_remaining_next", &W::lb_jackpot_remaining_next)
        .optionalOutlet("img_weekly_badge", &W::img_weekly_badge)
        .optionalOutlet("lb_weekly_badge_timeRemaining", &W::lb_weekly_badge_timeRemaining)
        .optionalOutlet("vi_gift_badge", &W::vi_gift_badge)
        .optionalOutlet("img_gift_badge", &W::img_gift_badge)
        .optionalOutlet("img_gift_notification", &W::img_gift_notification)
        .optionalOutlet("vi_gift", &W::vi_gift)
        .optionalOutlet("lb_gift", &W::lb_gift)
        .optionalOutlet("img_gift", &W::img_gift)
        .optionalOutlet("lb_gift_timer", &W::lb_gift_timer)
        // fast track
        .optionalOutlet("vi_fastTrack_offer", &W::vi_fastTrack_offer)
        .optionalOutlet("vi_fastTrack_attention", &W::vi_fastTrack_attention)
        .optionalOutlet("vi_fastTrack_congratulations", &W::vi_fastTrack_congratulations)
        .optionalOutlet("vi_fastTrack_save", &W::vi_fastTrack_save)
        .optionalOutlet("vi_fastTrack_badge", &W::vi_fastTrack_badge)
        .optionalOutlet("lb_fastTrack_offer_title", &W::lb_fastTrack_offer_title)
        .optionalOutlet("lb_fastTrack_offer", &W::lb_fastTrack_offer)
        .optionalOutlet("lb_fastTrack_offer_button", &W::lb_fastTrack_offer_button)
        .optionalOutlet("lb_fastTrack_attention", &W::lb_fastTrack_attention)
        .optionalOutlet("lb_fastTrack_save_gun", &W::lb_fastTrack_save_gun)
        .optionalOutlet("img_fastTrack_attention", &W::img_fastTrack_attention)
        // weekly chapter panel and weekly challenge pop-up
        .optionalOutlet("vi_weekly", &W::vi_weekly)
        .optionalOutlet("vi_weekly_open", &W::vi_weekly_open)
        .optionalOutlet("vi_weekly_closed", &W::vi_weekly_closed)
        .optionalOutlet("bt_weekly_play", &W::bt_weekly_play)
        .optionalOutlet("bt_weekly_getExtraChance", &W::bt_weekly_getExtraChance)
        .optionalOutlet("bt_weeklyPanel", &W::bt_weeklyPanel)
        .optionalOutlet("lb_weekly_reward_closed", &W::lb_weekly_reward_closed)
        .optionalOutlet("lb_weekly_reward_open", &W::lb_weekly_reward_open)
        .optionalOutlet("lb_weekly_briefing", &W::lb_weekly_briefing)
        .optionalOutlet("img_weekly_briefing", &W::img_weekly_briefing)
        .optionalOutlet("img_weekly_difficulty_closed", &W::img_weekly_difficulty_closed)
        .optionalOutlet("img_weekly_difficulty_open", &W::img_weekly_difficulty_open)
        .optionalOutlet("weeklyChallengePopUp", &W::weeklyChallengePopUp)
        .optionalOutlet("weeklyChallengePopUpReward1Label", &W::weeklyChallengePopUpReward1Label)
        .optionalOutlet("weeklyChallengePopUpReward2Label", &W::weeklyChallengePopUpReward2Label)
        .optionalOutlet("weeklyChallengePopUpReward3Label", &W::weeklyChallengePopUpReward3Label)
        .optionalOutlet("weeklyChallengePopUpReward1Icon", &W::weeklyChallengePopUpReward1Icon)
        .optionalOutlet("weeklyChallengePopUpReward2Icon", &W::weeklyChallengePopUpReward2Icon)
        .optionalOutlet("weeklyChallengePopUpReward3Icon", &W::weeklyChallengePopUpReward3Icon)
        .optionalOutlet("bt_giftBadge", &W::bt_giftBadge)
        .optionalOutlet("bt_showGift", &W::bt_showGift)
        .optionalOutlet("bt_weeklyBadge", &W::bt_weeklyBadge)
        .optionalOutlet("bt_fastTrackBadge", &W::bt_fastTrackBadge)
        .optionalOutlet("bt_fastTrack_offer_back", &W::bt_fastTrack_offer_back)
        .optionalOutlet("bt_fastTrack_offer_accept", &W::bt_fastTrack_offer_accept)
        .optionalOutlet("bt_fastTrack_attention_accept", &W::bt_fastTrack_attention_accept)
        .optionalOutlet("bt_fastTrack_save_gun", &W::bt_fastTrack_save_gun)
        .optionalOutlet("bt_fastTrack_save_pay", &W::bt_fastTrack_save_pay)
        .optionalOutlet("bt_fastTrack_save_lose", &W::bt_fastTrack_save_lose)
        .optionalOutlet("bt_getWeeklyRewards", &W::bt_getWeeklyRewards)
        .action("clicked_showGift", &W::clicked_showGift)
        .action("clicked_goToShopGift", &W::clicked_goToShopGift)
        .action("clicked_closeGift", &W::clicked_closeGift)
        .action("clicked_jackpot_badge", &W::clicked_jackpot_badge)
        .action("clicked_jackpot_spin", &W::clicked_jackpot_spin)
        .action("clicked_jackpot_collect", &W::clicked_jackpot_collect)
        .action("clicked_jackpot_close", &W::clicked_jackpot_close)
        .action("clicked_fastTrack_badge", &W::clicked_fastTrack_badge)
        .action("clicked_fastTrack_offer_back", &W::clicked_fastTrack_offer_back)
        .action("clicked_fastTrack_offer_accept", &W::clicked_fastTrack_offer_accept)
        .action("clicked_fastTrack_attention_back", &W::clicked_fastTrack_attention_back)
        .action("clicked_fastTrack_attention_accept", &W::clicked_fastTrack_attention_accept)
        .action("clicked_fastTrack_congratulations_ok", &W::clicked_fastTrack_congratulations_ok)
        .action("clicked_fastTrack_save_gun", &W::clicked_fastTrack_save_gun)
        .action("clicked_fastTrack_save_pay", &W::clicked_fastTrack_save_pay)
        .action("clicked_fastTrack_save_lose", &W::clicked_fastTrack_save_lose)
        .action("clicked_openWeekly", &W::clicked_openWeekly)
        .action("clicked_playWeekly", &W::clicked_playWeekly)
        .action("clicked_closeWeekly", &W::clicked_closeWeekly)
        .action("clicked_getExtraChance", &W::clicked_getExtraChance)
        .action("pressedGetWeeklyRewards", &W::pressedGetWeeklyRewards)
        .action("closeWeeklyRewards", &W::closeWeeklyRewards)
        .action("goBack", &W::goBack)
        .action("goMultiplayer", &W::goMultiplayer)
        .action("goShopPopUp", &W::goShopPopUp)
        .action("goWeapons", &W::goWeapons)
        .action("goPopUpRequiredWeapons", &W::goPopUpRequiredWeapons)
        .action("closePopUpRequiredWeapons", &W::closePopUpRequiredWeapons)
        .action("goPopupLives", &W::goPopupLives)
        .action("clicked_closePopup", &W::clicked_closePopup)
        .action("clicked_shop2", &W::clicked_shop2)
        .action("clicked_shop10", &W::clicked_shop10)
        .action("clicked_showWeekly", &W::clicked_showWeekly)
        .action("clicked_dailyBonus", &W::clicked_dailyBonus)
        .action("goBonusSession", &W::goBonusSession)
        .action("goToFaseFromButton", &W::goToFaseFromButton)
        .action("goChapter18", &W::goChapter18)
        .action("goPopupAchievements", &W::goPopupAchievements)
        .action("dismissPopupAchievements", &W::dismissPopupAchievements);
    W::addAnnouncementBindings(b);
    // Indexed by slot, in step with kSlotChapter, so goChapter6 is the handler of slot 6 and not
    // of chapter 6. Entry 0 is a filler, as the loop below starts at 1.
    void (W::*const go[W::kSlots + 1])(View*) = {
        nullptr,        &W::goChapter1,  &W::goChapter2,  &W::goChapter3,  &W::goChapter4,  &W::goChapter5,
        &W::goChapter6, &W::goChapter7,  &W::goChapter8,  &W::goChapter9,  &W::goChapter10, &W::goChapter11,
        &W::goChapter12, &W::goChapter13, &W::goChapter14, &W::goChapter15, &W::goChapter16, &W::goChapter17};
    for (int k = 1; k <= W::kSlots; ++k) {
        // Used for the names that follow the slot: the action, the button, the lock and the stars.
        const std::string n = std::to_string(k);
        b.action("goChapter" + n, go[k]);
        // The slot's view is named by its chapter while its button is named by the slot. For k = 6
        // the chapter is 14, so the view is vi_chapterSurvival and the button bt_chapter6. The
        // lambda copies k, since it is called after the loop has ended.
        b.outletIn<W, View>(kSlotViewOfChapter[kSlotChapter[k]], [k](W& w) -> std::shared_ptr<View>& { return w.slotViews[k]; },
                            false);
        b.outletIn<W, Button>("bt_chapter" + n, [k](W& w) -> std::shared_ptr<Button>& { return w.bt_chapter[k]; }, false);
        // Slot 1 has no lock, so lock[1] is never bound and must not be used.
        if (k > 1)
            b.outletIn<W, ImageView>("lock" + n, [k](W& w) -> std::shared_ptr<ImageView>& { return w.lock[k]; }, false);
        // The stars are named by slot and letter: slot 7 has estrela7A, estrela7B and estrela7C.
        for (int i = 0; i < 3; ++i)
            b.outletIn<W, ImageView>("estrela" + n + char('A' + i),
                                     [k, i](W& w) -> std::shared_ptr<ImageView>& { return w.estrela[k][i]; }, false);
    }
    return b;
}

}  // namespace

WorldViewController::WorldViewController() : ViewController("WorldViewController") {}

WorldViewController::~WorldViewController() {
    // Repeats what leaving the screen does, for a map destroyed without viewWillDisappear. The
    // observers are registered under this address, so they have to go before the address can be
    // reused.
    stopTimers();
    NotificationCenter::defaultCenter().removeObserver(this);
}

const LayoutBindings& WorldViewController::layoutBindings() const {
    // Built once and shared by all maps, so the bindings may hold member pointers and lambdas that
    // take the map as an argument, but no pointer to one particular map.
    static const LayoutBindings bindings = makeBindings();
    return bindings;
}

// Gives 0 for a slot out of range, which goChapterSlot takes as nothing to do: slot 6 gives 14,
// slot 18 gives 0.
int32_t WorldViewController::chapterForSlot(int slot) { return slot >= 1 && slot <= kSlots ? kSlotChapter[slot] : 0; }

// Each press deals with one panel. The order of the tests is the order in which panels are given
// up, so a new panel needs its place in this chain as well as its own close method, or the press
// will leave the map from under it.
bool WorldViewController::pressBack() {
    // The panel in front closes first; a lost fast track keeps its save panel
    // until one of its three ways out is taken.
    auto shown = [](const auto& view) { return view && !view->isHidden(); };
    // While the machine is turning, neither result view is shown and the status is not 0, so no
    // branch inside matches and the press is swallowed.
    if (shown(vi_jackpot)) {
        // A spin, once started, plays out to its prize or remaining view.
        if (shown(vi_jackpot_prize)) {
            clicked_jackpot_collect();
        } else if (shown(vi_jackpot_remaining) || jackpotStatus() == 0) {
            clicked_jackpot_close();
        }
    } else if (achievementsListViewController_ && achievementsListViewController_->isViewLoaded() &&
        view()->containsSubview(achievementsListViewController_->view().get())) {
        // Reached only if the list is attached to the map's view, since the controller exists from
        // loading on and its mere existence does not mean that it is open.
        achievementsListViewController_->close();
    } else if (shown(vi_crazyOffer)) {
        clicked_crazyOffer_ok();
    } else if (shown(vi_achievementsUnlocked)) {
        dismissAchievementUnlocked();
    } else if (shown(vi_gunOfTheWeek)) {
        clicked_gunOfTheWeek_NextSteps();
    } else if (shown(weeklyChallengePopUp)) {
        closeWeeklyRewards();
    } else if (shown(vi_fastTrack)) {
        if (shown(vi_fastTrack_save)) {
            // Plays the click and leaves the panel up.
            backClick();
        } else if (shown(vi_fastTrack_attention)) {
            clicked_fastTrack_attention_back();
        } else if (shown(vi_fastTrack_congratulations)) {
            clicked_fastTrack_congratulations_ok();
        } else {
            // What remains when none of the three later steps is showing is the offer itself.
            clicked_fastTrack_offer_back();
        }
    } else if (shown(vi_weekly)) {
        clicked_closeWeekly();
    } else if (shown(vi_gift)) {
        clicked_closeGift();
    } else if (shown(vi_popup_life)) {
        clicked_closePopup();
    } else if (shown(vi_popUpRequiredWeapon)) {
        closePopUpRequiredWeapons();
    } else {
        // With no panel in front, the press leaves the map.
        goBack();
    }
    // True in every case, also when a press was swallowed, so that the caller does not act on it a
    // second time.
    return true;
}

// ---- loading and appearing -------------------------------------------------------

void WorldViewController::loadView() {
    // Registered before the base class loads the layout, so that the banner view's class is
    // already known when the layout is built.
    BannerContainerView::registerLayoutClass();
    ViewController::loadView();
}

// Set-up done once per load: sizes, fonts, the hidden state of the pop-ups and the objects the map
// owns. Whatever depends on the record or the screen's size is left to viewWillAppear, which runs
// again each time the map comes back.
void WorldViewController::viewDidLoad() {
    const bool pad = Utils::isIPad();
    vi_scroller->setScrollEnabled(true);
    // The map scrolls between the band of buttons at the top and the banner's band at the foot,
    // as wide as the layout makes it (the tablet keeps a column at the right for the badges).
    vi_scroller->setContentSize({vi_scroller->bounds().size.width, pad ? 1780.0f : 1050.0f});
    lb_money->setFont(Font::named("Arvo-BoldItalic", pad ? 35 : 18));
    // Fills skipped_, which the drawing methods consult before they touch a slot's button, lock
    // and stars without null tests. It has to run before the first refresh.
    checkSlots();
    updateView();
    if (vi_popUpRequiredWeapon) vi_popUpRequiredWeapon->setHidden(true);
    if (vi_popup_life) vi_popup_life->setHidden(true);
    for (View* panel : {vi_gift.get(), vi_weekly.get(), vi_fastTrack.get(), weeklyChallengePopUp.get()})
        if (panel) panel->setHidden(true);
    // The map's pop-ups keep the taps to themselves while they are shown.
    for (View* popUp : {vi_popup_life.get(), vi_popUpRequiredWeapon.get(), vi_gift.get(), vi_weekly.get(),
                        vi_fastTrack.get(), weeklyChallengePopUp.get(), vi_jackpot.get(), vi_achievementsUnlocked.get(),
                        vi_gunOfTheWeek.get()})
        if (popUp) popUp->setModal(true);
    // Made here but not attached; goPopupAchievements adds its view when the list is first opened.
    achievementsListViewController_ = std::make_shared<AchievementsListViewController>();
    // Decided once, at load. Afterwards updateMainView just tells an existing manager whether to
    // show banners; a map loaded while the rule said no gets no manager later on.
    if (shouldCreateBannersManager() && bottomBannerMaker()) bannersManager_ = bottomBannerMaker()(*this);
    if (bannerView) bannerView->setViewController(this);  // the screen holds the slot of the banners
}

// Raises the pop-up above its siblings as well as unhiding it, because a panel placed earlier in
// the layout would otherwise open beneath others. Null is accepted, so callers can pass an
// optional outlet as it is.
void WorldViewController::showPopUp(View* popUp) {
    if (!popUp) return;
    popUp->setHidden(false);
    if (View* parent = popUp->superview()) parent->bringSubviewToFront(popUp);
}

// Has to be called before a map loads, since viewDidLoad is the one place that reads the maker.
void WorldViewController::setBottomBannerMaker(BottomBannerMaker maker) { bottomBannerMaker() = std::move(maker); }

// Sorts the slots into whole ones and skipped ones. One absent piece is enough to skip the slot,
// so the drawing methods need a single test rather than one for each view.
void WorldViewController::checkSlots() {
    std::string missing;
    // A piece the layout lacks is a detached stand-in.
    auto placed = [](const auto& view) { return view && view->superview(); };
    for (int k = 1; k <= kSlots; ++k) {
        // Slot 1 is let off the lock test because its lock is never bound.
        bool whole = placed(slotViews[k]) && placed(bt_chapter[k]) && (k == 1 || placed(lock[k]));
        for (const auto& star : estrela[k]) whole = whole && placed(star);
        skipped_[k] = !whole;
        // Collects the slot numbers for one message in place of one per slot: slots 3 and 7 give
        // "3, 7".
        if (!whole) missing += (missing.empty() ? "" : ", ") + std::to_string(k);
    }
    if (!missing.empty())
        QM_LOG_ERROR("map: the layout lacks part of slot(s) %s; they are left out", missing.c_str());
}

// Stacks the screen from the top: a row of buttons, the map, and the banner's band at the foot.
// Repeating it is harmless, because once the row has been shrunk its widths fit, the factor is 1
// and the frames come out the same.
void WorldViewController::layOutBands() {
    // The money label's container is what gets moved in the row, so a label with no superview
    // leaves nothing to lay out.
    if (!vi_scroller || !lb_money || !lb_money->superview()) return;
    const bool pad = Utils::isIPad();
    const float width = Utils::getScreenWidth(), height = Utils::getScreenHeight();
    const float margin = pad ? 12 : 6;
    // Changes the horizontal place and width alone; the layout's own height and vertical place are
    // kept.
    auto resized = [](View* v, float x, float w) {
        if (!v) return;
        Rect f = v->frame();
        f.origin.x = x;
        f.size.width = w;
        v->setFrame(f);
    };
    // The top row as the layout draws it, shrunk alike where the screen is narrower.
    View* row[] = {bt_back.get(), bt_achievements.get(), viewMultiplayer.get(), lb_money->superview(), bt_lives.get()};
    float widths = 0;
    for (View* v : row) widths += v ? v->frame().size.width : 0;
    // Six gaps go with five views: one before, one after and four between. An absent view still
    // counts its gap, which leaves slack at the right rather than an overflow.
    const float room = width - margin * float(std::size(row) + 1);
    // At a width of 320 and a margin of 6 the room is 320 - 36 = 284. Views adding up to 355 get a
    // factor of 0.8, so one of 80 becomes 64. A row that fits is not stretched.
    const float shrink = widths > room ? room / widths : 1;
    float x = margin;
    for (View* v : row) {
        if (!v) continue;
        // Rounded down, so the rounded widths can never add up to more than the room.
        const float w = std::floor(v->frame().size.width * shrink);
        resized(v, x, w);
        x += w + margin;
    }
    // Follows its container's new width. Bounds are used rather than the frame, as the button is
    // placed in the container's own coordinates.
    if (btnMultiplayer && viewMultiplayer) btnMultiplayer->setFrame(viewMultiplayer->bounds());
    if (bt_achievements) bt_achievements->titleLabel()->setAdjustsFontSizeToFitWidth(true);  // a narrower button
    // Keeps its own width and lines up with the lives button's right edge, 2 points inside it. It
    // must come after the loop that moves that button.
    if (lb_livesRemaining && bt_lives)
        resized(lb_livesRemaining.get(), bt_lives->frame().maxX() - lb_livesRemaining->frame().size.width - 2,
                lb_livesRemaining->frame().size.width);
    float top = 0;  // below the row and the lives count under LIVES
    // The lowest edge of the row and the lives count, plus 2 points, is where the map begins, so
    // nothing in the band covers the first chapters.
    for (View* v : {row[0], row[1], row[2], row[3], row[4], static_cast<View*>(lb_livesRemaining.get())})
        if (v) top = std::max(top, v->frame().maxY() + 2);

    // The banner's band: its size by the form, centred at the foot as the map's banner is placed.
    const Size banner = pad ? Size{728, 90} : Size{320, 50};
    // The space at each side of the centred banner. With a width of 480, a banner of 320 and a
    // margin of 6 it is 80 - 6 - 2 = 72 points.
    const float corner = (width - banner.width) / 2 - margin - 2;
    float bottom = height - banner.height;  // the map ends at the band
    for (Button* b : {bt_weapons.get(), bt_shop.get()}) {
        if (!b) continue;
        const Rect f = b->frame();
        // A button that fits the corner stands beside the banner, centred on its height; a wider
        // one is lifted above the band.
        const bool fits = f.size.width <= corner;
        const float y = fits ? height - banner.height + (banner.height - f.size.height) / 2
                             : height - banner.height - margin - f.size.height;
        // A lifted button shortens the map. With a height of 320, a 50-point banner, a margin of 6
        // and a 40-point button, y is 224 and the map ends at 218 instead of 270.
        if (!fits) bottom = std::min(bottom, y - margin);
        // The weapons button goes to the left edge and the shop to the right, whichever height
        // they were given.
        b->setFrame({{b == bt_weapons.get() ? margin : width - margin - f.size.width, y}, f.size});
    }
    if (bannerView) {
        // Only the horizontal place is set here; the size and height above the foot stay as the
        // layout has them.
        Rect f = bannerView->frame();
        f.origin.x = (width - f.size.width) / 2;
        bannerView->setFrame(f);
    }
    // The map keeps its own width; what is left at the right is the badges' column.
    const float mapWidth = std::min(vi_scroller->contentSize().width, width);
    // The height is held at 0 or more, for a screen so low that the two bands meet.
    vi_scroller->setFrame({{0, top}, {mapWidth, std::max(0.0f, bottom - top)}});
}

// The order matters: bands first, as they size the scroller; then the slots' places and their
// locks and stars; the scroll last, because it reads all of these from the views.
void WorldViewController::viewWillAppear(bool animated) {
    layOutBands();
    if (bannerView) {
        if (shouldShowBannerSlot()) {
            // The banners are set up while the slot is still hidden and shown afterwards.
            bannerView->setupAllBanners();
            bannerView->setHidden(false);
        } else {
            bannerView->setHidden(true);
        }
    }
    updateChapterCoordinates();
    updateMainView(animated);
    if (weeklyChallengePopUp) weeklyChallengePopUp->setHidden(true);
    updateWeeklyBadge();
    scrollToNextChapter();
}

// An overlay such as the shop may have changed the money or the lives, so the two labels are read
// again; stars and locks are not redrawn.
void WorldViewController::overlayWasTakenOff() { updateView(); }

// Finds the first slot, in slot order, that is neither locked nor starred. It looks at the views
// and not at the record, so it is right only after showStarsAndLocksFromRecords has run. Null when
// there is no such slot, and then the map stays where it was.
const View* WorldViewController::nextChapterSlot() const {
    for (int k = 1; k <= kSlots; ++k) {
        if (skipped_[k] || !bt_chapter[k] || bt_chapter[k]->isHidden()) continue;
        const bool locked = k > 1 && lock[k] && !lock[k]->isHidden();
        bool starred = false;
        // A star counts if it can really be seen: one that is unhidden but fully transparent does
        // not.
        for (const auto& star : estrela[k]) starred = starred || (star && !star->isHidden() && star->alpha() > 0);
        if (!locked && !starred) return slotViews[k].get();
    }
    return nullptr;
}

void WorldViewController::scrollToNextChapter() {
    // The map opens with the chapter to play next (and its label) at the top of its area.
    const View* cell = nextChapterSlot();
    if (!cell || !vi_scroller) return;
    const float top = Utils::isIPad() ? 10 : 6;
    const Rect inMap = cell->convertRectToView(cell->bounds(), vi_scroller.get());
    // At least 0, which also keeps the clamp's upper bound from falling below its lower one, where
    // std::clamp has no defined result. With a content of 1050 and a visible height of 400 the
    // furthest offset is 650, so a slot at 700 stops there.
    const float room = std::max(0.0f, vi_scroller->contentSize().height - vi_scroller->bounds().size.height);
    vi_scroller->setContentOffset({vi_scroller->contentOffset().x, std::clamp(inMap.minY() - top, 0.0f, room)}, false);
}

void WorldViewController::viewDidAppear(bool) {
    // Observers are registered on arrival, when the object is already held by a shared pointer as
    // weak_from_this needs.
    updateNotifications();
    const int returnRate = group(kABTest_returnRateTest), mode = group(kABTest_NoSoftCurrencyMode);
    WeeklyChallenge& weekly = WeeklyChallenge::sharedInstace();
    // The request is taken and cleared at once, so it works for one appearance and coming back
    // from the weekly screen does not open it again.
    bool showWeekly = showWeeklyOnAppear_;
    showWeeklyOnAppear_ = false;
    // The second way to open the weekly screen: in these test groups it opens whenever the offer
    // is valid and today's challenge is done, even if nothing asked for it.
    if ((returnRate == 8 || returnRate == 9) && (mode == 1 || mode == 3) && weekly.isOfferValid() &&
        weekly.hasCompletedTodaysChallenge()) {
        weekly.allowBadge();
        showWeekly = true;
    }
    if (!showWeekly) return;
    // Presented on the loop's next turn, once the map's own arrival is over.
    std::weak_ptr<ViewController> weak = weak_from_this();
    // Everything is tested again when the turn comes: by then the map may be gone, covered, or
    // already presenting another screen.
    RunLoop::main().after(0, [weak] {
        if (auto map = weak.lock(); map && map->isViewVisible() && !map->presentedViewController())
            map->presentViewController(std::make_shared<WeeklyChallengeViewController>(), true);
    });
}

// Stops what runs by itself, but keeps the observers. A notification can therefore still redraw
// the map while another screen covers it.
void WorldViewController::viewWillDisappear(bool) {
    if (vi_popUpRequiredWeapon) vi_popUpRequiredWeapon->setHidden(true);
    // A spin's result is already saved; its view is shown now rather than over another screen.
    finishJackpotNow();
    // Comes after the jackpot has been finished, because it also cancels the jackpot's pending
    // steps.
    stopTimers();
}

void WorldViewController::stopTimers() {
    // An id of 0 means no timer. Clearing each id after cancelling makes a second call do nothing.
    // A new timer belongs in this list, or it will go on firing after the map is left.
    for (TimerId* timer :
         {&timerXmasLights, &timerBonusSession, &timerOfferRocket, &timerWeeklyChallenge, &timerGiftCard, &timerJackpot}) {
        if (*timer) RunLoop::main().cancel(*timer);
        *timer = 0;
    }
    cancelJackpotLater();
}

// The whole refresh, shared by each appearance and by the return to the foreground. It must bear
// being run repeatedly on a map that is already on screen. The argument is unused.
void WorldViewController::updateMainView(bool) {
    // The value that carregaFase hands to the game together with the mission.
    mundo_ = 1;
    // Goes first, because it brings the unlock state up to date before the badges and offers below
    // are worked out.
    showStarsAndLocksFromRecords();
    updateView();
    // Takes down the cover a purchase put up, in case the map reappears before the shop has
    // answered.
    if (vi_loading) vi_loading->setHidden(true);
    updateBadges();
    if (shouldOfferRocketOnTheTop()) setTimerOfferRocket();
    // The weekly rule runs here for its bookkeeping.
    shouldShowWeeklyChallenge();
    updateWeeklyButton();
    if (shouldShowGiftCard5() || shouldShowGiftCard10()) setTimerOfferGiftCard();
    // Updated or hidden on every pass, so a fast track that has ended does not leave its badge
    // behind.
    if (fastTrackExists())
        updateFastTrack();
    else
        hideFastTrack();
    if (bannersManager_) bannersManager_->shouldShowBanners(shouldCreateBannersManager() ? 1 : 0);
    if (vi_lives) vi_lives->setHidden(true);
    updateMultiplayerDisplay();
    if (timerXmasLights) {
        // The id is zeroed with the cancel so that stopTimers does not cancel the same timer
        // again.
        RunLoop::main().cancel(timerXmasLights);
        timerXmasLights = 0;
    }
}


void WorldViewController::clicked_dailyBonus(View*) {
    SoundManager::playSoundFileFormatInLoop("loading_8", "wav", false);
    auto bonus = BonusDailyViewController::sharedBonusDailyViewController();
    // The daily bonus is one shared controller, so its parent is set before each opening;
    // otherwise it would still refer to whichever screen opened it last. goLoading and
    // goModeViewControllerForChapter follow the same order.
    bonus->setParent(this);
    bonus->goBonusDailyViewAnimated(false);
}

void WorldViewController::goBonusSession(View*) { BonusSessionViewController::openFromButton(this); }


void WorldViewController::updateView() {
    // Just the two counters. Callers that changed stars or locks need showStarsAndLocksFromRecords
    // as well.
    if (lb_money) lb_money->setText(format("%i", theRecord().money()));
    if (lb_livesRemaining) lb_livesRemaining->setText(format("%i", theRecord().livesRemaining()));
}

bool WorldViewController::shouldCreateBannersManager() {
    // Governs the manager made at load, by a different test key from the one for the banner slot
    // below, so either can be on without the other.
    return group(kABTest_sniperADsWorld) == 1 && noPurchaseInFreeEdition();
}

bool WorldViewController::shouldShowBannerSlot() {
    // Every system the game runs on is new enough for the banners.
    return group(kABTest_sniperBanners) == 1 && noPurchaseInFreeEdition();
}

// ---- slots -----------------------------------------------------------------------

float WorldViewController::getXfromPositionX0AndDeltaX(int position, float x0, float dx) {
    // Positions count from 1 in rows of three, so position 5 gives 4 % 3 = 1 and lands in the
    // second column.
    return x0 + dx * float((position - 1) % 3);
}

float WorldViewController::getYfromPositionY0AndDeltaY(int position, float y0, float dy) {
    // The integer division gives the row: positions 4 to 6 give 1, the second row.
    return y0 + dy * float((position - 1) / 3);
}

// Rearranges the slots on the grid for the variant with late holidays and does nothing for other
// players. The spacing is measured from slots 1, 2 and 4, whose chapters are not in the table
// below, so they never move and repeated runs give the same result.
void WorldViewController::updateChapterCoordinates() {
    if (!isLateHolidaysVariant()) return;
    const auto& first = slotViews[1];
    if (!first || !slotViews[2] || !slotViews[4]) return;
    const Rect origin = first->frame();
    // Slot 2 is the next column and slot 4 the first of the next row, so these two differences are
    // the grid's steps.
    const float dx = slotViews[2]->frame().origin.x - origin.origin.x;
    const float dy = slotViews[4]->frame().origin.y - origin.origin.y;
    // Chapter -> grid position: the holidays after every fourth story chapter, survival last.
    static constexpr std::pair<int32_t, int> kPositions[] = {{15, 5},  {5, 6},   {6, 7},   {7, 8},   {16, 9},
                                                             {8, 10},  {9, 11},  {10, 12}, {17, 13}, {11, 14},
                                                             {12, 15}, {13, 16}, {14, 17}};
    // Chapters 1 to 4 and survival are not listed and stay where the layout puts them. Christmas,
    // for example, goes to position 5, that is x0 + dx and y0 + dy.
    for (auto [chapter, position] : kPositions) {
        for (int k = 1; k <= kSlots; ++k) {
            // Searches kSlotChapter backwards, as the table names chapters and the views are
            // stored by slot.
            if (kSlotChapter[k] != chapter || !slotViews[k]) continue;
            slotViews[k]->setFrame(Rect{{getXfromPositionX0AndDeltaX(position, origin.origin.x, dx),
                                         getYfromPositionY0AndDeltaY(position, origin.origin.y, dy)},
                                        origin.size});
        }
    }
}

// Redraws every slot from the record. The unlock state is refreshed first, then stars are drawn
// for all slots, then the locks, which hide the stars of slots that are closed; with the last two
// swapped, a locked chapter could show stars.
void WorldViewController::showStarsAndLocksFromRecords() {
    refreshChaptersUnlocked();
    for (int k = 1; k <= kSlots; ++k) showStarsChapter(k, kSlotChapter[k]);
    if (bt_achievements) bt_achievements->setHidden(false);
    // Slot 1 has no lock pass, as its chapter has no lock to show. The rest are split by kind: 2
    // to 5 and 7 to 14 are story chapters, 6 is survival and 15 to 17 are the holidays.
    for (int k = 2; k <= 5; ++k) showLocksStarsLockChapter(k, kSlotChapter[k]);
    showLocksInfinityStarsLockChapter(6, kSurvivalChapter);
    for (int k = 7; k <= 14; ++k) showLocksStarsLockChapter(k, kSlotChapter[k]);
    for (int k = 15; k <= 17; ++k) showLocksHolidayStarsLockChapter(k, kSlotChapter[k]);
    // Saved here because the refresh may have unlocked chapters. A failure is logged and the map
    // stays usable with what is in memory.
    if (!theRecord().save()) QM_LOG_ERROR("map: the record could not be saved after the refresh");
}

void WorldViewController::showStarsChapter(int slot, int32_t chapter) {
    // Skipped slots may have null stars, so this test must come before the loop.
    if (isSlotSkipped(slot)) return;
    const Chapter* c = chapterAt(chapter);
    const int stars = c ? c->nStars() : 0;
    // Star i shows from i + 1 stars on: with 2 stars the first two are shown and the third is
    // hidden.
    for (int i = 0; i < 3; ++i) estrela[slot][i]->setHidden(stars < i + 1);
}

void WorldViewController::setStarsHidden(int slot, bool hidden) {
    // Shown again, the group holds the stars that showStarsChapter chose.
    for (const auto& star : estrela[slot])
        if (hidden) star->setHidden(true);
    // The stars are worked out again rather than simply unhidden, since a chapter with one star
    // must not come back with three.
    if (!hidden) showStarsChapter(slot, kSlotChapter[slot]);
}

void WorldViewController::setSlotBackground(int slot, const char* image) {
    // No null test here: callers have to check isSlotSkipped first.
    bt_chapter[slot]->setBackgroundImageForState(ImageAsset::named(image), ControlStateNormal);
}

// Draws one of three states: not yet playable, open, or locked. The first is tested before the
// lock, so a chapter still to come shows its own picture even if the record has it unlocked.
void WorldViewController::showLocksStarsLockChapter(int slot, int32_t chapter) {
    if (isSlotSkipped(slot)) return;
    if (!Chapter::canPlayChapter(chapter)) {
        setSlotBackground(slot, "bt_chapterDelay.png");
        lock[slot]->setHidden(true);
        setStarsHidden(slot, true);
    } else if (isOpen(chapter)) {
        lock[slot]->setHidden(true);
        setSlotBackground(slot, "bt_chapter.png");
        // The answer is ignored here; the call is made for the download it may start.
        // goChapterSelector asks again on a tap and refuses the chapter if the pictures are not
        // there.
        checkIfResourcesAreDownloadedForChapter(chapter);
        setStarsHidden(slot, false);
    } else {
        lock[slot]->setHidden(false);
        setSlotBackground(slot, "bt_chapterLocked.png");
        setStarsHidden(slot, true);
    }
}

// Survival has neither a delayed state nor a download. Its stars are left as showStarsChapter drew
// them, locked or not.
void WorldViewController::showLocksInfinityStarsLockChapter(int slot, int32_t chapter) {
    if (isSlotSkipped(slot)) return;
    const bool open = isOpen(chapter);
    lock[slot]->setHidden(open);
    setSlotBackground(slot, open ? "bt_survival.png" : "bt_survivalLocked.png");
}

void WorldViewController::showLocksHolidayStarsLockChapter(int slot, int32_t chapter) {
    if (isSlotSkipped(slot)) return;
    // Asked before the lock is looked at, so the pictures of a holiday that is still locked are
    // tried for as well.
    checkIfResourcesAreDownloadedForChapter(chapter);
    lock[slot]->setHidden(isOpen(chapter));
    static const char* const kBackgrounds[] = {"btn_xmas_chapter.png", "btn_easter_chapter.png", "btn_july4_chapter.png"};
    // Chapters 15, 16 and 17 map to entries 0, 1 and 2. Any other chapter would read outside the
    // table, so callers must pass a holiday.
    setSlotBackground(slot, kBackgrounds[chapter - 15]);
    if (chapter == kJuly4Chapter && july4_fireworks) {
        std::vector<std::shared_ptr<ImageAsset>> frames;
        // Loads fw_f01.png to fw_f18.png; 18 frames in 1.6 seconds make about 11 a second.
        for (int i = 1; i <= 18; ++i) frames.push_back(ImageAsset::named(format("fw_f%02d.png", i)));
        july4_fireworks->setAnimationImages(std::move(frames));
        july4_fireworks->setAnimationDuration(1.6);
        july4_fireworks->startAnimating();
    }
}

// True means the chapter can be opened now. It may also start a download, so it is more than a
// query, and chapters with nothing to fetch answer true.
bool WorldViewController::checkIfResourcesAreDownloadedForChapter(int32_t chapter) {
    switch (chapter) {
        case 13: return tryToDownloadResourcesForChapter13();
        case 15: return tryToDownloadResourcesForChapterChristmas();
        case 16: return tryToDownloadResourcesForChapterEaster();
        case 17: return tryToDownloadResourcesForChapterJuly4();
        case 11:
        case 12:
            // Chapter 13's pictures are fetched ahead, while these are played.
            tryToDownloadResourcesForChapter13();
            // True whatever came of the fetch: chapters 11 and 12 do not depend on those pictures.
            return true;
        default: return true;
    }
}

bool WorldViewController::tryToDownloadResourcesForChapter13() { return ChapterDownloads::tryToDownloadResourcesForChapter13(); }

// ---- notifications ---------------------------------------------------------------

void WorldViewController::updateNotifications() {
    auto& centre = NotificationCenter::defaultCenter();
    // Runs on every appearance and every return to the foreground, so the old registrations go
    // first; without this each handler would run once more after every visit.
    centre.removeObserver(this);
    std::weak_ptr<ViewController> weak = weak_from_this();
    // Wraps a member handler so that the centre holds just a weak reference and the map is not
    // kept alive by its own observers. The cast is sound because the pointer was taken from this
    // very object.
    auto forward = [weak](void (W::*handler)(const Notification&)) {
        return [weak, handler](const Notification& n) {
            if (auto map = weak.lock()) (static_cast<W&>(*map).*handler)(n);
        };
    };
    centre.addObserver(this, "UpdateWorlds", forward(&W::receivedUpdateWorldsNotification));
    centre.addObserver(this, "UpdateDailyBonus", forward(&W::receivedUpdateDailyBonusNotification));
    // A purchase credited with no screen waiting for it (a late one, one at launch).
    centre.addObserver(this, ShopManager::kShopCreditedNotification, [weak](const Notification&) {
        if (auto map = weak.lock()) static_cast<W&>(*map).updateView();
    });
    centre.addObserver(this, kApplicationDidBecomeActive, [weak](const Notification&) {
        if (auto map = weak.lock()) static_cast<W&>(*map).appDidBecomeActive();
    });
    observing_ = true;
}

void WorldViewController::receivedUpdateWorldsNotification(const Notification& notification) {
    if (notification.name == "UpdateWorlds") showStarsAndLocksFromRecords();
}

void WorldViewController::receivedUpdateDailyBonusNotification(const Notification& notification) {
    if (notification.name == "UpdateDailyBonus") updateBadges();
}

// Time passed in the background can change timers, offers and unlocks, so the whole map is
// refreshed and not the counters alone.
void WorldViewController::appDidBecomeActive() {
    updateMainView(false);
    updateNotifications();
}

// ---- chapters and missions -------------------------------------------------------

void WorldViewController::goBack(View*) {
    dismissViewController(true);
    backClick();
}

void WorldViewController::goLoading() {
    auto loading = LoadingViewController::sharedLoadingViewController();
    loading->setParent(this);
    loading->goLoadingViewAnimated(false);
}

void WorldViewController::goChapterSlot(int slot) {
    const int32_t chapter = chapterForSlot(slot);
    if (!chapter) return;
    // Passes the chapter together with the method that starts it, so the gate can let the start
    // wait until its checks are done.
    goChapterSelector(chapter, indeedForChapter(chapter));
}

WorldViewController::Indeed WorldViewController::indeedForChapter(int32_t chapter) {
    // Indexed by chapter, unlike the handlers in makeBindings, which go by slot. Chapter 18 is
    // here although no slot of the map leads to it.
    static constexpr Indeed kIndeed[] = {
        nullptr,           &W::goChapter1Indeed,  &W::goChapter2Indeed,  &W::goChapter3Indeed,  &W::goChapter4Indeed,
        &W::goChapter5Indeed,  &W::goChapter6Indeed,  &W::goChapter7Indeed,  &W::goChapter8Indeed,  &W::goChapter9Indeed,
        &W::goChapter10Indeed, &W::goChapter11Indeed, &W::goChapter12Indeed, &W::goChapter13Indeed, &W::goChapter14Indeed,
        &W::goChapter15Indeed, &W::goChapter16Indeed, &W::goChapter17Indeed, &W::goChapter18Indeed};
    // Null for numbers outside the table; goChapterSelector tests for it before calling.
    return chapter >= 1 && chapter <= 18 ? kIndeed[chapter] : nullptr;
}

// The gate every chapter passes. The checks run from the most final to the least: held by the
// record, playable yet, unlocked, downloaded, and then the way in that the test group prescribes.
// Each refusal raises one alert and returns, so the player is told of a single obstacle at a time.
void WorldViewController::goChapterSelector(int32_t number, Indeed indeed) {
    // Played before the checks, so a refused tap is heard as well.
    forwardClick();
    auto& chapters = theRecord().chapters();
    if (number < 1 || size_t(number) > chapters.size() || !chapters[size_t(number - 1)]) {
        QM_LOG_ERROR("map: the record holds no chapter %d", int(number));
        return;
    }
    // A shared copy, so the chapter stays alive through the calls below even if the record
    // replaces its list.
    const std::shared_ptr<Chapter> chapter = chapters[size_t(number - 1)];
    // Tested before the lock, so nobody is asked to earn stars for a chapter that is not ready.
    if (!Chapter::canPlayChapter(number)) {
        popupDelayChapter();
        return;
    }
    const int32_t survival = Chapter::getChapterNumberBasedOnChapterClassType(typeid(Chapter_Infinity));
    const bool holiday = number == 15 || number == 16 || number == 17;
    const int mode = group(kABTest_NoSoftCurrencyMode);
    // Groups 1 and 3 enter by the mode screen and see exact counts of what is lacking. The other
    // groups get plain alerts and the older weapons screen.
    if (mode == 1 || mode == 3) {
        if (!chapter->isUnlocked()) {
            if (number == survival) {
                popUpLockedOrInAppStars(missingStarsToUnlockChapter(number));
            } else if (holiday) {
                popUpLockedHolidayChapter(missingStarsToUnlockChapterHoliday(number));
            } else {
                const int later = group(kABTest_unlockHolidaysLater);
                // In these groups achievements are asked for first, then the survival score, then
                // stars. The first that still lacks something gives the alert, and stars are the
                // fallback.
                if ((later == 4 || later == 5) && missingAchievementsToUnlockChapter(number) >= 1)
                    popUpLockedAchievements(missingAchievementsToUnlockChapter(number));
                else if ((later == 4 || later == 5) && missingSurvivalToUnlockChapter(number) >= 1)
                    popUpLockedSurvival(missingSurvivalToUnlockChapter(number), theRecord().infinity_maxScore());
                else
                    popUpLockedStars(missingStarsToUnlockChapter(number));
            }
            return;
        }
        if (!checkIfResourcesAreDownloadedForChapter(number)) {
            popUpDownload();
            return;
        }
        // When the fast track takes over, it has put up its own panel and the chapter must not
        // open behind it.
        if (shouldOfferFastTrackToEnterChapter(number)) return;
        goModeViewControllerForChapter(chapter);
        // Called after the mode screen has been given its chapter and opened, as it works on that
        // same shared controller.
        ModeViewController::sharedModeViewController()->showPossibleWeaponsForChapterByChapter(number, *chapter);
        return;
    }
    if (!chapter->isUnlocked()) {
        if (number == survival)
            popUpLockedOrInApp();
        else if (number == 15)
            popUpLockedHoliday();
        else if (number == 16)
            popUpLockedHoliday2();
        else if (number == 17)
            popUpLockedHoliday3();
        else
            popUpLocked();
        return;
    }
    if (!checkIfResourcesAreDownloadedForChapter(number)) {
        popUpDownload();
        return;
    }
    // The chapter starts straight away if the required weapon is in hand; otherwise the player is
    // sent to the weapons screen further down.
    if (chapter->hasEquippedRequiredWeapon()) {
        goLoading();
        // The chapter starts once the loading overlay has been drawn.
        std::weak_ptr<ViewController> weak = weak_from_this();
        // Holds the map weakly and copies the method pointer, so a map closed before the next turn
        // is simply left alone.
        RunLoop::main().after(0, [weak, indeed] {
            if (auto map = weak.lock(); map && indeed) (static_cast<W&>(*map).*indeed)();
        });
        return;
    }
    // Groups 1 and 3 have returned above, so goWeapons picks the same weapons controller that the
    // next line fills.
    goWeapons();
    WeaponsViewController::sharedWeaponsViewController()->showPossibleWeaponsForChapterByChapter(number, *chapter);
}

void WorldViewController::goChapterIndeed(int32_t chapter) { LevelManager::sharedLevelManager().goChapter(chapter); }

void WorldViewController::goModeViewControllerForChapter(const std::shared_ptr<Chapter>& chapter) {
    forwardClick();
    auto mode = ModeViewController::sharedModeViewController();
    mode->setParent(this);
    mode->setChapter(chapter);
    mode->goWeaponsViewAnimated(false);
    closePopUpRequiredWeapons();
}


// Attaches the list on first use and afterwards only raises it. The update comes last, so that it
// fills a list already in place and sized.
void WorldViewController::goPopupAchievements() {
    if (!achievementsListViewController_) achievementsListViewController_ = std::make_shared<AchievementsListViewController>();
    const std::shared_ptr<View>& list = achievementsListViewController_->view();
    list->setFrame(view()->frame());
    list->setFrame({{0, 0}, {Utils::getScreenWidth(), Utils::getScreenHeight()}});
    // Without this test, every opening would add the same view again.
    if (!view()->containsSubview(list.get())) view()->addSubview(list);
    view()->bringSubviewToFront(list.get());
    achievementsListViewController_->update();
}

void WorldViewController::dismissPopupAchievements(View*) { backClick(); }

// ---- the gate's alerts -----------------------------------------------------------

namespace {
// One value for the whole process rather than one per map. It carries the alert's kind from
// alert() to alertViewClickedButtonAtIndex, so a later alert with two buttons replaces it.
int& popUpTypeValue() {
    static int type = 0;
    return type;
}
}  // namespace

int WorldViewController::popUpType() { return popUpTypeValue(); }
void WorldViewController::setPopUpType(int type) { popUpTypeValue() = type; }

void WorldViewController::alert(const std::string& title, const std::string& message, const std::string& first,
                                const std::string& second, int type) {
    // Stored only when there is a second button, as that is the one button the handler acts on.
    // The kinds are 0 to buy survival, 1 to play it, 2 to open the achievements and 3 to reset the
    // story.
    if (!second.empty() && type >= 0) setPopUpType(type);
    std::vector<std::string> others;
    if (!second.empty()) others.push_back(second);
    AlertView::create(title, message, this, first, others)->show();
}

void WorldViewController::popupDelayChapter() {
    alert("Almost ready",
          "Next update COMING SOON with amazing new missions! Come back in a couple of days to check it out!", "OK");
}

void WorldViewController::popUpDownload() {
    alert("Download required!",
          "Connect to the internet to download the content of this chapter.\nThis may take a few moments to conclude.",
          "OK");
}

void WorldViewController::popUpLocked() {
    alert("Chapter locked!", "Complete previous missions to unlock this chapter.", "OK");
}

void WorldViewController::popUpLockedHoliday() {
    alert("Christmas Pack locked!", format("Please complete chapter %d to unlock it.", 4), "OK");
}

void WorldViewController::popUpLockedHoliday2() {
    alert("Easter Pack locked!", format("Please complete chapter %d to unlock it.", 4), "OK");
}

void WorldViewController::popUpLockedHoliday3() {
    alert("Holiday Pack locked!", format("Please complete chapter %d to unlock it.", 4), "OK");
}

void WorldViewController::popUpLockedOrInApp() {
    alert("Survival Mode locked!",
          "Complete previous missions to play in the special Survival Mode. Do you want to unlock it now?", "No, thanks",
          "Get it!", 0);
}

void WorldViewController::popUpLockedOrInAppStars(int32_t missingStars) {
    alert("Survival Mode locked!",
          format("You need %d more stars in the previous chapters to play in the special Survival Mode. Do you want "
                 "to unlock it now?",
                 missingStars),
          "No, thanks", "Unlock now!", 0);
}

void WorldViewController::popUpLockedStars(int32_t missingStars) {
    alert("Chapter locked!",
          format("You need %d more stars in the previous chapters to unlock it. Replay missions to get them.",
                 missingStars),
          "OK");
}

void WorldViewController::popUpLockedAchievements(int32_t missingAchievements) {
    alert("Chapter locked!",
          format("You must complete %d more achievements to unlock it. Replay missions to get them.",
                 missingAchievements),
          "Back to menu", "Check it out", 2);
}

void WorldViewController::popUpLockedSurvival(int32_t missingPoints, int32_t highScore) {
    char message[256];
    // The score to reach is the gap plus the present best: with 300 missing and a best of 700 the
    // text asks for 1000.
    std::snprintf(message, sizeof message,
                  "You must play Survival Mode and get a highscore of %d to unlock this chapter. Your current "
                  "highscore is %d.",
                  int(missingPoints + highScore), int(highScore));
    // Offers the way to survival only if it is open; otherwise the button would lead to just
    // another locked alert.
    if (isOpen(Chapter::getChapterNumberBasedOnChapterClassType(typeid(Chapter_Infinity))))
        alert("Chapter locked!", message, "Back to menu", "Try now", 1);
    else
        alert("Chapter locked!", message, "OK");
}

void WorldViewController::popUpLockedHolidayChapter(int32_t missingStars) {
    const int later = group(kABTest_unlockHolidaysLater);
    const int mode = group(kABTest_NoSoftCurrencyMode);
    // These groups unlock holidays by time, so the text tells how long is left and the number of
    // stars is not used.
    if ((later == 2 || later == 3) && (mode == 1 || mode == 3))
        alert("Chapter locked!", missingTimeToUnlockChapterHoliday(), "OK");
    else
        alert("Chapter locked!",
              format("You need %d more stars in the previous chapters to unlock it. Replay missions to get them.",
                     missingStars),
              "OK");
}

void WorldViewController::alertViewClickedButtonAtIndex(AlertView&, int buttonIndex) {
    // Index 0 is the first button, which declines or confirms; nothing needs doing for it. This
    // also keeps one-button alerts from acting on the kind left by an earlier one.
    if (buttonIndex != 1) return;
    switch (popUpType()) {
        case 0:
            // The cover stays up until one of the two shop callbacks takes it down.
            if (vi_loading) vi_loading->setHidden(false);
            // The shop gets a weak listener, so a purchase still under way does not keep a closed
            // map alive.
            ShopManager::sharedShopManager().buyProductFromExternalSourceWithListener(
                ShopManager::productIdForWord("survival"),
                std::weak_ptr<ShopEventListener>(std::static_pointer_cast<W>(shared_from_this())));
            break;
        // The number is the slot's: slot 6 holds chapter 14, survival, which is what alerts of
        // kind 1 invite the player to try.
        case 1: goChapter6(); break;
        case 2: goPopupAchievements(); break;
        case 3: resetStoryProgress(); break;
        default: break;
    }
}

void WorldViewController::resetStoryProgress() {
    auto& chapters = theRecord().chapters();
    // The story chapters only: survival, at 14, and the holidays from 15 on keep their stars and
    // locks. The second test covers a record with fewer chapters.
    for (int32_t n = 1; n <= 13 && size_t(n) <= chapters.size(); ++n) {
        Chapter& chapter = *chapters[size_t(n - 1)];
        chapter.setNStars(0);
        // Chapter 1 stays open, or there would be nothing left to play.
        if (n >= 2) chapter.setIsUnlocked(false);
    }
    // Both overrides are undone before the notification goes out, because its handler refreshes
    // the unlock state and saves the record.
    theRecord().setShouldUnlockAllChapters(false);
    theRecord().setUnlocked_chapter_forced(-1);
    // The map's own handler redraws the stars and locks and saves the record.
    NotificationCenter::defaultCenter().post("UpdateWorlds", this);
    hideFastTrack();
}


void WorldViewController::goToFaseFromButton(View*) {
    GameLogic::gameScreen().goToGameViewController();
    carregaFase();
}

void WorldViewController::carregaFase() { GameLogic::carregaFaseDoMundoReloadTextures(fase_, mundo_, true); }

void WorldViewController::carregaFase(int32_t mission) {
    // Remembered so that retry() and goToFaseFromButton() can load the same mission without being
    // told which.
    fase_ = mission;
    GameLogic::gameScreen().goToGameViewController();
    carregaFase();
}

void WorldViewController::retry() {
    // The running mission is ended before it is loaded again; fase_ and mundo_ are unchanged, so
    // the same one comes back.
    GameLogic::termina(false);
    carregaFase();
}

void WorldViewController::menu() {
    GameLogic::termina(true);
    GameLogic::gameScreen().dismissModalViewControllerAnimated(true);
}

// ---- two players and shop --------------------------------------------------------

void WorldViewController::updateMultiplayerDisplay() {
    group(kABTest_sniperMultiplayer);  // read for its bookkeeping; no group changes the entrance
    if (!btnMultiplayer || !viewMultiplayer) return;
    // The entrance is shown even while closed; the picture alone tells the two states apart.
    btnMultiplayer->setHidden(false);
    viewMultiplayer->setHidden(false);
    btnMultiplayer->setBackgroundImageForState(
        ImageAsset::named(TwoPlayerEntrance::isChapterOpen() ? "bt_survivalmulti.png" : "bt_survivalLockedmulti.png"),
        ControlStateNormal);
}

void WorldViewController::goMultiplayer(View*) {
    // The click is played only if the entrance accepts. The check is handed over as a function, so
    // it is made when the entrance asks for it.
    if (TwoPlayerEntrance::enter(*this, controladorProfile_, [this] { return checkIfShouldProceed(); }))
        forwardClick();
}

bool WorldViewController::checkIfShouldProceed() { return TwoPlayerEntrance::checkIfShouldProceed(configController_.get()); }

void WorldViewController::goWeapons(View*) {
    forwardClick();
    const int mode = group(kABTest_NoSoftCurrencyMode);
    // The same groups that goChapterSelector sends through the mode screen; the two tests have to
    // stay in step.
    if (mode == 1 || mode == 3)
        WeaponsViewController2::sharedWeaponsViewController2()->goWeaponsViewAnimatedWithParent(false, this);
    else
        WeaponsViewController::sharedWeaponsViewController()->goWeaponsViewAnimatedWithParent(false, this);
    // Closed as the weapons screen opens, so that the reminder is not still there on the way back.
    closePopUpRequiredWeapons();
}

void WorldViewController::goPopUpRequiredWeapons(View*) {
    showPopUp(vi_popUpRequiredWeapon.get());
}

void WorldViewController::closePopUpRequiredWeapons(View*) {
    if (vi_popUpRequiredWeapon) vi_popUpRequiredWeapon->setHidden(true);
}

void WorldViewController::goShopPopUp(View*) {
    forwardClick();
    ShopPopUpViewController::sharedShopPopUpViewController()->goShopPopUpViewAnimatedWithParent(false, this);
}

// ---- lives -----------------------------------------------------------------------

std::string WorldViewController::smallLivesPackProductId() { return ShopManager::productIdForWord("extralifesmall"); }
std::string WorldViewController::bigLivesPackProductId() { return ShopManager::productIdForWord("extralifebig"); }

void WorldViewController::goPopupLives(View*) { showPopupLives(); }

// Fills one pack's offer. A price may be absent, for instance while the shop has no answer from
// the store; the caption is then centred and the price left blank, but the pack stays on offer.
void WorldViewController::fillPackCaptions(const std::string& productId, int lives, Label& price, Label& top,
                                           Label& centre) {
    const auto text = ShopManager::sharedShopManager().priceStringForProductID(productId);
    price.setText(text.value_or(""));
    const std::string caption = format("GET %d", lives);
    top.setText(caption);
    centre.setText(caption);
    // With a price the caption sits above it; without one it takes the middle.
    const bool priced = text && !text->empty();
    top.setHidden(!priced);
    centre.setHidden(priced);
}

void WorldViewController::showPopupLives() {
    // All or nothing: with a single label lacking, the pop-up is not opened at all, and the code
    // after this can use every label without testing it.
    if (!vi_popup_life || !lb_popup_text || !lb_popup_lives || !lb_price_small || !lb_popup_small_top ||
        !lb_popup_small_center || !lb_price_big || !lb_popup_big_top || !lb_popup_big_center) {
        QM_LOG_ERROR("map: the layout has no lives pop-up");
        return;
    }
    showPopUp(vi_popup_life.get());
    const int lives = theRecord().livesRemaining();
    // Below 1 rather than equal to 0, so a negative count also reads as none left.
    lb_popup_text->setText(lives < 1 ? "No more lives left!" : "Get more lives!");
    lb_popup_lives->setText(format("%i", lives));
    fillPackCaptions(smallLivesPackProductId(), kSmallPackLives, *lb_price_small, *lb_popup_small_top,
                     *lb_popup_small_center);
    fillPackCaptions(bigLivesPackProductId(), kBigPackLives, *lb_price_big, *lb_popup_big_top, *lb_popup_big_center);
    const bool pad = Utils::isIPad();
    lb_popup_text->setFont(Font::named("Arvo-BoldItalic", pad ? 40 : 20));
    lb_popup_text->setTextColor(Color{1, 1, 1, 1});
    lb_popup_lives->setFont(Font::named("Arvo-BoldItalic", pad ? 56 : 30));
    for (Label* label : {lb_price_small.get(), lb_price_big.get()}) label->setFont(Font::named("Arvo-Bold", pad ? 28 : 14));
    for (Label* label : {lb_popup_small_top.get(), lb_popup_small_center.get(), lb_popup_big_top.get(),
                         lb_popup_big_center.get()})
        label->setFont(Font::named("Arvo-Bold", pad ? 32 : 16));
}

void WorldViewController::clicked_closePopup(View*) {
    if (vi_popup_life) vi_popup_life->setHidden(true);
    backClick();
}

void WorldViewController::clicked_shop2(View*) { buyLivesPack(smallLivesPackProductId()); }
void WorldViewController::clicked_shop10(View*) { buyLivesPack(bigLivesPackProductId()); }

void WorldViewController::buyLivesPack(const std::string& productId) {
    RecordsManager& record = theRecord();
    // The pack's origin: a purchase from the map adds 6 to the loader's codes.
    raisedIAPmode_ = record.IAPmode() == 0 || record.IAPmode() == 2;
    // A mode of 2 becomes 8 for the length of the purchase and goes back to 2 in either shop
    // callback. Modes other than 0 and 2 are left alone, and raisedIAPmode_ then stays false so
    // that nothing is subtracted later.
    if (raisedIAPmode_) record.setIAPmode(record.IAPmode() + 6);
    if (vi_loading) vi_loading->setHidden(false);
    backClick();
    // shared_from_this gives a pointer to a base class, so it is cast to the map first and from
    // there to the listener.
    auto self = std::static_pointer_cast<W>(shared_from_this());
    ShopManager::sharedShopManager().buyProductFromExternalSourceWithListener(
        productId, std::weak_ptr<ShopEventListener>(std::static_pointer_cast<ShopEventListener>(self)));
}

// Goes on from the purchase according to the product. The cover and the raised mode are dealt with
// first, for all products, because two of the branches leave the method early.
void WorldViewController::handleOnShopTransactionCompleted(const std::string& productId) {
    if (vi_loading) vi_loading->setHidden(true);
    RecordsManager& record = theRecord();
    if (raisedIAPmode_) {
        // Lowered again, so that a later purchase from the map reports its own origin.
        record.setIAPmode(record.IAPmode() - 6);
        raisedIAPmode_ = false;
    }
    // The shop credited each product and saved it before the store finished the
    // purchase; the map only shows it and goes on.
    const std::string word = ShopManager::wordOfProductId(productId).value_or("");
    if (productId == smallLivesPackProductId() || productId == bigLivesPackProductId()) {
        // The counters are read again after the credit, so the new lives show as soon as the
        // pop-up is gone.
        if (vi_popup_life) vi_popup_life->setHidden(true);
        updateView();
    } else if (word == "survival") {
        // Saved here because this branch returns before the common save at the end.
        if (!record.save()) QM_LOG_ERROR("map: the record could not be saved after a purchase");
        goLoading();
        std::weak_ptr<ViewController> weak = weak_from_this();
        // Waits one turn, as goChapterSelector does, so that the loading overlay is drawn before
        // the chapter starts.
        RunLoop::main().after(0, [weak] {
            if (auto map = weak.lock()) static_cast<W&>(*map).goChapter14Indeed();
        });
        return;
    } else if (word == "extrachances") {
        // Five tries bought; the weekly chapter starts at once with one of them.
        if (lb_weekly_chancesLeft) lb_weekly_chancesLeft->setText(format("%d", record.weekly_chances()));
        // The try is spent and saved before the chapter starts, so quitting during play does not
        // give it back.
        record.setWeekly_chances(record.weekly_chances() - 1);
        if (!record.save()) QM_LOG_ERROR("map: the record could not be saved after a purchase");
        goChapter18();
        return;
    } else if (word == "saveft" || word == "psychosniperft" || word == "magicsniperft" || word == "gausssniperft") {
        hideFastTrack();
    }
    // Reached by the lives packs, the fast track and any product not named above; the two branches
    // that start a chapter have already saved.
    if (!record.save()) QM_LOG_ERROR("map: the record could not be saved after a purchase");
}

// Undoes what the purchase had set, the cover and the raised mode, and credits nothing. The pop-up
// stays open for another attempt.
void WorldViewController::handleOnShopTransactionFailed(const std::string&) {
    if (vi_loading) vi_loading->setHidden(true);
    if (raisedIAPmode_) {
        theRecord().setIAPmode(theRecord().IAPmode() - 6);
        raisedIAPmode_ = false;
    }
}

// ---- server time and unlock rules ------------------------------------------------

NtpOffsetHolder& WorldViewController::ntpOffsetHolder() { return worldMapNtpOffset(); }

// The offset lives in a holder outside the map, so it outlasts any one map and can be read by the
// unlock rules.
void WorldViewController::setNtpOffset(double seconds) { ntpOffsetHolder().setNtpOffset(seconds); }
void WorldViewController::setNtpOffset_retrieved(bool retrieved) { ntpOffsetHolder().setNtpOffset_retrieved(retrieved); }
double WorldViewController::getNtpOffset() { return ntpOffsetHolder().getNtpOffset(); }
bool WorldViewController::getNtpOffset_retrieved() { return ntpOffsetHolder().getNtpOffset_retrieved(); }


// The qm:: prefix is needed here and in the forwards below: without it the name would find the
// member itself and call it without end.
int32_t WorldViewController::nEstrelas() { return qm::nEstrelas(); }
int32_t WorldViewController::nEstrelasMax() { return qm::nEstrelasMax(); }
int32_t WorldViewController::missingStarsToUnlockChapter(int32_t c) { return qm::missingStarsToUnlockChapter(c); }
int32_t WorldViewController::missingAchievementsToUnlockChapter(int32_t c) {
    return qm::missingAchievementsToUnlockChapter(c);
}
int32_t WorldViewController::missingSurvivalToUnlockChapter(int32_t c) { return qm::missingSurvivalToUnlockChapter(c); }
int32_t WorldViewController::achievementsRequiredToUnlockChapter(int32_t c) {
    return qm::achievementsRequiredToUnlockChapter(c);
}
int32_t WorldViewController::survivalRequiredToUnlockChapter(int32_t c) { return qm::survivalRequiredToUnlockChapter(c); }
int32_t WorldViewController::missingStarsToUnlockChapterHoliday(int32_t c) {
    return qm::missingStarsToUnlockChapterHoliday(c);
}
int32_t WorldViewController::chapterToUnlockHoliday(int32_t c) { return qm::chapterToUnlockHoliday(c); }
double WorldViewController::timeRemainingToUnlockHoliday() { return qm::timeRemainingToUnlockHoliday(); }
std::string WorldViewController::missingTimeToUnlockChapterHoliday() { return qm::missingTimeToUnlockChapterHoliday(); }
bool WorldViewController::canOfferUnlockChapters() { return qm::canOfferUnlockChapters(); }

}  // namespace qm
