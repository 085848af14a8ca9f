/*
 * Decides which timed offers a player sees and moves their stored states on: gift cards, the
 * rocket offer, the weekly chapter, the gun of the week and the crazy offer. Test groups gate most
 * of it, and times are compared in seconds against networkNow(). Dates come from the retention
 * manager or the install time, while statuses live in the player record. Several functions that
 * read like questions also write: asking about a gift card can expire it, and asking about the
 * rocket can start its window.
 */
#include "game/services/OfferTimers.h"

#include <cmath>

#include "core/Calendar.h"
#include "core/Clock.h"
#include "core/Log.h"
#include "game/config/ABTestManagerSniper.h"
#include "game/config/UserRetentionManager.h"
#include "game/records/RecordsManager.h"
#include "game/services/ChapterUnlockRules.h"

namespace qm {
namespace {

// Lengths are in seconds, to be added straight to sinceReferenceDate values.
constexpr double kDay = 86400;
constexpr double kWeek = 7 * kDay;
constexpr double kGiftCard5Life = 7 * kDay;
constexpr double kGiftCard10Life = 2 * kDay;
constexpr double kRocketOfferLife = 2 * kDay;

RecordsManager& record() { return RecordsManager::sharedRecordsManager(); }

int group(const char* key) { return ABTestManagerSniper::sharedABTestManager().getTestForTestKey(key); }

bool noSoftCurrencyMode() {
    const int g = group(kABTest_NoSoftCurrencyMode);
    return g == 1 || g == 3;
}

// True for the return-rate test groups that run the weekly gun (or the crazy offer),
// including the variant without soft currency.
bool inGunOfTheWeekTest() {
    const int returnRate = group(kABTest_returnRateTest);
    return (returnRate == 6 || returnRate == 7) && noSoftCurrencyMode();
}

bool inRocketOfferGroups() {
    const int g = group(kABTest_rocketWeapon);
    return (g == 2 || g == 3) && noSoftCurrencyMode();
}

// The retention dates live in the manager made at launch; without one nothing can be timed or stored.
UserRetentionManager* retention() {
    UserRetentionManager* manager = UserRetentionManager::current().get();
    if (!manager) Log::once("offers.noRetention", LogLevel::Error, "offers: no retention manager to time the offers");
    return manager;
}

double unlockDateOfGiftCard(bool tenCard) {
    UserRetentionManager* manager = retention();
    // With no manager the card counts as unlocked just now, so its full life appears to remain.
    if (!manager) return networkNow();
    return (tenCard ? manager->timeUnlockedGiftCard10() : manager->timeUnlockedGiftCard5()).sinceReferenceDate;
}

int32_t giftCardStatus(bool tenCard) {
    return tenCard ? record().giftCard10_status() : record().giftCard5_status();
}

void setGiftCardStatus(bool tenCard, int32_t status) {
    tenCard ? record().setGiftCard10_status(status) : record().setGiftCard5_status(status);
}

// Any negative result means there is no card to show; the fixed -1 stands for a card that is not
// earned, is finished or may not be offered.
double timeRemainingToGiftCard(bool tenCard) {
    const int32_t status = giftCardStatus(tenCard);
    if (!canOfferGiftCard() || (status != 1 && status != 2)) return -1;
    return unlockDateOfGiftCard(tenCard) + (tenCard ? kGiftCard10Life : kGiftCard5Life) - networkNow();
}

bool shouldShowGiftCard(bool tenCard) {
    if (!canOfferGiftCard()) return false;
    const int32_t status = giftCardStatus(tenCard);
    // Only an earned card (current or waiting) shows; a state outside 0 to 4 is no card and is left as it is.
    if (status != 1 && status != 2) return false;
    // The expiry is recorded here, on the first question asked after the life has run out. At
    // exactly 0 the card still shows.
    if (timeRemainingToGiftCard(tenCard) < 0) {
        setGiftCardStatus(tenCard, 3);
        record().save();
        return false;
    }
    return true;
}

// Kept in memory only, so it is false again after a restart.
bool& justUnlockedGiftCard10Flag() {
    static bool flag = false;
    return flag;
}

// Outside a cycle. The title and the map ask at every appearance: a status
// already outside is nothing to save (a save encodes the whole record).
void setWeeklyStatusOutside() {
    if (record().weekly_status() == -1) return;
    record().setWeekly_status(-1);
    record().save();
}

}  // namespace

double timeRemainingToOfferRocket() {
    const auto& manager = UserRetentionManager::current();
    const double end = manager ? manager->timeToFinishOfferRocket().sinceReferenceDate : networkNow();
    return end - networkNow();
}

double timeRemainingToUnlockHoliday() { return installTime() + 5 * kDay - networkNow(); }

// Counts how many of the three offer starts are still to come: ten days after installation, days
// 14 and 21 remain and the answer is 2.
int32_t shouldScheduleCrazyOffer() {
    if (!inGunOfTheWeekTest() || !canOfferUnlockChapters()) return 0;
    const double install = installTime(), now = networkNow();
    int32_t ahead = 0;
    for (int days : {7, 14, 21})
        if (install + days * kDay > now) ++ahead;
    return ahead;
}

// An odd status means that day's part can be won, an even one waits for the next day, and a
// negative one means the run was missed. Halving gives the day: 2 and 3 both belong to day 1. On
// that day 2 becomes 3; once the day is over, 3 becomes -3, which is outside 1 to 7 and so ends
// the run.
void updateGunOfTheWeekStatus() {
    const int32_t status = record().gunOfTheWeek_status();
    if (!inGunOfTheWeekTest() || status < 1 || status > 7) return;
    const double dayStart = Calendar::startOfDay(installTime() + (status / 2) * kDay);
    const double x = networkNow() - dayStart;
    if (x <= 0) return;
    if (x < kDay) {
        if (status % 2 == 0) record().setGunOfTheWeek_status(status + 1);
    } else {
        record().setGunOfTheWeek_status(-status);
    }
    record().save();
}

// ---- gift cards ---------------------------------------------------------------

bool canOfferGiftCard() {
    // Asking can write: once the three guns are owned, both cards are closed with status 3 and the
    // record is saved.
    const int g = group(kABTest_rocketWeapon);
    if ((g != 4 && g != 5) || !noSoftCurrencyMode()) return false;
    RecordsManager& r = record();
    if (!r.unlocked_gauss() || !r.unlocked_magic() || !r.unlocked_psycho()) return true;
    // Every premium gun is owned: no card is worth anything any more.
    for (bool tenCard : {false, true})
        if (giftCardStatus(tenCard) <= 2) setGiftCardStatus(tenCard, 3);
    r.save();
    return false;
}

double timeRemainingToGiftCard5() { return timeRemainingToGiftCard(false); }
double timeRemainingToGiftCard10() { return timeRemainingToGiftCard(true); }
bool shouldShowGiftCard5() { return shouldShowGiftCard(false); }
bool shouldShowGiftCard10() { return shouldShowGiftCard(true); }

void earnGiftCardsByTime() {
    UserRetentionManager* manager = retention();
    if (!manager) return;
    RecordsManager& r = record();
    const double now = networkNow();
    const double install = manager->timeInstalledApp().sinceReferenceDate;
    if (r.giftCard5_status() == 0 && now > install + 3 * kDay) {
        // Dated from the third day after installation and not from now, so a late visit does not
        // lengthen the card's life. It ends on day 10 whenever the player returns.
        manager->setTimeUnlockedGiftCard5(Value::Date{install + 3 * kDay});
        manager->save();
        if (r.giftCard10_status() == 1) r.setGiftCard10_status(2);
        r.setGiftCard5_status(1);
        // Must come after the date and status are set, since the time left is worked out from
        // both. A first visit on day 12 finds -2 days and closes the card at once; so does the -1
        // given when cards may not be offered.
        if (timeRemainingToGiftCard5() < 0) r.setGiftCard5_status(3);
        r.save();
    }
    // Read after the block above, so one call can earn both cards. Four days after a card earned
    // on day 3 is day 7, and the two-day life ends on day 9.
    const double unlocked5 = manager->timeUnlockedGiftCard5().sinceReferenceDate;
    if (r.giftCard10_status() == 0 && r.giftCard5_status() >= 1 && now > unlocked5 + 4 * kDay) {
        manager->setTimeUnlockedGiftCard10(Value::Date{unlocked5 + 4 * kDay});
        manager->save();
        // The ten card waits (2) while the five card is current, and is current itself (1)
        // otherwise.
        r.setGiftCard10_status(r.giftCard5_status() == 1 ? 2 : 1);
        if (timeRemainingToGiftCard10() < 0) r.setGiftCard10_status(3);
        r.save();
    }
}

bool justUnlockedGiftCard10() { return justUnlockedGiftCard10Flag(); }
void setJustUnlockedGiftCard10(bool value) { justUnlockedGiftCard10Flag() = value; }

// ---- rocket offer ---------------------------------------------------------------

bool shouldOfferRocketOnTheTop() {
    if (!inRocketOfferGroups()) return false;
    RecordsManager& r = record();
    if (r.unlocked_rocket() || nEstrelas() <= 3) return false;
    if (!r.startedOfferingRocket()) {
        UserRetentionManager* manager = retention();
        if (!manager) return false;
        // The first qualifying call fixes the end of the window; the stored flag keeps later calls
        // from moving it.
        manager->setTimeToFinishOfferRocket(Value::Date{networkNow() + kRocketOfferLife});
        manager->save();
        r.setStartedOfferingRocket(true);
        r.save();
    }
    // The call that opens the window finds all of it left, and the offer runs from then.
    const double left = timeRemainingToOfferRocket();
    // More than two days left can only mean the clock now reads earlier than when the window
    // opened, and then nothing is offered.
    return left > 0 && left <= kRocketOfferLife;
}

// Complements the top offer, which needs at least 4 stars, so the two never show together.
bool shouldOfferRocketHiddenOnTheBottom() { return inRocketOfferGroups() && nEstrelas() < 4; }

// ---- weekly chapter -------------------------------------------------------------

void shouldShowWeeklyChallenge() {
    RecordsManager& r = record();
    const double install = installTime();
    const int weekday = Calendar::weekday(install) + 1;  // 1 Sunday to 7 Saturday
    // Calendar days, so a daylight-saving change on the way moves neither bound.
    const double installDayEnd = Calendar::startOfDay(Calendar::addDays(install, 1));
    // The Monday of the installation week: for a Wednesday (4) it goes back 2 days. For a Sunday
    // (1) it goes forward to the next day, so the cycle is 0 until then.
    const double anchorMonday = Calendar::startOfDay(Calendar::addDays(install, 2 - weekday));
    const double now = networkNow();
    // Weeks are counted from 1: ten days after the anchor is 10 / 7 = 1.43, floored to 1, plus 1,
    // so cycle 2.
    const double cycle = std::floor((now - anchorMonday) / kWeek) + 1;
    if (now < installDayEnd && nEstrelas() < 10) return setWeeklyStatusOutside();
    // A cycle below the stored number means the clock went back; it must not reopen an earlier
    // week.
    if (cycle < 1 || cycle < r.weekly_number() || cycle > 6) return setWeeklyStatusOutside();
    if (cycle == 6 && r.weekly_status() == 2) return setWeeklyStatusOutside();
    // The number is stored with the reset, so status and chances are renewed once per cycle and
    // later calls in the same week leave them alone.
    if (cycle > r.weekly_number()) {
        r.setWeekly_status(0);
        r.setWeekly_number(int32_t(cycle));
        r.setWeekly_chances(5);
        r.save();
    }
}

// ---- after a completed chapter ----------------------------------------------------

bool shouldShowCrazyOffer() {
    if (!inGunOfTheWeekTest() || !canOfferUnlockChapters()) return false;
    const double install = installTime(), now = networkNow();
    for (int days : {7, 14, 21}) {
        const double start = install + days * kDay;
        // Each window is open for 9000 seconds, two and a half hours, with both ends excluded.
        if (now > start && now < start + 9000) return true;
    }
    return false;
}

int32_t awardGunOfTheWeekPart() {
    if (!inGunOfTheWeekTest()) return 0;
    RecordsManager& r = record();
    const int32_t status = r.gunOfTheWeek_status();
    int32_t part = 0;
    switch (status) {
    case 1: part = 1; r.setUnlocked_rocket_body(true); break;
    case 3: part = 2; r.setUnlocked_rocket_scope(true); break;
    case 5: part = 3; r.setUnlocked_rocket_amno(true); break;
    case 7:
        part = 4;
        r.setUnlocked_rocket_grip(true);
        r.setUnlocked_rocket(true);  // the grip completes the gun
        break;
    default: return 0;
    }
    // Moving to the even status stops the same part from being won twice; updateGunOfTheWeekStatus
    // makes it odd again on the next day. After the last part 7 becomes 8, which neither function
    // acts on.
    r.setGunOfTheWeek_status(status + 1);
    r.save();
    return part;
}

}  // namespace qm
