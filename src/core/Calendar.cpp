/*
 * Converts between seconds since 2001 and local calendar fields through the C library, and does
 * day arithmetic on the fields instead of on seconds. The zone is set through the TZ variable, so
 * a change affects the whole process.
 */
#include "core/Calendar.h"

#include <cmath>
#include <cstdlib>
#include <ctime>

#include "core/Clock.h"

namespace qm {
namespace {

std::string& zoneName() {
    static std::string name;
    return name;
}

std::tm localParts(double t) {
    // Floor, because the cast alone rounds towards zero: half a second before 1970 belongs to
    // second -1.
    std::time_t unix = std::time_t(std::floor(t + kReferenceDateOffset));
    std::tm parts{};
    localtime_r(&unix, &parts);
    return parts;
}

double fromLocalParts(std::tm parts, double fraction) {
    // Lets mktime decide whether daylight saving applies on the resulting date; the old flag could
    // shift the time by an hour.
    parts.tm_isdst = -1;
    std::time_t unix = std::mktime(&parts);
    return double(unix) - kReferenceDateOffset + fraction;
}

long localDayNumber(double t) {
    std::tm p = localParts(t);
    return Calendar::daysFromCivil(p.tm_year + 1900L, unsigned(p.tm_mon + 1), unsigned(p.tm_mday));
}

}  // namespace

// Howard Hinnant's algorithm.
long Calendar::daysFromCivil(long y, unsigned m, unsigned d) {
    // Years are counted from March, which puts the leap day last: 1970-01-01 becomes month 10 of
    // 1969 and comes out as 0.
    y -= m <= 2;
    const long era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = unsigned(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + long(doe) - 719468;
}

void Calendar::setTimeZone(const std::string& name) {
    zoneName() = name;
    if (name.empty())
        unsetenv("TZ");
    else
        setenv("TZ", name.c_str(), 1);
    // Makes the C library read TZ again.
    tzset();
}

const std::string& Calendar::timeZone() { return zoneName(); }

double Calendar::startOfDay(double t) {
    std::tm p = localParts(t);
    p.tm_hour = p.tm_min = p.tm_sec = 0;
    return fromLocalParts(p, 0);
}

double Calendar::addDays(double t, int days) {
    std::tm p = localParts(t);
    double fraction = t - std::floor(t);
    // May leave the month's range; mktime carries it over, so January 32 becomes February 1.
    p.tm_mday += days;
    return fromLocalParts(p, fraction);
}

// 23:59 to 00:01 the next day counts as 1; an earlier `to` gives a negative number.
int Calendar::daysBetween(double from, double to) { return int(localDayNumber(to) - localDayNumber(from)); }

int Calendar::weekday(double t) { return localParts(t).tm_wday; }

Calendar::DayMonthYear Calendar::dayMonthYear(double t) {
    std::tm p = localParts(t);
    return {p.tm_mday, p.tm_mon + 1, p.tm_year + 1900};
}

double Calendar::dateFrom(const DayMonthYear& date, int hour, int minute, int second) {
    std::tm p{};
    p.tm_year = date.year - 1900;
    p.tm_mon = date.month - 1;
    p.tm_mday = date.day;
    p.tm_hour = hour;
    p.tm_min = minute;
    p.tm_sec = second;
    return fromLocalParts(p, 0);
}

}  // namespace qm
