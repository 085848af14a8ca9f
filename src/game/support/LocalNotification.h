#pragma once
#include <string>

namespace qm {

// The game's reminders as local notifications: the message, its button text and
// the badge 1, at a date, after a delay, on a calendar day or moved into the
// daytime. Dates are seconds since 1970 on the device clock; calendar rules use
// the device's time zone (Gregorian calendar).
class LocalNotification {
public:
    static void sendNotificationButtonAtTime(const std::string& text, const std::string& button, double date);
    // Device now + seconds, whatever the sign.
    static void sendNotificationButtonAfterTime(const std::string& text, const std::string& button, double seconds);
    // Device now + seconds; from 21:00 on it moves to 09:00 the next day, up to
    // 08:59 to 09:00 the same day (minutes and seconds kept).
    static void sendNotificationDuringDayTimeButtonAfterTime(const std::string& text, const std::string& button,
                                                             double seconds);
    // That day at 19:00, only when still ahead (to the minute).
    static void sendNotificationDuringDayTimeButtonOnDayMonthYear(const std::string& text, const std::string& button,
                                                                  int day, int month, int year);
    // Schedules text1 for 9 am and text2 for 8 pm on the given date, skipping any that
    // has already passed.
    static void sendAnniversaryNotificationsMessage2ButtonOnDayMonthYear(const std::string& text1,
                                                                         const std::string& text2,
                                                                         const std::string& button, int day,
                                                                         int month, int year);
    // At least one calendar day ahead (0 or fewer days mean tomorrow), at the current time of day.
    static void sendNotificationButtonInDays(const std::string& text, const std::string& button, int days);
    // A badge-only notification after hours × 3600 + 5 seconds.
    static void sendBadgeNumberInHours(int badge, int hours);
    // Cancels every scheduled notification of the game and clears the badge.
    static void clearAllNotifications();

    // Notifications of a group of their own (the free-gun gift's), which only their
    // group's clearing cancels: device now + seconds, as sendNotificationButtonAfterTime.
    static void sendNotificationButtonAfterTimeInGroup(const std::string& text, const std::string& button,
                                                       double seconds, const std::string& group);
    static void clearNotificationsInGroup(const std::string& group);
    // Cancels every scheduled notification that belongs to no group and clears the badge.
    static void clearNotificationsOutsideGroups();

    // Whether a calendar date lies ahead of the device's now, compared to the minute.
    static bool isAheadToTheMinute(double date);
};

}  // namespace qm
