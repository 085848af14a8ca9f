/*
 * Holds scheduled notifications and delivers them from a single run loop timer set for the
 * earliest fire date. Whatever alters the schedule calls rearm(); when the timer fires,
 * deliverDue() takes the due entries, moves repeating ones to their next date, rearms and then
 * calls the handler. Launch notifications are a separate list, handed over once when taken.
 */
#include "platform/headless/ScheduledNotifications.h"

#include <algorithm>
#include <cmath>
#include <ctime>
#include <utility>

#include "core/Clock.h"

namespace qm {
namespace {

// Fire dates this close to now count as due (timers fire on a double clock).
constexpr double kDueTolerance = 1e-6;
// The longest the timer sleeps, so a wall clock that moves on its own is noticed.
constexpr double kLongestWait = 60;

// Seconds between repeats, or 0 for None and for the intervals nextFireDate() steps by calendar
// months.
double fixedStep(RepeatInterval interval) {
    switch (interval) {
        case RepeatInterval::Minute: return 60;
        case RepeatInterval::Hour: return 3600;
        case RepeatInterval::Day: return 86400;
        case RepeatInterval::Week: return 7 * 86400;
        default: return 0;
    }
}

// fireDate moved by `months` calendar months in local time, keeping the time of day.
double addMonths(double fireDate, long months) {
    time_t seconds = time_t(std::floor(fireDate));
    double fraction = fireDate - double(seconds);
    tm local{};
    localtime_r(&seconds, &local);
    long month = local.tm_mon + months;
    // Months past December carry into the year: November (10) plus 3 gives 13, so February (1) of
    // the next year.
    local.tm_year += int(month / 12);
    local.tm_mon = int(month % 12);
    // Lets mktime work out daylight saving for the new date; the old date's flag could shift the
    // hour.
    local.tm_isdst = -1;
    return double(mktime(&local)) + fraction;
}

}  // namespace

ScheduledNotifications::ScheduledNotifications(RunLoop& loop) : loop_(loop) {}

ScheduledNotifications::~ScheduledNotifications() {
    // The timer's callback captures this, so it must not outlive the object.
    if (timer_) loop_.cancel(timer_);
}

double ScheduledNotifications::now() const { return loop_.clock().now(); }

std::string ScheduledNotifications::schedule(NotificationRequest notification) {
    if (notification.identifier.empty()) notification.identifier = std::to_string(nextIdentifier_++);
    auto same = [&](const NotificationRequest& n) { return n.identifier == notification.identifier; };
    auto it = std::find_if(scheduled_.begin(), scheduled_.end(), same);
    // Copied before the notification is moved into the list, as it is still to be returned.
    std::string identifier = notification.identifier;
    if (it != scheduled_.end()) {
        *it = std::move(notification);
    } else {
        scheduled_.push_back(std::move(notification));
    }
    changed();
    rearm();
    return identifier;
}

bool ScheduledNotifications::cancel(const std::string& identifier) {
    auto it = std::find_if(scheduled_.begin(), scheduled_.end(),
                           [&](const NotificationRequest& n) { return n.identifier == identifier; });
    if (it == scheduled_.end()) return false;
    scheduled_.erase(it);
    changed();
    rearm();
    return true;
}

void ScheduledNotifications::cancelAll() {
    scheduled_.clear();
    changed();
    rearm();
}

void ScheduledNotifications::setApplicationBadgeNumber(int number) {
    if (number < 0) number = 0;
    if (number == badge_) return;
    badge_ = number;
    changed();
}

std::vector<NotificationRequest> ScheduledNotifications::takeLaunchNotifications() {
    return std::exchange(launchNotifications_, {});
}

// Replaces the whole schedule without calling changed(). The counter is kept at 1 or more.
void ScheduledNotifications::restore(std::vector<NotificationRequest> scheduled, int badge, uint64_t nextIdentifier) {
    scheduled_ = std::move(scheduled);
    badge_ = std::max(badge, 0);
    nextIdentifier_ = std::max<uint64_t>(nextIdentifier, 1);
    rearm();
}

void ScheduledNotifications::addLaunchNotifications(std::vector<NotificationRequest> notifications) {
    for (auto& n : notifications) launchNotifications_.push_back(std::move(n));
}

double ScheduledNotifications::nextFireDate(double fireDate, RepeatInterval interval, double after) {
    if (interval == RepeatInterval::None || fireDate > after) return fireDate;
    // The first repeat strictly after `after`: from 100 by the minute, with after at 230,
    // floor(130 / 60) + 1 = 3 steps give 280. A date falling exactly on `after` is passed over
    // too.
    if (double step = fixedStep(interval)) return fireDate + (std::floor((after - fireDate) / step) + 1) * step;
    long months = interval == RepeatInterval::Year ? 12 : 1;
    // Always step from the first date so a day such as the 31st is not worn down month by month.
    long steps = 1;
    double next = addMonths(fireDate, months);
    while (next <= after) next = addMonths(fireDate, months * ++steps);
    return next;
}

std::vector<NotificationRequest> ScheduledNotifications::takeDue() {
    // The tolerance also goes into nextFireDate() below, so a repeat just taken as due is not put
    // back at the same date.
    double current = now() + kDueTolerance;
    std::vector<NotificationRequest> due;
    std::vector<NotificationRequest> kept;
    for (auto& n : scheduled_) {
        if (n.fireDate > current) {
            kept.push_back(std::move(n));
            continue;
        }
        // A copy with the date it was due, taken before the repeat moves on. Several missed
        // repeats yield just this one delivery.
        due.push_back(n);
        if (n.repeatInterval != RepeatInterval::None) {
            n.fireDate = nextFireDate(n.fireDate, n.repeatInterval, current);
            kept.push_back(std::move(n));
        }
    }
    scheduled_ = std::move(kept);
    if (due.empty()) return due;
    // Oldest first; equal dates keep their order in the schedule.
    std::stable_sort(due.begin(), due.end(),
                     [](const NotificationRequest& a, const NotificationRequest& b) { return a.fireDate < b.fireDate; });
    changed();
    return due;
}

void ScheduledNotifications::deliverDue() {
    std::vector<NotificationRequest> due = takeDue();
    // The schedule and timer are settled before any handler runs, so a handler may schedule or
    // cancel; the loop walks its own list.
    rearm();
    for (const auto& n : due) {
        // A copy: the handler may replace itself or schedule more.
        if (DeliveryHandler handler = handler_) handler(n);
    }
}

void ScheduledNotifications::rearm() {
    if (timer_) {
        loop_.cancel(timer_);
        timer_ = 0;
    }
    if (scheduled_.empty()) return;
    double earliest = scheduled_.front().fireDate;
    for (const auto& n : scheduled_) earliest = std::min(earliest, n.fireDate);
    // An overdue date gives 0. One 200 seconds away gives 60: the timer wakes, finds nothing due
    // and is armed again.
    double wait = std::clamp(earliest - now(), 0.0, kLongestWait);
    timer_ = loop_.after(wait, [this] {
        // This timer has fired, so it is forgotten before rearm() could try to cancel it.
        timer_ = 0;
        deliverDue();
    });
}

}  // namespace qm
