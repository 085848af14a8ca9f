// What the map announces after a chapter's first completion (the weekly panel,
// a gift card, the rocket-parts machine or the chapter's achievements), the
// interstitial when nothing is announced, the achievement rows' fillers, and
// the gun of the week's and crazy offer's views.
#include <array>
#include <cstdio>
#include <memory>
#include <string>
#include <typeinfo>

#include "core/Calendar.h"
#include "core/Log.h"
#include "game/config/ABTestManagerSniper.h"
#include "game/config/UserRetentionManager.h"
#include "game/engine/Level.h"
#include "game/engine/LevelManager.h"
#include "game/records/Chapter.h"
#include "game/records/ChapterKinds.h"
#include "game/records/RecordsManager.h"
#include "game/screens/menus/MissionViewController.h"
#include "game/screens/map/WorldViewController.h"
#include "game/services/OfferTimers.h"
#include "game/shop/ShopManager.h"
#include "game/support/SoundManager.h"
#include "game/support/Utils.h"
#include "libs/ads/AdsController.h"
#include "ui/Button.h"
#include "ui/Font.h"
#include "ui/ImageAsset.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/LayoutBindings.h"

namespace qm {

using W = WorldViewController;

namespace {

RecordsManager& record() { return RecordsManager::sharedRecordsManager(); }
int group(const char* key) { return ABTestManagerSniper::sharedABTestManager().getTestForTestKey(key); }
// Values 1 and 3 of this test count as the mode. The answer switches the achievement wording from
// coins to collecting and is one of the two conditions in jackpotGroups.
bool noSoftCurrencyMode() {
    const int mode = group(kABTest_NoSoftCurrencyMode);
    return mode == 1 || mode == 3;
}
// Both tests must agree. Group 4 or 5 of the return-rate test is not enough unless
// noSoftCurrencyMode also holds.
bool jackpotGroups() {
    const int g = group(kABTest_returnRateTest);
    return (g == 4 || g == 5) && noSoftCurrencyMode();
}
// A failed save is logged and nothing more. The caller carries on, and the change it made to the
// shared record stays in memory.
void save(const char* what) {
    if (!record().save()) QM_LOG_ERROR("map: the record could not be saved after %s", what);
}
// Null views are ignored, so callers can pass optional outlets unchecked. A modal view is shown
// through showPopUp instead of by clearing its hidden flag, but hiding goes through setHidden for
// every view, modal or not.
template <class V>
void show(const std::shared_ptr<V>& view, bool shown) {
    if (view && shown && view->isModal()) WorldViewController::showPopUp(view.get());
    else if (view) view->setHidden(!shown);
}
// A view that was never bound counts as not shown.
template <class V>
bool isShown(const std::shared_ptr<V>& view) {
    return view && !view->isHidden();
}
void text(const std::shared_ptr<Label>& label, const std::string& value) {
    if (label) label->setText(value);
}
void picture(const std::shared_ptr<ImageView>& view, const char* name) {
    if (view) view->setImage(ImageAsset::named(name));
}
// The pattern must hold exactly one int conversion, because value is the only argument passed.
// Output longer than 159 characters is cut off by snprintf rather than overflowing the buffer.
std::string printed(const char* pattern, int value) {
    char out[160];
    std::snprintf(out, sizeof out, pattern, value);
    return out;
}

int32_t chapterNumberOf(const std::type_info& kind) { return Chapter::getChapterNumberBasedOnChapterClassType(kind); }
// Holiday chapters are recognised by the number their class maps to, so no chapter number is fixed
// here.
bool isHolidayChapter(int32_t n) {
    return n == chapterNumberOf(typeid(Chapter_Christmas)) || n == chapterNumberOf(typeid(Chapter_Easter)) ||
           n == chapterNumberOf(typeid(Chapter_July4));
}
// Chapter numbers start at 1 and the list at 0, so chapter 1 is element 0. Zero, negative and too
// large numbers give null, and the n >= 1 test must come before the cast to size_t. The pointer is
// borrowed from the record's list, so callers must not delete it.
Chapter* recordChapter(int32_t n) {
    auto& chapters = record().chapters();
    return n >= 1 && size_t(n) <= chapters.size() ? chapters[size_t(n - 1)].get() : nullptr;
}

// The order body, scope, amno, grip is shared with the picture and label arrays below, which are
// indexed in step with this one. Changing it here alone would pair a part with another part's
// view.
std::array<bool, 4> ownedParts() {
    const RecordsManager& r = record();
    return {r.unlocked_rocket_body(), r.unlocked_rocket_scope(), r.unlocked_rocket_amno(), r.unlocked_rocket_grip()};
}

}  // namespace

// ---- bindings ----------------------------------------------------------------------

void W::addAnnouncementBindings(LayoutBindings& b) {
    // The strings are the names used on the layout side, so renaming a member alone must not
    // change them. An outlet that stays unbound is null, which is why the code below goes through
    // the null-checking helpers show, text and picture.
    b.optionalOutlet("vi_achievementsUnlocked", &W::vi_achievementsUnlocked)
        .optionalOutlet("lb_achievementsUnlockedTitle", &W::lb_achievementsUnlockedTitle)
        .optionalOutlet("lb_achievementsUnlocked", &W::lb_achievementsUnlocked)
        .optionalOutlet("bt_achievementsClose", &W::bt_achievementsClose)
        .optionalOutlet("vi_gunOfTheWeek", &W::vi_gunOfTheWeek)
        .optionalOutlet("vi_gunOfTheWeek_reward", &W::vi_gunOfTheWeek_reward)
        .optionalOutlet("vi_gunOfTheWeek_remaining", &W::vi_gunOfTheWeek_remaining)
        .optionalOutlet("vi_gunOfTheWeek_nextSteps", &W::vi_gunOfTheWeek_nextSteps)
        .optionalOutlet("vi_crazyOffer", &W::vi_crazyOffer)
        .optionalOutlet("lb_gunOfTheWeek_reward_title", &W::lb_gunOfTheWeek_reward_title)
        .optionalOutlet("lb_gunOfTheWeek_remaining_title", &W::lb_gunOfTheWeek_remaining_title)
        .optionalOutlet("lb_gunOfTheWeek_remaining_next", &W::lb_gunOfTheWeek_remaining_next)
        .optionalOutlet("lb_gunOfTheWeek_nextSteps_body", &W::lb_gunOfTheWeek_nextSteps_body)
        .optionalOutlet("lb_gunOfTheWeek_nextSteps_scope", &W::lb_gunOfTheWeek_nextSteps_scope)
        .optionalOutlet("lb_gunOfTheWeek_nextSteps_amno", &W::lb_gunOfTheWeek_nextSteps_amno)
        .optionalOutlet("lb_gunOfTheWeek_nextSteps_grip", &W::lb_gunOfTheWeek_nextSteps_grip)
        .optionalOutlet("img_gunOfTheWeek_reward_body", &W::img_gunOfTheWeek_reward_body)
        .optionalOutlet("img_gunOfTheWeek_reward_scope", &W::img_gunOfTheWeek_reward_scope)
        .optionalOutlet("img_gunOfTheWeek_reward_amno", &W::img_gunOfTheWeek_reward_amno)
        .optionalOutlet("img_gunOfTheWeek_reward_grip", &W::img_gunOfTheWeek_reward_grip)
        .optionalOutlet("img_gunOfTheWeek_remaining_body", &W::img_gunOfTheWeek_remaining_body)
        .optionalOutlet("img_gunOfTheWeek_remaining_scope", &W::img_gunOfTheWeek_remaining_scope)
        .optionalOutlet("img_gunOfTheWeek_remaining_amno", &W::img_gunOfTheWeek_remaining_amno)
        .optionalOutlet("img_gunOfTheWeek_remaining_grip", &W::img_gunOfTheWeek_remaining_grip)
        .optionalOutlet("img_gunOfTheWeek_nextSteps_body", &W::img_gunOfTheWeek_nextSteps_body)
        .optionalOutlet("img_gunOfTheWeek_nextSteps_scope", &W::img_gunOfTheWeek_nextSteps_scope)
        .optionalOutlet("img_gunOfTheWeek_nextSteps_amno", &W::img_gunOfTheWeek_nextSteps_amno)
        .optionalOutlet("img_gunOfTheWeek_nextSteps_grip", &W::img_gunOfTheWeek_nextSteps_grip)
        .action("dismissAchievementUnlocked", &W::dismissAchievementUnlocked)
        .action("closeMultiplayerPopup", &W::closeMultiplayerPopup)
        .action("clicked_gunOfTheWeek_reward", &W::clicked_gunOfTheWeek_reward)
        .action("clicked_gunOfTheWeek_remaining", &W::clicked_gunOfTheWeek_remaining)
        .action("clicked_gunOfTheWeek_NextSteps", &W::clicked_gunOfTheWeek_NextSteps)
        .action("clicked_crazyOffer_ok", &W::clicked_crazyOffer_ok);
}

// ---- the announcement ----------------------------------------------------------------

namespace {

// The gift pop-up's text and picture for a card by the store's currency.
void fillGiftPopUp(W& map, bool tenCard) {
    // An amount in dollars is named only when the store's currency is USD. Other currencies get
    // wording and pictures without a figure.
    const bool dollars = ShopManager::sharedShopManager().getStoreCurrencyCode() == "USD";
    if (tenCard) {
        text(map.lb_gift, dollars ? "You've just earned 10 dollars to use in the Gun Shop"
                                  : "You earned a double gift card to use in the Gun Shop");
        picture(map.img_gift, dollars ? "gift_10_red.png" : "gift_SS_red.png");
    } else {
        text(map.lb_gift, dollars ? "You've just earned 5 dollars to use in the Gun Shop"
                                  : "You've just earned a gift card to use in the Gun Shop");
        picture(map.img_gift, dollars ? "gift_5_green.png" : "gift_S_green.png");
    }
}

// Records when a card was earned; without a retention manager the card still
// counts, timed from the install-based rules.
void stampGiftCard(bool tenCard) {
    // The caller has already stored and saved the card's status, so returning early here loses
    // only the date, not the card.
    UserRetentionManager* manager = UserRetentionManager::current().get();
    if (!manager) {
        QM_LOG_ERROR("map: no retention manager to date the gift card earned now");
        return;
    }
    const Value::Date now{networkNow()};
    tenCard ? manager->setTimeUnlockedGiftCard10(now) : manager->setTimeUnlockedGiftCard5(now);
    manager->save();
}

// A pending wait arrives as a negative day count: -1 gives the "tomorrow" text, and -3 is negated
// to print "Come back in 3 days". When canPlay is true, days is not looked at.
std::string achievementsText(int32_t n, bool canPlay, int32_t days) {
    const bool collect = noSoftCurrencyMode();
    if (canPlay) {
        // Holiday chapters are called "this chapter" instead of being given their number.
        if (isHolidayChapter(n))
            return collect ? "Now you can collect\nachievements on this chapter"
                           : "Now you can earn more\ncoins on this chapter";
        return printed(collect ? "Now you can collect\nachievements on chapter %i" : "Now you can earn more\ncoins on chapter %i",
                       int(n));
    }
    if (days == -1)
        return collect ? "Come back tomorrow to collect\nachievements on this chapter"
                       : "Come back tomorrow to earn\nmore coins on this chapter";
    return printed(collect ? "Come back in %d days to collect\nachievements on this chapter"
                           : "Come back in %d days to earn\nmore coins on this chapter",
                   int(-days));
}

}  // namespace

// The branches run in order of priority and the first match wins: weekly chapter, 5 card, 10 card,
// rocket machine, a gun of the week view already open, then the plain achievements text. The
// achievements view is shown up front, and every branch except the last hides it again, so a new
// branch must do the same if it announces something else.
void W::goAchievementUnlocked(int32_t n) {
    show(vi_achievementsUnlocked, true);
    // Cleared on every call, so the flag ends up true only when this very completion earned the 10
    // card.
    setJustUnlockedGiftCard10(false);
    RecordsManager& r = record();
    // Worked out once before the branches, since the gift card branches use it too. It is false as
    // soon as the whole rocket is unlocked.
    const bool jackpotDue = jackpotGroups() && !r.unlocked_rocket();
    if (n == chapterNumberOf(typeid(Chapter_Weekly))) {
        show(vi_achievementsUnlocked, false);
        if (r.weekly_status() == 2) {
            show(vi_weekly, false);
        } else {
            // The panel is refreshed before it is shown so that it doesn't open with old content.
            // A weekly status of 2 skips both steps and keeps it hidden.
            updateWeeklyView();
            show(vi_weekly, true);
        }
        QM_LOG_INFO("map: weekly chapter completed, panel %s", r.weekly_status() == 2 ? "hidden" : "shown");
    } else if (canOfferGiftCard() && n == 2 && r.giftCard5_status() == 0) {
        // Status 0 is required to get here and 1 is written below, so finishing chapter 2 again
        // falls through to the later branches instead of granting a second card.
        show(vi_achievementsUnlocked, false);
        // Earning both cards ends with the 5 card at 1 and the 10 card at 2, in either order. If
        // chapter 4 came first, the 10 card is at 1 and moves to 2 here; if chapter 2 came first,
        // the chapter 4 branch writes 2 directly.
        if (r.giftCard10_status() == 1) r.setGiftCard10_status(2);
        r.setGiftCard5_status(1);
        save("earning the 5 card");
        // The date is stored before the offer timer is set and the gift card view updated, so both
        // run with the new status and time in place.
        stampGiftCard(false);
        setTimerOfferGiftCard();
        updateGiftCard();
        fillGiftPopUp(*this, false);
        show(vi_gift, true);
        QM_LOG_INFO("map: chapter 2 earned the 5 gift card");
        // The machine comes in addition to the gift pop-up, because the separate jackpotDue branch
        // below can't be reached once a card was earned.
        if (jackpotDue) showJackpotMachine();
    } else if (canOfferGiftCard() && n == 4 && r.giftCard10_status() == 0) {
        show(vi_achievementsUnlocked, false);
        setJustUnlockedGiftCard10(true);
        // The counterpart of the step in the chapter 2 branch: with the 5 card at 1 this card
        // starts at 2, otherwise at 1.
        r.setGiftCard10_status(r.giftCard5_status() == 1 ? 2 : 1);
        save("earning the 10 card");
        stampGiftCard(true);
        setTimerOfferGiftCard();
        updateGiftCard();
        fillGiftPopUp(*this, true);
        show(vi_gift, true);
        QM_LOG_INFO("map: chapter 4 earned the 10 gift card");
        if (jackpotDue) showJackpotMachine();
    } else if (jackpotDue) {
        show(vi_achievementsUnlocked, false);
        showJackpotMachine();
    } else if (isShown(vi_gunOfTheWeek)) {
        // An open gun of the week view takes precedence, so no achievements text is put over it.
        show(vi_achievementsUnlocked, false);
    } else {
        // canPlay picks both the title and the wording, while days matters only for the "come
        // back" texts.
        const bool canPlay = Chapter::canPlayAchievementsOfChapter(n);
        const int32_t days = Chapter::fullDaysSinceUnlockedAchievementsOfChapter(n);
        text(lb_achievementsUnlocked, achievementsText(n, canPlay, days));
        text(lb_achievementsUnlockedTitle, canPlay ? "ACHIEVEMENTS UNLOCKED!" : "ACHIEVEMENTS");
        show(bt_achievementsClose, false);
        QM_LOG_INFO("map: achievements pop-up for chapter %d: %s", int(n),
                    excerpt(achievementsText(n, canPlay, days), 120).c_str());
    }
    // The fonts are set on every path, including those that hid the view. iPad gets 28 and 38
    // points, other devices 15 and 20.
    const bool tablet = Utils::isIPad();
    if (lb_achievementsUnlocked) lb_achievementsUnlocked->setFont(Font::named("Arvo-Italic", tablet ? 28 : 15));
    if (lb_achievementsUnlockedTitle)
        lb_achievementsUnlockedTitle->setFont(Font::named("Arvo-BoldItalic", tablet ? 38 : 20));
}

// The sound is played once, as the last argument turns looping off. The sender is not used, so the
// call works from any button.
void W::dismissAchievementUnlocked(View*) {
    SoundManager::playSoundFileFormatInLoop("loading_2", "wav", false);
    show(vi_achievementsUnlocked, false);
}

void W::closeMultiplayerPopup(View* sender) { dismissAchievementUnlocked(sender); }

void W::goInterstitialAtViewController(ViewController* viewController) {
    // The same rule as the briefing's: the free edition, nothing bought, no rating due.
    if (!MissionViewController::interstitialsAllowed()) return;
    AdsController::instance().showInterstitialAtLocationAtViewController("backToMenu", viewController);
}

// ---- the achievement rows ------------------------------------------------------------

void W::updateAchievementsTextForChapter(int32_t n, const std::array<std::shared_ptr<Label>, 5>& labels) {
    // A chapter number outside the record is treated like a chapter without stars: all five rows
    // read "Locked".
    const Chapter* chapter = recordChapter(n);
    const bool locked = !chapter || chapter->nStars() < 1;
    for (int i = 0; i < 5; ++i) {
        if (!labels[size_t(i)]) continue;
        if (locked) {
            labels[size_t(i)]->setText("Locked");
            continue;
        }
        // Row i belongs to level i + 1, so the first label describes level 1. A missing level or
        // one without an achievement text blanks the label, so no text from an earlier chapter
        // stays behind.
        const std::shared_ptr<Level> level = LevelManager::levelFromIntAndChapter(i + 1, n);
        labels[size_t(i)]->setText(level ? level->achievementString().value_or("") : "");
    }
}

void W::updateAchievementsRewardsForChapter(int32_t n, const std::array<std::shared_ptr<Label>, 5>& labels,
                                            const std::array<std::shared_ptr<ImageView>, 5>& coins,
                                            const std::shared_ptr<Label>& chapterLabel,
                                            const std::shared_ptr<ImageView>& chapterCoin,
                                            const std::array<std::shared_ptr<ImageView>, 3>& stars) {
    // Clearing comes first because the loop at the end writes only rewards still to be earned.
    // Rows already accomplished rely on this to end up empty.
    for (const auto& label : labels) text(label, "");
    const Chapter* chapter = recordChapter(n);
    if (!chapter) {
        QM_LOG_ERROR("map: no chapter %d for an achievements row", int(n));
        // The reward labels are already blank at this point, while the coins, stars and chapter
        // label keep their previous state.
        return;
    }
    text(chapterLabel, printed("%d", int(chapter->starMoneyToEarn())));
    const int earned = chapter->nStars();
    // Three stars or more means nothing is left to earn for the chapter, so its coin is hidden and
    // the amount just written is cleared. With 2 stars, the first two star views show, the third
    // is hidden, and the coin and amount stay.
    if (earned >= 3) {
        for (const auto& star : stars) show(star, true);
        show(chapterCoin, false);
        text(chapterLabel, "");
    } else {
        for (int i = 0; i < 3; ++i) show(stars[size_t(i)], i < earned);
        show(chapterCoin, true);
    }
    for (int i = 0; i < 5; ++i) {
        const std::shared_ptr<Level> level = LevelManager::levelFromIntAndChapter(i + 1, n);
        // A reward and its coin appear only for an existing level whose achievement is still open.
        // A missing level is treated like an accomplished one. The chapter's star count plays no
        // role here.
        if (level && !level->hasAccomplishedAchievement()) {
            text(labels[size_t(i)], level->achievementRewardString());
            show(coins[size_t(i)], true);
        } else {
            show(coins[size_t(i)], false);
        }
    }
}

// ---- gun of the week -----------------------------------------------------------------

void W::goGunOfTheWeek(int part) {
    // The part is numbered from 1 to 4 and must be stored before the view is updated, because
    // updateGunOfTheWeekReward reads it from the member.
    partToBeRewarded_ = part;
    showGunOfTheWeekReward();
}

namespace {
// Shows the container and exactly one of its three pages, matched by pointer. The other two are
// hidden in the same pass, so moving between pages needs no separate hide.
void showOnly(W& map, const std::shared_ptr<View>& view) {
    show(map.vi_gunOfTheWeek, true);
    for (const auto* each : {&map.vi_gunOfTheWeek_reward, &map.vi_gunOfTheWeek_remaining, &map.vi_gunOfTheWeek_nextSteps})
        show(*each, each->get() == view.get());
}
}  // namespace

void W::showGunOfTheWeekReward() {
    // Contents are filled in before the page becomes visible; the other two pages follow the same
    // order.
    updateGunOfTheWeekReward();
    showOnly(*this, vi_gunOfTheWeek_reward);
    QM_LOG_INFO("map: gun of the week reward view (part %d)", partToBeRewarded_);
}

void W::showGunOfTheWeekRemaining() {
    updateGunOfTheWeekRemaining();
    showOnly(*this, vi_gunOfTheWeek_remaining);
    QM_LOG_INFO("map: gun of the week remaining view shown");
}

void W::showGunOfTheWeekNextSteps() {
    updateGunOfTheWeekNextSteps();
    showOnly(*this, vi_gunOfTheWeek_nextSteps);
    QM_LOG_INFO("map: gun of the week next steps shown");
}

// Hiding the container also matters to goAchievementUnlocked, which holds back the achievements
// text for as long as this view is shown.
void W::hideGunOfTheWeek() {
    for (const auto* each :
         {&vi_gunOfTheWeek, &vi_gunOfTheWeek_reward, &vi_gunOfTheWeek_remaining, &vi_gunOfTheWeek_nextSteps})
        show(*each, false);
}

void W::updateGunOfTheWeekReward() {
    const std::array<std::shared_ptr<ImageView>*, 4> pictures = {
        &img_gunOfTheWeek_reward_body, &img_gunOfTheWeek_reward_scope, &img_gunOfTheWeek_reward_amno,
        &img_gunOfTheWeek_reward_grip};
    // All four pictures are hidden first so the part from an earlier reward doesn't remain. A part
    // outside 1 to 4 then leaves no picture at all and the title unchanged.
    for (auto* each : pictures) show(*each, false);
    if (partToBeRewarded_ < 1 || partToBeRewarded_ > 4) return;
    static const char* const titles[] = {"BODY", "SCOPE", "AMMO", "GRIP"};
    // The part counts from 1 and the arrays from 0: part 3 shows the amno picture at index 2 with
    // the title "AMMO".
    show(*pictures[size_t(partToBeRewarded_ - 1)], true);
    text(lb_gunOfTheWeek_reward_title, titles[partToBeRewarded_ - 1]);
}

void W::updateGunOfTheWeekRemaining() {
    const std::array<std::shared_ptr<ImageView>*, 4> pictures = {
        &img_gunOfTheWeek_remaining_body, &img_gunOfTheWeek_remaining_scope, &img_gunOfTheWeek_remaining_amno,
        &img_gunOfTheWeek_remaining_grip};
    const auto have = ownedParts();
    int remaining = 0;
    for (int part = 0; part < 4; ++part) {
        // Every part gets a picture, chosen by whether it is owned, and the missing ones are
        // counted in the same pass. Owning body and amno only gives a remaining count of 2.
        picture(*pictures[size_t(part)], jackpot_rules::partPicture(part, have[size_t(part)]));
        if (!have[size_t(part)]) ++remaining;
    }
    // The label about what comes next disappears once all four parts are owned.
    show(lb_gunOfTheWeek_remaining_next, remaining != 0);
    text(lb_gunOfTheWeek_remaining_title, jackpot_rules::remainingTitle(remaining));
}

// Days run from 1 for Sunday to 7 for Saturday. Any other value gives an empty string, which the
// next steps page uses when the install day is unknown.
std::string W::getWeekdayLabel(int weekday) {
    static const char* const names[] = {"Sunday:",   "Monday:", "Tuesday:", "Wednesday:",
                                        "Thursday:", "Friday:", "Saturday:"};
    return weekday >= 1 && weekday <= 7 ? names[weekday - 1] : "";
}

void W::updateGunOfTheWeekNextSteps() {
    const auto have = ownedParts();
    const std::array<std::shared_ptr<ImageView>*, 4> pictures = {
        &img_gunOfTheWeek_nextSteps_body, &img_gunOfTheWeek_nextSteps_scope, &img_gunOfTheWeek_nextSteps_amno,
        &img_gunOfTheWeek_nextSteps_grip};
    // Unlike the remaining page, which draws missing parts too, this one hides the parts not yet
    // owned.
    for (int part = 0; part < 4; ++part) show(*pictures[size_t(part)], have[size_t(part)]);

    const std::array<std::shared_ptr<Label>*, 4> labels = {
        &lb_gunOfTheWeek_nextSteps_body, &lb_gunOfTheWeek_nextSteps_scope, &lb_gunOfTheWeek_nextSteps_amno,
        &lb_gunOfTheWeek_nextSteps_grip};
    // Zero stands for an unknown weekday and leads to four empty labels below.
    int w = 0;
    if (UserRetentionManager* manager = UserRetentionManager::current().get())
        w = Calendar::weekday(manager->timeInstalledApp().sinceReferenceDate) + 1;
    else
        QM_LOG_ERROR("map: no retention manager for the install day's weekday");
    // Each part gets the next weekday after the install day, wrapping after Saturday. With w = 6
    // the labels read Friday, Saturday, Sunday, Monday: for i = 2, (6 - 1 + 2) % 7 + 1 is 1.
    // Subtracting 1 before the modulo and adding it after keeps the result within 1 to 7.
    for (int i = 0; i < 4; ++i) text(*labels[size_t(i)], getWeekdayLabel(w >= 1 ? (w - 1 + i) % 7 + 1 : 0));

    // Day d of the offer (1 to 4): yesterday's part, today's and tomorrow's.
    const int d = (record().gunOfTheWeek_status() + 1) / 2;
    // Two consecutive statuses share a day: 1 and 2 give day 1, 7 and 8 give day 4. Status 0 gives
    // 0 and status 9 gives 5, and both leave the weekday names alone.
    if (d >= 1 && d <= 4) {
        const int today = d - 1;
        // These words replace weekday names written by the loop above, so they have to come after
        // it. On day 2 the body reads "Yesterday:", the scope "Today:", the amno "Tomorrow:", and
        // the grip keeps its weekday. Day 1 has no yesterday and day 4 no tomorrow, hence the
        // bounds.
        if (today - 1 >= 0) text(*labels[size_t(today - 1)], "Yesterday:");
        text(*labels[size_t(today)], "Today:");
        if (today + 1 < 4) text(*labels[size_t(today + 1)], "Tomorrow:");
    }
}

// The pages lead from reward to remaining to next steps, and the last click closes the whole view.
void W::clicked_gunOfTheWeek_reward(View*) { showGunOfTheWeekRemaining(); }

void W::clicked_gunOfTheWeek_remaining(View*) {
    // With the whole rocket unlocked there are no further steps to show, so the click closes the
    // view as if the last page had been dismissed.
    if (record().unlocked_rocket())
        clicked_gunOfTheWeek_NextSteps();
    else
        showGunOfTheWeekNextSteps();
}

void W::clicked_gunOfTheWeek_NextSteps(View*) {
    hideGunOfTheWeek();
    // The badge is updated here because both ways of finishing the sequence pass through this
    // method.
    updateJackpotBadge();
}

// ---- crazy offer ---------------------------------------------------------------------

void W::goCrazyReward() {
    show(vi_crazyOffer, true);
    // The flag is set before the map's stars and locks are redrawn from the records, otherwise the
    // redraw would miss it. If saving fails, the redraw still happens with the flag set in memory.
    record().setShouldUnlockAllChapters(true);
    save("the crazy offer");
    showStarsAndLocksFromRecords();
    QM_LOG_INFO("map: crazy offer: every chapter open");
}

// Only closes the view: the chapters were already opened when goCrazyReward showed it, so the
// reward doesn't depend on this click.
void W::clicked_crazyOffer_ok(View*) { show(vi_crazyOffer, false); }

}  // namespace qm
