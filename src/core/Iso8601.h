#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace qm {

// ISO 8601 dates and times as peers and servers write them (XEP-0082 among
// them). Times are seconds since 1970 UTC.
class Iso8601 {
public:
    // "yyyy-MM-ddTHH:mm:ssZ", always UTC, whole seconds.
    static std::string format(double secondsSince1970);
    // "yyyy-MM-ddTHH:mm:ss" in the device's time zone, then "Z" when that zone is
    // less than a minute from UTC, otherwise its offset as "+hhmm" or "-hhmm".
    static std::string formatLocal(double secondsSince1970);
    // Reads "yyyy-MM-ddTHH:mm:ss" with optional fraction and a zone of "Z",
    // "+hh:mm", "+hhmm" or "+hh" (or "-"); a time without a zone counts as UTC.
    // Anything else, or a field out of range, gives nothing.
    static std::optional<double> parse(std::string_view text);
};

}  // namespace qm
