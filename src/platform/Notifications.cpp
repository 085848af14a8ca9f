/*
 * Translates repeat intervals to names and back through one shared table, so both directions
 * agree.
 */
#include "platform/Notifications.h"

namespace qm {
namespace {

struct IntervalName {
    RepeatInterval interval;
    const char* name;
};
// A new interval needs a row here, or it is named "none" and its name reads back as None.
constexpr IntervalName kIntervalNames[] = {
    {RepeatInterval::None, "none"},   {RepeatInterval::Minute, "minute"}, {RepeatInterval::Hour, "hour"},
    {RepeatInterval::Day, "day"},     {RepeatInterval::Week, "week"},     {RepeatInterval::Month, "month"},
    {RepeatInterval::Year, "year"},
};

}  // namespace

const char* repeatIntervalName(RepeatInterval interval) {
    for (const auto& entry : kIntervalNames)
        if (entry.interval == interval) return entry.name;
    return "none";
}

RepeatInterval repeatIntervalFromName(const std::string& name) {
    for (const auto& entry : kIntervalNames)
        if (name == entry.name) return entry.interval;
    // Matching is case-sensitive: "Day" ends here too.
    return RepeatInterval::None;
}

}  // namespace qm
