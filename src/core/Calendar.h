#pragma once
#include <string>

namespace qm {

// Local-calendar arithmetic for the game's day rules (chapter gates, the weekly
// challenge, reminders at 09:00 and 20:00): Gregorian calendar in the device's
// time zone, which tests can set. Times are seconds since 2001-01-01 UTC.
// Days are counted on the calendar, so a daylight-saving change never makes a
// day 23 or 25 hours long for these rules.
class Calendar {
public:
    struct DayMonthYear {
        int day = 1;
        int month = 1;  // 1 to 12
        int year = 2001;
        bool operator==(const DayMonthYear&) const = default;
    };

    // An IANA zone name such as "Europe/Berlin"; empty restores the device's zone.
    static void setTimeZone(const std::string& zoneName);
    static const std::string& timeZone();

    // 00:00:00 of the local day that contains t.
    static double startOfDay(double t);
    // The same local time of day, days calendar days later (earlier when negative).
    static double addDays(double t, int days);
    // Whole calendar days from the local day of `from` to the local day of `to`.
    static int daysBetween(double from, double to);
    // 0 Sunday to 6 Saturday.
    static int weekday(double t);
    static DayMonthYear dayMonthYear(double t);
    // Days since 1970-01-01 of a proleptic Gregorian date (month 1 to 12).
    static long daysFromCivil(long year, unsigned month, unsigned day);
    // The local moment hour:minute:second on that day.
    static double dateFrom(const DayMonthYear& date, int hour, int minute = 0, int second = 0);
};

}  // namespace qm
