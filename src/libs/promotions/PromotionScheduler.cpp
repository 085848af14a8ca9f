/*
 * Builds the local notification a promotion leaves behind when the game goes to the background,
 * from the settings in the scheduler's data. The fixed-date scheduler resolves "fireDate" against
 * the clock on each call, both to report a date already past and to place a notification; the
 * unused-time scheduler counts on from the moment of the call. Both pass the resulting moment to
 * notificationFor, which adds texts and user info. Moments are exchanged as seconds since 1970 and
 * shifted by kReferenceDate where Calendar counts from 2001.
 */
#include "libs/promotions/PromotionScheduler.h"

#include <algorithm>
#include <cmath>

#include "core/Calendar.h"
#include "core/Clock.h"
#include "core/Log.h"
#include "libs/promotions/Promotion.h"
#include "libs/promotions/PromotionsLibrary.h"

namespace qm {
namespace {

constexpr double kReferenceDate = 978307200;  // 2001-01-01 in seconds since 1970
// In seconds; a shorter "minUnusedTimeInMinutes" is raised to this.
constexpr double kMinimumLead = 3;

double now() { return Clock::shared().now(); }

std::string text(const Value& data, const char* key) { return data[key].isString() ? data[key].asString() : std::string(); }

bool isLeapYear(long y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }
int daysInMonth(long y, int m) {
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && isLeapYear(y) ? 29 : days[m - 1];
}

}  // namespace

PromotionScheduler::PromotionScheduler(Value data) : data_(data.isDictionary() ? std::move(data) : Value::dictionary()) {}

// Name and data travel inside the notification so that PromotionsLibrary::recoverPromotionBackup
// can rebuild the promotion when a click arrives before the configuration has loaded.
Value PromotionScheduler::basicUserInfoForPromotion(const Promotion& promotion) {
    Value inner = Value::dictionary();
    inner.set("promotionName", promotion.name());
    inner.set("promotionData", promotion.data());
    Value info = Value::dictionary();
    info.set(PromotionsLibrary::kUserInfoKey, inner);
    return info;
}

bool PromotionScheduler::isEnabled() const {
    const Value& enabled = data_["enabled"];
    return enabled.isNumber() ? enabled.asBool() : true;
}

// Sets no identifier: PromotionsLibrary::scheduleNotification assigns it, and the library
// recognises its own notifications by it.
NotificationRequest PromotionScheduler::notificationFor(const Promotion& promotion, double fireDate) const {
    NotificationRequest notification;
    notification.fireDate = fireDate;
    notification.body = promotion.parseTagsFrom(text(data_, "alertBody"));
    notification.action = promotion.parseTagsFrom(text(data_, "alertAction"));
    notification.soundName = kDefaultNotificationSoundName;
    notification.userInfo = basicUserInfoForPromotion(promotion);
    return notification;
}

// Parts left out of "fireDate" come from the current time, except the second, which is 0. At
// 14:37:20 on 10 May, {"hour": 18} gives 18:37:00 that day. The result therefore moves with the
// clock when parts are missing.
std::optional<double> PromotionSchedulerFixedDate::fireDate() const {
    const Value& parts = data()["fireDate"];
    if (!parts.isNull() && !parts.isDictionary()) {
        QM_LOG_WARN("PromotionsLib: a \"fireDate\" that is no object gives no date");
        return std::nullopt;
    }
    const Value& zone = data()["useLocalTimeZone"];
    const bool local = zone.isNumber() ? zone.asBool() : true;
    const double t = now();
    long year, month, day, hour, minute, second = 0;
    if (local) {
        const Calendar::DayMonthYear today = Calendar::dayMonthYear(t - kReferenceDate);
        const double intoDay = (t - kReferenceDate) - Calendar::startOfDay(t - kReferenceDate);
        year = today.year, month = today.month, day = today.day;
        hour = long(intoDay / 3600), minute = long(std::fmod(intoDay, 3600) / 60);
    } else {
        const long days = long(std::floor(t / 86400));
        // The civil date of a day count (the inverse of Calendar::daysFromCivil).
        const long z = days + 719468, era = (z >= 0 ? z : z - 146096) / 146097;
        // Years are counted from March here, which puts the leap day last; January and February
        // thus belong to the year before, and the year line adds 1 for them. For days = 0: era 4,
        // doe 135080, yoe 369, doy 306, mp 10, which gives day 1, month 1, year 369 + 1600 + 1 =
        // 1970.
        const long doe = z - era * 146097, yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
        const long doy = doe - (365 * yoe + yoe / 4 - yoe / 100), mp = (5 * doy + 2) / 153;
        day = doy - (153 * mp + 2) / 5 + 1;
        month = mp < 10 ? mp + 3 : mp - 9;
        year = yoe + era * 400 + (month <= 2);
        const double intoDay = t - double(days) * 86400;
        hour = long(intoDay / 3600), minute = long(std::fmod(intoDay, 3600) / 60);
    }
    struct Part {
        const char* key;
        long* value;
        long low, high;
    } table[] = {{"day", &day, 1, 31}, {"month", &month, 1, 12}, {"year", &year, 1970, 9999},
                 {"hour", &hour, 0, 23}, {"minute", &minute, 0, 59}, {"second", &second, 0, 59}};
    if (parts.isDictionary())
        for (const Part& p : table) {
            const Value& given = parts[p.key];
            if (given.isNull()) continue;
            // NAN stands for a bool or a non-number, so the one test below refuses these too.
            const double v = given.isNumber() && !given.isBool() ? given.asDouble() : NAN;
            if (!std::isfinite(v) || v != std::floor(v) || v < p.low || v > p.high) {
                QM_LOG_WARN("PromotionsLib: the \"fireDate\" part \"%s\" is no integer from %ld to %ld; no date", p.key,
                            p.low, p.high);
                return std::nullopt;
            }
            *p.value = long(v);
        }
    // Checked only now, as month and year may have changed in the loop. On 31 May, {"month": 6}
    // keeps day 31 and so gives no date.
    if (day > daysInMonth(year, int(month))) {
        QM_LOG_WARN("PromotionsLib: the \"fireDate\" names day %ld of a month that has fewer; no date", day);
        return std::nullopt;
    }
    if (local)
        return kReferenceDate + Calendar::dateFrom({int(day), int(month), int(year)}, int(hour), int(minute), int(second));
    return double(Calendar::daysFromCivil(year, unsigned(month), unsigned(day))) * 86400 + double(hour * 3600 + minute * 60 + second);
}

std::optional<double> PromotionSchedulerFixedDate::targetedPastDate() const {
    const auto date = fireDate();
    return date && *date < now() ? date : std::nullopt;
}

std::optional<NotificationRequest> PromotionSchedulerFixedDate::earliestNotificationForPromotionIfEnteringBackground(
    const Promotion& promotion) const {
    const auto date = fireDate();
    if (!date) return std::nullopt;
    const Value& unused = data()["minUnusedTimeInMinutes"];
    // A setting of 10 asks for 600 seconds of lead; 0.01 would be 0.6 and becomes 3. A date
    // exactly that far ahead is still accepted.
    const double lead = unused.isNumber() && !unused.isBool() ? std::max(kMinimumLead, unused.asDouble() * 60) : kMinimumLead;
    if (*date < now() + lead) return std::nullopt;
    return notificationFor(promotion, *date);
}

std::optional<NotificationRequest> PromotionSchedulerUnusedTime::earliestNotificationForPromotionIfEnteringBackground(
    const Promotion& promotion) const {
    const Value& minutes = data()["timeInMinutes"];
    // Counted from now, so 90 minutes means 5400 seconds after this call, and each new call starts
    // the wait afresh.
    const double seconds = minutes.isNumber() && !minutes.isBool() && std::isfinite(minutes.asDouble())
                               ? minutes.asDouble() * 60
                               : 604800;
    return notificationFor(promotion, now() + seconds);
}

}  // namespace qm
