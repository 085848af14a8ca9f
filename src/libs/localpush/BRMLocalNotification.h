#pragma once
#include <cstdint>
#include <string>

namespace qm {

class Notifications;

// Schedules one local notification of the game in several ways (through the
// platform's notifications). Dates are seconds since 1970; calendar rules use
// the device's time zone.
class BRMLocalNotification {
public:
    static void sendNotificationButtonAtTime(const std::string& message, const std::string& buttonMessage, double date);
    static void sendNotificationButtonAfterTime(const std::string& message, const std::string& buttonMessage,
                                                double seconds);
    // now + seconds, moved to 09:00 the next day from 21:00 on and to 09:00 the
    // same day up to 08:59 (minutes and seconds kept).
    static void sendNotificationDuringDayTimeButtonAfterTime(const std::string& message,
                                                             const std::string& buttonMessage, double seconds);
    // Today plus days (at least 1) at the hour (held within 9 to 20 with respect
    // day), with the current minutes and seconds.
    static void sendNotificationButtonInDaysAtRespectDay(const std::string& message, const std::string& buttonMessage,
                                                         int32_t days, int32_t hour, bool respectDay);
    // A silent notification after hours × 3600 + 5 seconds that sets the badge.
    static void sendBadgeNumberInHours(int32_t badgeNumber, int32_t hours);
    // Cancels every scheduled notification of the game and clears the badge.
    static void clearAllNotifications();

    // The calendar rules, for a given instant.
    static double dayTimeFireDate(double date);
    static double fireDateInDaysAtRespectDay(double now, int32_t days, int32_t hour, bool respectDay);

private:
    static Notifications* notifications();
};

}  // namespace qm
