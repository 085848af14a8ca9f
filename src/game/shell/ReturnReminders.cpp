/*
 * Schedules the local notifications that call the player back. rebuild() clears the old ones,
 * fixes the two times the schedules count from, then runs the schedules in order. Gift cards, the
 * crazy offer, the gun of the week and the holiday pack may each claim a return day through the
 * three slot fields, so scheduleMissionReminders() has to come after them: it fills only the days
 * left unclaimed. Scheduling also changes saved state, namely the gift-card statuses, the rocket
 * offer's deadline and its started flag.
 */
#include "game/shell/ReturnReminders.h"

#include <array>

#include "core/Calendar.h"
#include "core/Clock.h"
#include "core/Log.h"
#include "game/shell/AppDelegate.h"
#include "game/config/ABTestManagerSniper.h"
#include "game/config/UserRetentionManager.h"
#include "game/records/RecordsManager.h"
#include "game/services/ChapterUnlockRules.h"
#include "game/services/OfferTimers.h"
#include "game/shop/ShopManager.h"
#include "game/support/LocalNotification.h"

namespace qm {
namespace {

constexpr double kDay = 86400;
constexpr double kHour = 3600;

RecordsManager& record() { return RecordsManager::sharedRecordsManager(); }

int group(const char* key) { return ABTestManagerSniper::sharedABTestManager().getTestForTestKey(key); }

// Groups 1 and 3 count as the mode. The gift cards, the gun of the week, the holiday pack and the
// rocket offer all require it.
bool noSoftCurrencyMode() {
    const int g = group(kABTest_NoSoftCurrencyMode);
    return g == 1 || g == 3;
}

bool oneOf(int value, int a, int b) { return value == a || value == b; }

// The gift-card texts: 5 earned, 5 expiring, 10 earned, 10 expiring.
std::array<const char*, 4> giftCardTexts(bool dollars) {
    // Both lists must keep the same order, because scheduleGiftCards() picks the texts by index.
    if (dollars)
        return {"Congratulations! You've just earned a 5 DOLLAR gift card to use in the Gun Shop. Don't let it expire!",
                "You're wasting MONEY! You have only a couple of hours before your 5 DOLLAR gift card expire!",
                "Congratulations! You've just earned a 10 DOLLAR gift card to use in the Gun Shop. Don't let it expire!",
                "Don't waste MONEY! You have only a couple of hours before your 10 DOLLAR gift card expire!"};
    return {"Congratulations! You've just earned a GIFT CARD to use as money in the Gun Shop. Don't let it expire!",
            "You're wasting MONEY! You have only a couple of hours before your GIFT CARD expire!",
            "Congratulations! You've just earned a double GIFT CARD to use as money in the Gun Shop. Don't let it expire!",
            "Don't waste MONEY! You have only a couple of hours before your double GIFT CARD expire!"};
}

// The mission reminders and the chapter each one is about.
struct MissionReminder {
    int chapter;
    const char* text;
};
// The order matters: earlier entries get the earlier return days. Six texts for seven days mean
// that one comes round twice when no day is claimed.
constexpr std::array<MissionReminder, 6> kMissionReminders = {{
    {1, "A poser is pretending to be Kaldo. Kill the guy dancing Velvet Stomp."},
    {2, "Do you remember Psycho famous shower scene? Check the mission about it!"},
    {3, "Now you can go back to Dallas and save President Tarvin!"},
    {4, "President Osmark needs your help. Change the History!"},
    {5, "What would you do if you could save John Brevan's life? Now you can!"},
    {11, "Turn on your night vision and play the amazing missions in the dark!"},
}};

}  // namespace

// Callers pass a moment minus now_, so a past moment comes out negative: five days after install,
// the day-3 reminder has a delay of -2 days and is dropped.
void ReturnReminders::remindAfter(const std::string& text, double delay, const std::string& button) {
    // A moment already past would only fire at once, at every departure.
    if (delay <= 0) return;
    LocalNotification::sendNotificationButtonAfterTime(text, button, delay);
}

// An empty optional equals no slot number, so a reminder that claimed nothing blocks nothing.
bool ReturnReminders::claimed(int slot) const { return giftSlot_ == slot || crazySlot_ == slot || holidaySlot_ == slot; }

void ReturnReminders::rebuild() {
    // The free-gun gift keeps its own group of notifications, which it clears itself.
    LocalNotification::clearNotificationsOutsideGroups();
    // Both times are read once, before any schedule runs, so that all delays of one rebuild are
    // measured from the same moment.
    now_ = networkNow();
    install_ = installTime();
    // Claims left from the previous rebuild would keep mission reminders off days that are free
    // now.
    giftSlot_.reset();
    crazySlot_.reset();
    holidaySlot_.reset();
    scheduleGiftCards();
    scheduleCrazyOffer();
    scheduleGunOfTheWeek();
    scheduleHolidayPack();
    scheduleNewMissions();
    scheduleMissionReminders();
    scheduleChristmas();
    scheduleRocketOffer();
}

void ReturnReminders::scheduleGiftCards() {
    // The rocket offer uses groups 2 and 3 of this same test, so a player's group can bring the
    // gift cards or the rocket offer, not both.
    if (!oneOf(group(kABTest_rocketWeapon), 4, 5) || !noSoftCurrencyMode()) return;
    RecordsManager& r = record();
    // Status 3 lies outside every case handled below, so later rebuilds schedule no gift-card
    // reminder even if this check were to change.
    if (r.unlocked_gauss() && r.unlocked_magic() && r.unlocked_psycho()) {
        // Every premium gun owned: both gift cards are over.
        if (r.giftCard5_status() <= 2) r.setGiftCard5_status(3);
        if (r.giftCard10_status() <= 2) r.setGiftCard10_status(3);
        r.save();
        return;
    }
    const auto texts = giftCardTexts(ShopManager::sharedShopManager().getStoreCurrencyCode() == "USD");
    // Card 5 is not earned yet, so everything counts from install. One day after install, the
    // first card is announced in 2 days and its expiry in 8.75; the second card in 6 days and its
    // expiry in 7.75.
    if (r.giftCard5_status() == 0) {
        const double first = install_ + 3 * kDay - now_;
        remindAfter(texts[0], first);
        remindAfter(texts[1], first + 7 * kDay - 6 * kHour);
        const double second = install_ + 7 * kDay - now_;
        remindAfter(texts[2], second);
        remindAfter(texts[3], second + 2 * kDay - 6 * kHour);
        // Slot 1 is return day 3, which keeps a mission reminder from landing beside the gift-card
        // one.
        giftSlot_ = 1;
        return;
    }
    const auto& retention = AppDelegate::sharedAppDelegate().userRetention();
    // Without a retention manager the card counts as unlocked right now, which gives the latest
    // dates.
    const double unlocked5 = retention ? retention->timeUnlockedGiftCard5().sinceReferenceDate : now_;
    // 6.75 days is 7 days less 6 hours, the same lead as for a card not yet earned. Unlocked 2
    // days ago, the card gets its warning in 4.75 days.
    if (oneOf(r.giftCard5_status(), 1, 2)) remindAfter(texts[1], unlocked5 - now_ + 6.75 * kDay);
    // The second card follows the first by 4 days, the same gap as between days 3 and 7 after
    // install.
    const double tenFrom = unlocked5 + 4 * kDay - now_;
    switch (r.giftCard10_status()) {
    case 0:
        remindAfter(texts[2], tenFrom);
        remindAfter(texts[3], tenFrom + 2 * kDay - 8 * kHour);
        break;
    // The second card is already earned, so only its expiry warning remains.
    case 1:
    case 2: remindAfter(texts[3], tenFrom + 1.75 * kDay); break;
    default: break;
    }
}

void ReturnReminders::scheduleCrazyOffer() {
    // The number says how many offer dates to schedule, the latest first: 1 gives day 21, 2 adds
    // day 14 and 3 adds day 7. With 0 no slot is claimed either.
    const int32_t ahead = shouldScheduleCrazyOffer();
    if (ahead == 0) return;
    const char* text = "CRAZY OFFER! Complete any chapter in the next 2 hours and UNLOCK ALL LEVELS FOR FREE!";
    remindAfter(text, install_ + 21 * kDay - now_, "Go Crazy");
    if (ahead >= 2) remindAfter(text, install_ + 14 * kDay - now_, "Go Crazy");
    if (ahead == 3) remindAfter(text, install_ + 7 * kDay - now_, "Go Crazy");
    // Claims the return day that would fall near the day-7 offer. Leaving 4 days after install,
    // the 3-day return lands on day 7, so slot 1 is taken; at 6 days it is the 1-day return, slot
    // 0, and within the first day the 7-day return, slot 2.
    const double elapsed = now_ - install_;
    if (elapsed > 5 * kDay && elapsed < 7 * kDay)
        crazySlot_ = 0;
    else if (elapsed > 3 * kDay && elapsed < 5 * kDay)
        crazySlot_ = 1;
    else if (elapsed > 0 && elapsed < kDay)
        crazySlot_ = 2;
}

void ReturnReminders::scheduleGunOfTheWeek() {
    const int32_t status = record().gunOfTheWeek_status();
    if (!oneOf(group(kABTest_returnRateTest), 6, 7) || !noSoftCurrencyMode() || status < 1 || status > 7) return;
    // The division is between integers, so statuses 2 and 3 both give the day after install.
    const Calendar::DayMonthYear day = Calendar::dayMonthYear(install_ + (status / 2) * kDay);
    LocalNotification::sendAnniversaryNotificationsMessage2ButtonOnDayMonthYear(
        "ROCKET LAUNCHER OFFER: Complete any chapter today and collect another part for free!",
        "Only a couple of hours remaining to get your Rocket Launcher part. Check it out now!", "Play", day.day,
        day.month, day.year);
    // This borrows the holiday pack's slot field, which is why scheduleHolidayPack() runs later
    // and respects a value already there.
    holidaySlot_ = 0;
}

void ReturnReminders::scheduleHolidayPack() {
    if (!oneOf(group(kABTest_unlockHolidaysLater), 2, 3) || !noSoftCurrencyMode()) return;
    const double left = timeRemainingToUnlockHoliday();
    if (left <= 0) return;
    remindAfter("Holiday Pack unlocked! Come back to check the amazing special missions!", left);
    // Tests whether a slot was claimed, not its number: a claim of slot 0 also stops here.
    if (holidaySlot_) return;
    if (left < 2 * kDay)
        holidaySlot_ = 0;
    else if (left < 4 * kDay)
        holidaySlot_ = 1;
}

void ReturnReminders::scheduleNewMissions() {
    if (!oneOf(group(kABTest_delayAchievements), 4, 5)) return;
    // Release days of chapters 8 to 13; one reminder per distinct day.
    constexpr std::array<int, 6> releaseDays = {4, 4, 7, 11, 11, 14};
    for (int chapter = 8; chapter <= 13; ++chapter) {
        if (Chapter::canPlayChapter(chapter)) continue;
        const size_t i = size_t(chapter - 8);
        // Compares with the previous entry only, so equal days must stay next to each other.
        // Chapter 9 repeats chapter 8's day 4, and chapter 12 repeats chapter 11's day 11.
        if (i > 0 && releaseDays[i] == releaseDays[i - 1]) continue;
        remindAfter("NEW MISSIONS available! Check them out now!", install_ + releaseDays[i] * kDay - now_);
    }
}

void ReturnReminders::scheduleMissionReminders() {
    const auto& chapters = record().chapters();
    size_t slot = 0;
    // Puts the text on the next unclaimed day and moves on. With slots 1 and 2 claimed, successive
    // calls use days 1, 12, 28, 60 and 90; once the days run out a call does nothing.
    auto place = [&](const char* text) {
        while (slot < kReturnDays.size() && claimed(int(slot))) ++slot;
        if (slot >= kReturnDays.size()) return;
        LocalNotification::sendNotificationButtonInDays(text, "Play", kReturnDays[slot]);
        ++slot;
    };
    // Unplayed chapters first, then the whole cycle again until every slot has one.
    for (const auto& reminder : kMissionReminders) {
        // Chapters count from 1 and the record from 0. A chapter the record does not hold yet is
        // passed over here, though its text can still be used by the loop below.
        const size_t index = size_t(reminder.chapter - 1);
        if (slot < kReturnDays.size() && index < chapters.size() && chapters[index]->nStars() == 0) place(reminder.text);
    }
    // Ends because each call to place() either fills a slot or runs the index to the end.
    for (size_t next = 0; slot < kReturnDays.size(); next = (next + 1) % kMissionReminders.size())
        place(kMissionReminders[next].text);
}

void ReturnReminders::scheduleChristmas() {
    const int32_t day = record().notifyChristmas();
    // A day below 1 means no Christmas reminder and is no error, unlike one above 31.
    if (day < 1) return;
    if (day > 31) {
        QM_LOG_ERROR("Reminders: the Christmas day %d is no day of December; no Christmas reminder", int(day));
        return;
    }
    // The coming one: this year's while it is ahead, else next year's.
    const double deviceNow = Clock::shared().sinceReferenceDate();
    int year = Calendar::dayMonthYear(deviceNow).year;
    // With day 24, a rebuild on 10 December keeps this year, while one on 28 December moves to the
    // next.
    if (!LocalNotification::isAheadToTheMinute(Calendar::dateFrom({day, 12, year}, 19) + kReferenceDateOffset)) ++year;
    LocalNotification::sendNotificationDuringDayTimeButtonOnDayMonthYear(record().notifyMessage(), "Play", day, 12,
                                                                         year);
}

void ReturnReminders::scheduleRocketOffer() {
    if (!oneOf(group(kABTest_rocketWeapon), 2, 3) || !noSoftCurrencyMode()) return;
    RecordsManager& r = record();
    if (r.unlocked_rocket() || nEstrelas() < 4) return;
    // The two-day window opens once, at the first rebuild that gets this far. Without the flag
    // every departure would push the deadline out again.
    if (!r.startedOfferingRocket()) {
        const auto& retention = AppDelegate::sharedAppDelegate().userRetention();
        // Returning before the flag is set lets a later rebuild try again to start the offer.
        if (!retention) {
            QM_LOG_ERROR("Reminders: no retention manager to time the rocket offer");
            return;
        }
        retention->setTimeToFinishOfferRocket(Value::Date{now_ + 2 * kDay});
        retention->save();
        r.setStartedOfferingRocket(true);
        r.save();
    }
    const double left = timeRemainingToOfferRocket();
    if (left <= 0 || left >= 2 * kDay) return;
    // The thresholds leave some time before the reminder fires: with 10 hours left it comes in 6
    // hours, with 5 hours left the 2-hour text comes in 3. At 2.5 hours or less there is none.
    if (left > 6 * kHour)
        remindAfter("Only 4 hours remaining to get the amazing Rocket Launcher! Check it out now!", left - 4 * kHour);
    else if (left > 2.5 * kHour)
        remindAfter("Only 2 hours remaining to get the amazing Rocket Launcher! Check it out now!", left - 2 * kHour);
}

}  // namespace qm
