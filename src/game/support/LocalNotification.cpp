/*
 * Schedules and cancels reminders along two paths: ungrouped ones are handed to
 * BRMLocalNotification, while grouped ones are built here and given to the platform's notification
 * service. A group is a string kept in the notification's user info, and the two selective
 * clearing methods read it back from the scheduled list to choose what to cancel. Calendar results
 * count from the reference date and fire dates from 1970, so an offset is added between them.
 */
#include "game/support/LocalNotification.h"

#include <algorithm>
#include <cmath>

#include "core/Calendar.h"
#include "core/Clock.h"
#include "core/Log.h"
#include "libs/localpush/BRMLocalNotification.h"
#include "platform/Notifications.h"
#include "platform/Platform.h"

namespace qm {
namespace {

constexpr const char* kGroupKey = "group";

// May return null, so each caller tests the result and does nothing without a service.
Notifications* service() {
    Notifications* notifications = Platform::shared().notifications.get();
    if (!notifications)
        Log::once("localnotification.none", LogLevel::Error, "Local notifications: no notification service");
    return notifications;
}

// A missing group, or one that is not a string, reads as the empty string, which stands for no
// group.
std::string groupOf(const NotificationRequest& notification) {
    const Value& group = notification.userInfo[kGroupKey];
    return group.isString() ? group.asString() : std::string();
}

// The local moment hour:00:00 of a calendar day, as seconds since 1970.
double dayAt(int day, int month, int year, int hour) {
    // The offset moves the calendar's result to the 1970 origin, so it can be compared with the
    // clock's now() and used as a fire date.
    return Calendar::dateFrom({day, month, year}, hour) + kReferenceDateOffset;
}

}  // namespace

void LocalNotification::sendNotificationButtonAtTime(const std::string& text, const std::string& button, double date) {
    BRMLocalNotification::sendNotificationButtonAtTime(text, button, date);
}

void LocalNotification::sendNotificationButtonAfterTime(const std::string& text, const std::string& button,
                                                        double seconds) {
    BRMLocalNotification::sendNotificationButtonAfterTime(text, button, seconds);
}

void LocalNotification::sendNotificationDuringDayTimeButtonAfterTime(const std::string& text,
                                                                     const std::string& button, double seconds) {
    BRMLocalNotification::sendNotificationDuringDayTimeButtonAfterTime(text, button, seconds);
}

bool LocalNotification::isAheadToTheMinute(double date) {
    // Both times are cut down to whole minutes, so a date later within the current minute is not
    // ahead. With now at 120, a date of 179 gives 2 > 2, false, and 180 gives 3 > 2, true.
    return std::floor(date / 60) > std::floor(Clock::shared().now() / 60);
}

void LocalNotification::sendNotificationDuringDayTimeButtonOnDayMonthYear(const std::string& text,
                                                                          const std::string& button, int day,
                                                                          int month, int year) {
    const double date = dayAt(day, month, year, 19);
    // A date that is not ahead is dropped without a log line or a result to the caller.
    if (isAheadToTheMinute(date)) sendNotificationButtonAtTime(text, button, date);
}

void LocalNotification::sendAnniversaryNotificationsMessage2ButtonOnDayMonthYear(const std::string& text1,
                                                                                 const std::string& text2,
                                                                                 const std::string& button, int day,
                                                                                 int month, int year) {
    const double morning = dayAt(day, month, year, 9);
    const double evening = dayAt(day, month, year, 20);
    // Each message is judged on its own: at noon on the day itself only the evening one is
    // scheduled.
    if (isAheadToTheMinute(morning)) sendNotificationButtonAtTime(text1, button, morning);
    if (isAheadToTheMinute(evening)) sendNotificationButtonAtTime(text2, button, evening);
}

void LocalNotification::sendNotificationButtonInDays(const std::string& text, const std::string& button, int days) {
    const double now = Clock::shared().sinceReferenceDate();
    // The calendar wants seconds from the reference date, hence sinceReferenceDate() for now and
    // the offset added only afterwards. A days value of 0 or -3 is raised to 1.
    sendNotificationButtonAtTime(text, button, Calendar::addDays(now, std::max(days, 1)) + kReferenceDateOffset);
}

void LocalNotification::sendBadgeNumberInHours(int badge, int hours) {
    BRMLocalNotification::sendBadgeNumberInHours(badge, hours);
}

void LocalNotification::clearAllNotifications() { BRMLocalNotification::clearAllNotifications(); }

void LocalNotification::sendNotificationButtonAfterTimeInGroup(const std::string& text, const std::string& button,
                                                               double seconds, const std::string& group) {
    Notifications* notifications = service();
    if (!notifications) return;
    NotificationRequest notification;
    // The delay is not clamped: a negative one gives a fire date in the past, which is passed on
    // as it is.
    notification.fireDate = Clock::shared().now() + seconds;
    notification.body = text;
    notification.action = button;
    notification.badge = 1;
    notification.userInfo = Value::dictionary();
    // The group must not be empty, or this notification would count as ungrouped and be cancelled
    // by clearNotificationsOutsideGroups().
    notification.userInfo.set(kGroupKey, group);
    notifications->schedule(std::move(notification));
}

void LocalNotification::clearNotificationsInGroup(const std::string& group) {
    Notifications* notifications = service();
    if (!notifications) return;
    // Cancels every match, not just the first, since a group may hold several. The application's
    // badge is left as it is.
    for (const NotificationRequest& notification : notifications->scheduled())
        if (groupOf(notification) == group) notifications->cancel(notification.identifier);
}

void LocalNotification::clearNotificationsOutsideGroups() {
    Notifications* notifications = service();
    if (!notifications) return;
    for (const NotificationRequest& notification : notifications->scheduled())
        if (groupOf(notification).empty()) notifications->cancel(notification.identifier);
    // The badge belongs to the application as a whole, so it goes to 0 even when grouped
    // notifications remain scheduled.
    notifications->setApplicationBadgeNumber(0);
}

}  // namespace qm
