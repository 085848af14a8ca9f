/*
 * Turns seconds since 1970 into ISO 8601 text and back. Both writers round down to whole seconds
 * and let the C library split the time into fields. The parser walks one position through the text
 * with two small helpers, stops at the first mismatch, and checks ranges before it hands the date
 * to Calendar.
 */
#include "core/Iso8601.h"

#include <cmath>
#include <cstdio>
#include <ctime>

#include "core/Calendar.h"

namespace qm {
namespace {

bool isLeap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

// The month indexes the table, so it must be 1 to 12; parse tests that earlier in the same
// condition. February 2000 has 29 days, February 1900 has 28.
int daysInMonth(int y, int m) {
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && isLeap(y) ? 29 : days[m - 1];
}

// Reads exactly n digits at pos.
bool digits(std::string_view s, size_t& pos, int n, int& out) {
    if (pos + size_t(n) > s.size()) return false;
    out = 0;
    for (int i = 0; i < n; ++i) {
        char c = s[pos + size_t(i)];
        if (c < '0' || c > '9') return false;
        out = out * 10 + (c - '0');
    }
    // The position moves only when all n digits were there, though out may already have changed.
    pos += size_t(n);
    return true;
}

bool expect(std::string_view s, size_t& pos, char c) {
    if (pos >= s.size() || s[pos] != c) return false;
    ++pos;
    return true;
}

}  // namespace

std::string Iso8601::format(double secondsSince1970) {
    // Floor, not truncation: -0.5 becomes -1 and prints 1969-12-31T23:59:59Z instead of the first
    // second of 1970.
    std::time_t t = std::time_t(std::floor(secondsSince1970));
    std::tm utc{};
    gmtime_r(&t, &utc);
    char text[64];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02dZ", utc.tm_year + 1900, utc.tm_mon + 1,
                  utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec);
    return text;
}

std::string Iso8601::formatLocal(double secondsSince1970) {
    std::time_t t = std::time_t(std::floor(secondsSince1970));
    std::tm local{};
    localtime_r(&t, &local);
    char text[64];
    int n = std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d", local.tm_year + 1900, local.tm_mon + 1,
                          local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
    const long offset = local.tm_gmtoff;
    if (offset > -60 && offset < 60) {
        std::snprintf(text + n, sizeof text - size_t(n), "Z");
    } else {
        // The sign is taken off before dividing, so an offset of -12600 gives 210 minutes and
        // prints as -0330.
        const long minutes = (offset < 0 ? -offset : offset) / 60;
        std::snprintf(text + n, sizeof text - size_t(n), "%c%02ld%02ld", offset < 0 ? '-' : '+', minutes / 60,
                      minutes % 60);
    }
    return text;
}

std::optional<double> Iso8601::parse(std::string_view s) {
    size_t pos = 0;
    int year, month, day, hour, minute, second;
    if (!digits(s, pos, 4, year) || !expect(s, pos, '-') || !digits(s, pos, 2, month) || !expect(s, pos, '-') ||
        !digits(s, pos, 2, day))
        return std::nullopt;
    if (pos >= s.size() || (s[pos] != 'T' && s[pos] != 't' && s[pos] != ' ')) return std::nullopt;
    ++pos;
    if (!digits(s, pos, 2, hour) || !expect(s, pos, ':') || !digits(s, pos, 2, minute) || !expect(s, pos, ':') ||
        !digits(s, pos, 2, second))
        return std::nullopt;
    // A second of 60, as in a leap second, is accepted and adds up to the start of the next
    // minute.
    if (month < 1 || month > 12 || day < 1 || day > daysInMonth(year, month) || hour > 23 || minute > 59 ||
        second > 60)
        return std::nullopt;
    double fraction = 0;
    if (pos < s.size() && (s[pos] == '.' || s[pos] == ',')) {
        ++pos;
        double scale = 0.1;
        size_t start = pos;
        while (pos < s.size() && s[pos] >= '0' && s[pos] <= '9') {
            // Each digit weighs a tenth of the one before: ".25" adds 2 * 0.1 and 5 * 0.01.
            fraction += (s[pos] - '0') * scale;
            scale /= 10;
            ++pos;
        }
        if (pos == start) return std::nullopt;
    }
    int offsetSeconds = 0;
    if (pos < s.size()) {
        char sign = s[pos++];
        if (sign == 'Z' || sign == 'z') {
            if (pos != s.size()) return std::nullopt;
        } else if (sign == '+' || sign == '-') {
            int oh, om = 0;
            if (!digits(s, pos, 2, oh)) return std::nullopt;
            if (pos < s.size()) {
                if (s[pos] == ':') ++pos;
                if (!digits(s, pos, 2, om)) return std::nullopt;
            }
            if (pos != s.size() || oh > 23 || om > 59) return std::nullopt;
            offsetSeconds = (oh * 3600 + om * 60) * (sign == '-' ? -1 : 1);
        } else {
            return std::nullopt;
        }
    }
    double local = double(Calendar::daysFromCivil(year, unsigned(month), unsigned(day))) * 86400 + hour * 3600 + minute * 60 +
                   second + fraction;
    // A zone ahead of UTC is subtracted: 12:00:00+02:00 has an offset of 7200 and gives 10:00:00
    // UTC.
    return local - offsetSeconds;
}

}  // namespace qm
