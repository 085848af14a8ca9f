#include "game/services/OfferTimers.h"

#include <cmath>

#include "core/Calendar.h"
#include "core/Clock.h"
#include "game/config/ABTestManagerSniper.h"
#include "game/config/UserRetentionManager.h"
#include "game/records/RecordsManager.h"
#include "game/services/ChapterUnlockRules.h"

namespace qm {
namespace {

constexpr double kDay = 86400;

// The gun-of-the-week (and crazy-offer) groups of the return-rate test, with the no-soft-currency mode.
bool inGunOfTheWeekTest() {
    auto& ab = ABTestManagerSniper::sharedABTestManager();
    const int returnRate = ab.getTestForTestKey(kABTest_returnRateTest);
    const int noSoftCurrency = ab.getTestForTestKey(kABTest_NoSoftCurrencyMode);
    return (returnRate == 6 || returnRate == 7) && (noSoftCurrency == 1 || noSoftCurrency == 3);
}

}  // namespace

double timeRemainingToOfferRocket() {
    const auto& retention = UserRetentionManager::current();
    const double end = retention ? retention->timeToFinishOfferRocket().sinceReferenceDate : networkNow();
    return end - networkNow();
}

double timeRemainingToUnlockHoliday() { return installTime() + 5 * kDay - networkNow(); }

int32_t shouldScheduleCrazyOffer() {
    if (!inGunOfTheWeekTest()) return 0;
    bool anyLocked = false;
    const auto& chapters = RecordsManager::sharedRecordsManager().chapters();
    for (int32_t c = 1; c <= 13; ++c)
        if (unlockPassForChapter(c) && !chapters[size_t(c - 1)]->isUnlocked()) anyLocked = true;
    if (!anyLocked) return 0;
    const double install = installTime(), now = networkNow();
    int32_t ahead = 0;
    for (int days : {7, 14, 21})
        if (install + days * kDay > now) ++ahead;
    return ahead;
}

void updateGunOfTheWeekStatus() {
    RecordsManager& record = RecordsManager::sharedRecordsManager();
    const int32_t status = record.gunOfTheWeek_status();
    if (!inGunOfTheWeekTest() || status < 1 || status > 7) return;
    const double dayStart = Calendar::startOfDay(installTime() + (status / 2) * kDay);
    const double x = networkNow() - dayStart;
    if (x <= 0) return;
    if (x < kDay) {
        if (status % 2 == 0) record.setGunOfTheWeek_status(status + 1);
    } else {
        record.setGunOfTheWeek_status(-status);
    }
    record.save();
}

}  // namespace qm

namespace qm {

void shouldShowWeeklyChallenge() {
    RecordsManager& record = RecordsManager::sharedRecordsManager();
    const double install = installTime(), now = networkNow();
    const int weekday = Calendar::weekday(install) + 1;  // 1 is Sunday
    const double endOfInstallDay = Calendar::startOfDay(Calendar::addDays(install, 1));
    // The Monday of the install week; a Sunday install counts to the Monday after.
    const double firstMonday = Calendar::startOfDay(Calendar::addDays(install, 2 - weekday));
    const int cycle = int(std::floor((now - firstMonday) / (7 * kDay))) + 1;
    auto leave = [&record] {
        record.setWeekly_status(-1);
        record.save();
    };
    if (now < endOfInstallDay && nEstrelas() < 10) return leave();
    if (cycle < 1 || cycle < record.weekly_number() || cycle > 6) return leave();
    if (cycle == 6 && record.weekly_status() == 2) return leave();
    if (cycle > record.weekly_number()) {
        record.setWeekly_status(0);
        record.setWeekly_number(cycle);
        record.setWeekly_chances(5);
        record.save();
    }
}

}  // namespace qm
