/*
 * Turns messages, delays and calendar rules into requests for the platform's notification service.
 * The button variants work out a date and end in sendNotificationButtonAtTime, which does the
 * scheduling. The two date rules take their instant as an argument and don't read the clock, so
 * they can be used apart from any scheduling. Without a notification service the calls do nothing
 * beyond the log entry.
 */
#include "libs/localpush/BRMLocalNotification.h"

#include <cmath>
#include <ctime>

#include "core/Clock.h"
#include "core/Log.h"
#include "platform/Notifications.h"
#include "platform/Platform.h"

namespace qm {
namespace {

std::tm localCalendar(double date) {
    // Rounds down also before 1970, where a plain cast would round toward zero.
    std::time_t seconds = std::time_t(std::floor(date));
    std::tm parts{};
    localtime_r(&seconds, &parts);
    return parts;
}

// Back to an instant; the fraction of a second of `fractionFrom` is kept.
double instant(std::tm parts, double fractionFrom) {
    // With -1 mktime works out daylight saving for the new date itself; the old flag could shift
    // the hour when the clocks change in between. mktime also carries overflowing fields, so
    // January 32 becomes February 1.
    parts.tm_isdst = -1;
    return double(std::mktime(&parts)) + (fractionFrom - std::floor(fractionFrom));
}

}  // namespace

// The platform keeps ownership. The result may be null, and callers must test it before use.
Notifications* BRMLocalNotification::notifications() {
    Notifications* service = Platform::shared().notifications.get();
    if (!service) Log::once("localpush.nonotifications", LogLevel::Error, "Local notifications: no notification service");
    return service;
}

void BRMLocalNotification::sendNotificationButtonAtTime(const std::string& message, const std::string& buttonMessage,
                                                        double date) {
    Notifications* service = notifications();
    if (!service) return;
    NotificationRequest notification;
    notification.fireDate = date;
    notification.body = message;
    notification.action = buttonMessage;
    notification.badge = 1;
    service->schedule(std::move(notification));
}

void BRMLocalNotification::sendNotificationButtonAfterTime(const std::string& message,
                                                           const std::string& buttonMessage, double seconds) {
    sendNotificationButtonAtTime(message, buttonMessage, Clock::shared().now() + seconds);
}

double BRMLocalNotification::dayTimeFireDate(double date) {
    std::tm parts = localCalendar(date);
    // 22:15:30 moves to 09:15:30 on the next day and 03:20 to 09:20 on the same day; hours 9 to 20
    // stay as they are. A day past the month's end is carried by instant.
    if (parts.tm_hour >= 21) {
        parts.tm_mday += 1;
        parts.tm_hour = 9;
    } else if (parts.tm_hour <= 8) {
        parts.tm_hour = 9;
    }
    return instant(parts, date);
}

void BRMLocalNotification::sendNotificationDuringDayTimeButtonAfterTime(const std::string& message,
                                                                        const std::string& buttonMessage,
                                                                        double seconds) {
    sendNotificationButtonAtTime(message, buttonMessage, dayTimeFireDate(Clock::shared().now() + seconds));
}

double BRMLocalNotification::fireDateInDaysAtRespectDay(double now, int32_t days, int32_t hour, bool respectDay) {
    // Zero or negative days mean tomorrow.
    if (days < 1) days = 1;
    if (respectDay) {
        // An hour of 23 becomes 20 and one of 3 becomes 9; without respectDay the hour is used as
        // given.
        if (hour > 20) hour = 20;
        if (hour < 9) hour = 9;
    }
    std::tm parts = localCalendar(now);
    parts.tm_mday += days;
    parts.tm_hour = hour;
    return instant(parts, now);
}

void BRMLocalNotification::sendNotificationButtonInDaysAtRespectDay(const std::string& message,
                                                                    const std::string& buttonMessage, int32_t days,
                                                                    int32_t hour, bool respectDay) {
    sendNotificationButtonAtTime(message, buttonMessage,
                                 fireDateInDaysAtRespectDay(Clock::shared().now(), days, hour, respectDay));
}

void BRMLocalNotification::sendBadgeNumberInHours(int32_t badgeNumber, int32_t hours) {
    Notifications* service = notifications();
    if (!service) return;
    NotificationRequest notification;
    // The 5 extra seconds keep the date ahead of now even with 0 hours.
    notification.fireDate = Clock::shared().now() + double(hours) * 3600 + 5;
    notification.badge = badgeNumber;
    service->schedule(std::move(notification));
}

void BRMLocalNotification::clearAllNotifications() {
    Notifications* service = notifications();
    if (!service) return;
    // Cancelling stops what is still to come; the badge already showing has to be reset
    // separately.
    service->cancelAll();
    service->setApplicationBadgeNumber(0);
}

}  // namespace qm
