// The map's offer badges (rocket launcher, gift cards, daily bonus, jackpot)
// with their countdowns, and the fast-track offer with its four panels.
#include <cmath>
#include <cstdio>

#include "core/Log.h"
#include "core/RunLoop.h"
#include "game/config/ABTestManagerSniper.h"
#include "game/records/Chapter.h"
#include "game/records/ChapterKinds.h"
#include "game/records/RecordsManager.h"
#include "game/screens/shop/BonusDailyViewController.h"
#include "game/screens/menus/ModeViewController.h"
#include "game/screens/map/WorldViewController.h"
#include "game/services/ChapterUnlockRules.h"
#include "game/services/OfferTimers.h"
#include "game/shop/ShopManager.h"
#include "game/support/SoundManager.h"
#include "game/support/Utils.h"
#include "ui/AlertView.h"
#include "ui/Font.h"
#include "ui/ImageAsset.h"
#include "ui/ImageView.h"
#include "ui/Label.h"

namespace qm {
namespace {

using W = WorldViewController;

RecordsManager& theRecord() { return RecordsManager::sharedRecordsManager(); }
int group(const char* key) { return ABTestManagerSniper::sharedABTestManager().getTestForTestKey(key); }
// Groups 1 and 3 of this test count as having no soft currency. The jackpot, gun of the week and
// fast-track offers all depend on it.
bool noSoftCurrencyMode() {
    const int mode = group(kABTest_NoSoftCurrencyMode);
    return mode == 1 || mode == 3;
}
// A failed save is logged and nothing more: the caller carries on with the changed record in
// memory. The text names the action for the log.
void save(const char* what) {
    if (!theRecord().save()) QM_LOG_ERROR("map: the record could not be saved after %s", what);
}
// Revealing a modal view goes through showPopUp; other cases set the hidden flag directly. The
// ImageView overload below has no such branch, and both ignore null.
void hide(const std::shared_ptr<View>& view, bool hidden) {
    if (view && !hidden && view->isModal()) WorldViewController::showPopUp(view.get());
    else if (view) view->setHidden(hidden);
}
void hide(const std::shared_ptr<ImageView>& view, bool hidden) {
    if (view) view->setHidden(hidden);
}
// Owning all three guns ends the fast-track offer and removes its badge; one or two of them are
// not enough.
bool ownsThePremiumGuns() {
    const RecordsManager& r = theRecord();
    return r.unlocked_gauss() && r.unlocked_magic() && r.unlocked_psycho();
}

// Whole days, hours, minutes and seconds of r, each truncated toward zero.
std::string giftCountdown(double r) {
    // Each unit is taken from what the larger ones leave. For 93784.9 seconds that gives 1 day, 2
    // hours, 3 minutes and 4 seconds, shown as "1d 02h 03m 04s".
    const long d = long(r / 86400), h = long((r - 86400.0 * double(d)) / 3600),
               m = long((r - 86400.0 * double(d) - 3600.0 * double(h)) / 60),
               s = long(r - 86400.0 * double(d) - 3600.0 * double(h) - 60.0 * double(m));
    char text[64];
    std::snprintf(text, sizeof text, "%ldd %02ldh %02ldm %02lds", d, h, m, s);
    return text;
}

// There is no day field, so hours run past 24: 90061 seconds becomes "25:01:01".
std::string rocketCountdown(double r) {
    const long h = long(r / 3600), m = long((r - 3600.0 * double(h)) / 60),
               s = long(r - 3600.0 * double(h) - 60.0 * double(m));
    char text[32];
    std::snprintf(text, sizeof text, "%02ld:%02ld:%02ld", h, m, s);
    return text;
}

}  // namespace

// ---- badges ----------------------------------------------------------------------

void WorldViewController::scheduleCheck(TimerId& timer, void (WorldViewController::*check)()) {
    (this->*check)();
    // The check has already run once by now, so its label is right without waiting a second. The
    // old timer is cancelled before its handle is overwritten; otherwise it would keep ticking
    // with no way to stop it.
    if (timer) RunLoop::main().cancel(timer);
    // The repeating timer must not keep the map alive, so it holds a weak pointer and does nothing
    // once the map is gone.
    std::weak_ptr<ViewController> weak = weak_from_this();
    timer = RunLoop::main().every(1.0, [weak, check] {
        if (auto map = weak.lock()) (static_cast<W&>(*map).*check)();
    });
}

// Clears the badges that give way to one another. The gift and fast-track badges are left out, so
// they can stay visible beside whichever of these is shown.
void WorldViewController::hideBadges() {
    hide(viewBonusSession, true);
    hide(viewOfferRocket, true);
    hide(viewDailyBonus, true);
    hide(vi_jackpot_badge, true);
}

// The order sets the priority. The rocket, daily bonus and jackpot updates call hideBadges before
// showing their own badge, so the later one wins: if the daily wheel and the jackpot are both due,
// only the jackpot badge remains of the two.
void WorldViewController::updateBadges() {
    updateBonusSession();
    updateOfferRocket();
    updateGiftCard();
    updateDailyBonus();
    updateJackpotBadge();
    updateFastTrackBadge();
}

void WorldViewController::updateBonusSession() { hide(viewBonusSession, true); }
void WorldViewController::checkBonusSession() { hide(viewBonusSession, true); }
void WorldViewController::setTimerBonusSession() { scheduleCheck(timerBonusSession, &W::checkBonusSession); }

void WorldViewController::updateWeeklyChallenge() {
    qm::shouldShowWeeklyChallenge();
    hide(vi_weekly_badge, true);
}
void WorldViewController::checkWeeklyChallenge() { updateWeeklyChallenge(); }
void WorldViewController::setTimerWeeklyChallenge() { scheduleCheck(timerWeeklyChallenge, &W::checkWeeklyChallenge); }

// The other badges are cleared even when the rocket is not on offer, so calling this alone can
// leave none of that group visible.
void WorldViewController::updateOfferRocket() {
    hideBadges();
    hide(viewOfferRocket, !shouldOfferRocketOnTheTop());
}

// The one-second check only refreshes the countdown or hides an ended offer. Revealing the badge
// is left to updateOfferRocket, so a tick cannot bring it back over another badge.
void WorldViewController::checkOfferRocket() {
    if (!shouldOfferRocketOnTheTop()) {
        hide(viewOfferRocket, true);
        return;
    }
    if (lb_timeShowOfferRocket) lb_timeShowOfferRocket->setText(rocketCountdown(timeRemainingToOfferRocket()));
}

void WorldViewController::setTimerOfferRocket() { scheduleCheck(timerOfferRocket, &W::checkOfferRocket); }

void WorldViewController::updateGiftCard() {
    // Cards are earned first, so that the two questions that follow see any card just gained.
    earnGiftCardsByTime();
    const bool five = shouldShowGiftCard5(), ten = shouldShowGiftCard10();
    if (five || ten) {
        hide(vi_gift_badge, false);
        // The notification mark means that both cards are available at once; with a single card it
        // stays hidden.
        hide(img_gift_notification, !(five && ten));
        updateGiftBadgeImage();
    } else {
        hide(vi_gift_badge, true);
    }
}

// The 5 card takes precedence when both are available. Pictures with an amount are used only for a
// store currency of USD; for other currencies the S and SS pictures stand in.
void WorldViewController::updateGiftBadgeImage() {
    if (!img_gift_badge) return;
    const bool dollars = ShopManager::sharedShopManager().getStoreCurrencyCode() == "USD";
    if (shouldShowGiftCard5())
        img_gift_badge->setImage(ImageAsset::named(dollars ? "gift_5_green.png" : "gift_S_green.png"));
    else if (shouldShowGiftCard10())
        img_gift_badge->setImage(ImageAsset::named(dollars ? "gift_10_red.png" : "gift_SS_red.png"));
}

// Runs each second while the gift timer is active. When neither card is left, it closes the pop-up
// as well as the badge, so an expired offer does not stay open.
void WorldViewController::checkOfferGiftCard() {
    const bool five = shouldShowGiftCard5(), ten = shouldShowGiftCard10();
    if (!five && !ten) {
        hide(vi_gift_badge, true);
        hide(vi_gift, true);
        return;
    }
    // The mark is only taken away here; updateGiftCard is what shows it.
    if (!(five && ten)) hide(img_gift_notification, true);
    updateGiftBadgeImage();
    // One label serves both cards: it follows the 10 card's time if that card was just unlocked,
    // and otherwise the 5 card's.
    const double r = justUnlockedGiftCard10() ? timeRemainingToGiftCard10() : timeRemainingToGiftCard5();
    if (lb_gift_timer) lb_gift_timer->setText(giftCountdown(r));
}

void WorldViewController::setTimerOfferGiftCard() { scheduleCheck(timerGiftCard, &W::checkOfferGiftCard); }

// Starting the timer also runs the check at once, so the countdown is filled in as the pop-up
// opens, or the pop-up is closed again if no card is available.
void WorldViewController::showGiftPopUp() {
    hide(vi_gift, false);
    setTimerOfferGiftCard();
}

// Pressing the badge takes the shop route directly and does not open the gift pop-up.
void WorldViewController::clicked_showGift(View*) { clicked_goToShopGift(); }

void WorldViewController::clicked_goToShopGift(View*) {
    hide(vi_gift, true);
    goWeapons();
}

void WorldViewController::clicked_closeGift(View*) { hide(vi_gift, true); }

// The other badges are cleared only if the wheel is offered; otherwise just this badge is hidden
// and the one chosen before it is kept.
void WorldViewController::updateDailyBonus() {
    if (BonusDailyViewController::isWheelOffered()) {
        hideBadges();
        hide(viewDailyBonus, false);
    } else {
        hide(viewDailyBonus, true);
    }
}

namespace {
// The jackpot uses groups 4 and 5 and the gun of the week 6 and 7 of the same test, so at most one
// of the two functions is true for a player.
bool jackpotGroups() {
    const int g = group(kABTest_returnRateTest);
    return (g == 4 || g == 5) && noSoftCurrencyMode();
}
bool gunOfTheWeekGroups() {
    const int g = group(kABTest_returnRateTest);
    return (g == 6 || g == 7) && noSoftCurrencyMode();
}
}  // namespace

// One badge serves two offers. The jackpot needs its groups, the ponzi flag and an unfinished
// rocket; the gun of the week needs its own groups and a status from 2 to 7. With neither, only
// this badge is hidden and the others are untouched.
void WorldViewController::updateJackpotBadge() {
    const RecordsManager& r = theRecord();
    const bool jackpot = jackpotGroups() && r.alreadyPlayed_ponzi() && !r.unlocked_rocket();
    const bool gunOfTheWeek =
        gunOfTheWeekGroups() && r.gunOfTheWeek_status() >= 2 && r.gunOfTheWeek_status() <= 7;
    if (!jackpot && !gunOfTheWeek) {
        hide(vi_jackpot_badge, true);
        return;
    }
    hideBadges();
    hide(vi_jackpot_badge, false);
    // The badge shows progress: a part's picture is visible once that part is owned.
    hide(img_jackpot_badge_body, !r.unlocked_rocket_body());
    hide(img_jackpot_badge_scope, !r.unlocked_rocket_scope());
    hide(img_jackpot_badge_amno, !r.unlocked_rocket_amno());
    hide(img_jackpot_badge_grip, !r.unlocked_rocket_grip());
}

// Since the groups do not overlap, at most one view opens. For the jackpot that is the list of
// remaining parts, not the machine itself.
void WorldViewController::clicked_jackpot_badge(View*) {
    if (jackpotGroups()) showJackpotRemaining();
    if (gunOfTheWeekGroups()) showGunOfTheWeekNextSteps();
}

// ---- fast track ------------------------------------------------------------------

namespace {
constexpr int32_t kLastStoryChapter = 13;
// Turns a chapter number counted from 1 into a list index, so chapter 4 is entry 3. A number
// outside the list gives null, which the caller must check.
Chapter* storyChapter(int32_t n) {
    auto& chapters = theRecord().chapters();
    return n >= 1 && size_t(n) <= chapters.size() ? chapters[size_t(n - 1)].get() : nullptr;
}
}  // namespace

bool WorldViewController::fastTrackExists() {
    const int fast = group(kABTest_fastTrack);
    return (fast == 2 || fast == 3) && noSoftCurrencyMode();
}

// More than a question: when it returns true the offer has been recorded and its panel is already
// open. When it returns false nothing in the record has changed. It applies to chapters 5 to 9 and
// at most once a session.
bool WorldViewController::shouldOfferFastTrackToEnterChapter(int32_t n) {
    if (!fastTrackExists() || n < 5 || n > 9) return false;
    RecordsManager& r = theRecord();
    if (r.offeredFastTrackInThisSession() || !qm::canOfferUnlockChapters()) return false;
    if (ownsThePremiumGuns()) return false;
    if (!getNtpOffset_retrieved()) return false;
    // Kept so that the back button can name this chapter and go on into it.
    invitedFastTrackFromChapter_ = n;
    // Moves to the next of three sets and wraps round: 1 becomes 2, 2 becomes 3, and 3 would
    // become 4 and so returns to 1. showFastTrackAttention reads the set to choose its name and
    // picture.
    r.setFastTrackChapter(r.fastTrackChapter() + 1 > 3 ? 1 : r.fastTrackChapter() + 1);
    r.setOfferedFastTrackInThisSession(true);
    save("the fast-track offer");
    showFastTrackOffer();
    return true;
}

// The badge is a way back to an offer already made, so it needs the session flag that
// shouldOfferFastTrackToEnterChapter sets. It also asks for at least one star in chapter 4; a
// missing chapter 4 counts as not earned.
void WorldViewController::updateFastTrackBadge() {
    const Chapter* four = storyChapter(4);
    const bool shown = fastTrackExists() && theRecord().offeredFastTrackInThisSession() &&
                       qm::canOfferUnlockChapters() && four && four->nStars() >= 1 && !ownsThePremiumGuns() &&
                       getNtpOffset_retrieved();
    hide(vi_fastTrack_badge, !shown);
}

// Status 1 opens the congratulations and -1 the save offer. Any other value closes the fast track,
// which also writes status 0 and saves the record.
void WorldViewController::updateFastTrack() {
    switch (theRecord().fastTrackStatus()) {
        case 1: showFastTrackCongratulations(); break;
        case -1: showFastTrackSave(); break;
        default: hideFastTrack(); break;
    }
}

void WorldViewController::hideFastTrack() {
    // Without this reset the next updateFastTrack would open the same result panel again.
    theRecord().setFastTrackStatus(0);
    save("closing the fast track");
    hide(vi_fastTrack, true);
    updateFastTrackBadge();
}

// Opens the outer view and exactly the given panel, hiding its siblings by comparing pointers.
// Switching between panels therefore needs no separate closing step.
void WorldViewController::showFastTrackPanel(const std::shared_ptr<View>& panel) {
    hide(vi_fastTrack, false);
    for (const auto* each : {&vi_fastTrack_offer, &vi_fastTrack_attention, &vi_fastTrack_congratulations,
                             &vi_fastTrack_save})
        hide(*each, each->get() != panel.get());
}

void WorldViewController::showFastTrackOffer() {
    showFastTrackPanel(vi_fastTrack_offer);
    if (lb_fastTrack_offer_title) lb_fastTrack_offer_title->setFont(Font::named("Arvo-BoldItalic", Utils::isIPad() ? 32 : 17));
    if (lb_fastTrack_offer) lb_fastTrack_offer->setText("YOU CAN PLAY A LEVEL FROM THE LATEST CHAPTERS RIGHT NOW");
    if (lb_fastTrack_offer_button) {
        char text[64];
        std::snprintf(text, sizeof text, "BACK TO CHAPTER %d", int(invitedFastTrackFromChapter_));
        // A number below 1 means the offer was not reached through a chapter, as
        // clicked_fastTrack_badge marks with -1. With 5 stored the button reads "BACK TO CHAPTER
        // 5".
        lb_fastTrack_offer_button->setText(invitedFastTrackFromChapter_ < 1 ? std::string("BACK TO MENU") : text);
    }
}

void WorldViewController::showFastTrackAttention() {
    showFastTrackPanel(vi_fastTrack_attention);
    // Sets 2 and 3 have names of their own and share the generic picture; any other value,
    // including 1, is treated as the first set.
    const int set = theRecord().fastTrackChapter();
    const char* name = set == 2 ? "Street Racing" : set == 3 ? "Time is money" : "Extra-Terrestrial";
    const char* picture = set == 2 || set == 3 ? "briefing_generic.png" : "briefing_et.png";
    if (lb_fastTrack_attention) lb_fastTrack_attention->setText(name);
    if (img_fastTrack_attention) img_fastTrack_attention->setImage(ImageAsset::named(picture));
}

void WorldViewController::showFastTrackCongratulations() { showFastTrackPanel(vi_fastTrack_congratulations); }

// Returns the text to show and the word for the product to buy. The first gun not owned is chosen
// in the order psycho, magic, gauss; the last is also the fallback, so the result is never empty.
std::pair<std::string, std::string> WorldViewController::fastTrackSaveGun() {
    const RecordsManager& r = theRecord();
    if (!r.unlocked_psycho()) return {"Get a Psycho Vuvire and unlock all levels FOR FREE!", "psychosniperft"};
    if (!r.unlocked_magic()) return {"Get a Shotgun Vuvire and unlock all levels FOR FREE!", "magicsniperft"};
    return {"Get a Super Rifle and unlock all levels FOR FREE!", "gausssniperft"};
}

void WorldViewController::showFastTrackSave() {
    showFastTrackPanel(vi_fastTrack_save);
    if (lb_fastTrack_save_gun) lb_fastTrack_save_gun->setText(fastTrackSaveGun().first);
}

void WorldViewController::clicked_fastTrack_badge(View*) {
    // Drops any chapter remembered from an earlier offer, so that going back merely closes the
    // panel and does not enter that chapter.
    invitedFastTrackFromChapter_ = -1;
    showFastTrackOffer();
}

namespace {
// Into chapter n's weapon choice, as the chapter gate goes on.
void enterThroughWeaponChoice(W& map, int32_t n) {
    // The number is checked against the record before navigating, so a missing chapter leaves the
    // player on the map with a logged error.
    auto& chapters = theRecord().chapters();
    if (n < 1 || size_t(n) > chapters.size() || !chapters[size_t(n - 1)]) {
        QM_LOG_ERROR("map: the record holds no chapter %d for the fast track", int(n));
        return;
    }
    // Holding its own shared pointer keeps the chapter alive through the screen change, even if
    // the record's list were altered meanwhile.
    const std::shared_ptr<Chapter> chapter = chapters[size_t(n - 1)];
    map.goModeViewControllerForChapter(chapter);
    ModeViewController::sharedModeViewController()->showPossibleWeaponsForChapterByChapter(n, *chapter);
}
}  // namespace

// Declining the offer still lets the player go on: after closing, the chapter that led to it is
// entered. hideFastTrack leaves the remembered number alone, so it can be read afterwards.
void WorldViewController::clicked_fastTrack_offer_back(View*) {
    hideFastTrack();
    if (invitedFastTrackFromChapter_ >= 1) enterThroughWeaponChoice(*this, invitedFastTrackFromChapter_);
}

void WorldViewController::clicked_fastTrack_offer_accept(View*) { showFastTrackAttention(); }
void WorldViewController::clicked_fastTrack_attention_back(View*) { showFastTrackOffer(); }

void WorldViewController::clicked_fastTrack_attention_accept(View*) {
    // The number is looked up by the chapter's class rather than written here, so it follows the
    // chapter table.
    const int32_t n = Chapter::getChapterNumberBasedOnChapterClassType(typeid(Chapter_FastTrack));
    hideFastTrack();
    enterThroughWeaponChoice(*this, n);
}

void WorldViewController::clicked_fastTrack_congratulations_ok(View*) { hideFastTrack(); }

// The loading view goes up before the purchase starts, and the map is handed over as listener for
// the shop's events. Nothing is unlocked in this method.
void WorldViewController::buyFromMap(const std::string& word) {
    hide(vi_loading, false);
    // shared_from_this requires that the map is already owned by a shared pointer. The listener is
    // passed as a weak pointer, so a purchase under way does not by itself hold the map.
    auto self = std::static_pointer_cast<W>(shared_from_this());
    ShopManager::sharedShopManager().buyProductFromExternalSourceWithListener(
        ShopManager::productIdForWord(word),
        std::weak_ptr<ShopEventListener>(std::static_pointer_cast<ShopEventListener>(self)));
}

// The gun is worked out again at the press by the same function that supplied the text, so the two
// agree as long as the owned guns have not changed in between.
void WorldViewController::clicked_fastTrack_save_gun(View*) { buyFromMap(fastTrackSaveGun().second); }
void WorldViewController::clicked_fastTrack_save_pay(View*) { buyFromMap("saveft"); }

void WorldViewController::clicked_fastTrack_save_lose(View*) {
    // The type is set before the alert is shown, with the map as its delegate. This method only
    // asks the question; no progress is reset here.
    setPopUpType(3);
    AlertView::create("Are you sure?", "If you leave this screen, your whole progress in the game WILL BE LOST!", this,
                      "Back to offer", {"Reset my progress"})
        ->show();
}

}  // namespace qm
