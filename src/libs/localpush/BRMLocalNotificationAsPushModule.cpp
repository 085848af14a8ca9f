/*
 * Keeps a list of announced messages and turns it into local notifications whenever the app is
 * about to go inactive. setValuesFromKey rebuilds the list, passing each entry through
 * convertDictionaryToNoticationUnit, which drops what it can't use. The app's events then drive
 * the rest: resigning schedules the units still ahead, becoming active clears them. The list
 * itself survives both, so the same messages are scheduled again next time.
 */
#include "libs/localpush/BRMLocalNotificationAsPushModule.h"

#include <algorithm>
#include <cctype>
#include <ctime>

#include "core/Clock.h"
#include "libs/localpush/BRMLocalNotification.h"
#include "platform/App.h"
#include "platform/Platform.h"

namespace qm {
namespace {

// A member's text; a member that is missing or no text reads as empty.
std::string textMember(const Value& entry, const char* key) {
    const Value& member = entry[key];
    return member.isString() ? member.asString() : std::string();
}

// Reads 1 to maxDigits decimal digits at pos.
bool readNumber(const std::string& text, size_t& pos, size_t maxDigits, int& out) {
    size_t start = pos;
    out = 0;
    // Stops after maxDigits even if more digits follow; the separator expected next then fails, so
    // "12024/" is no year.
    while (pos < text.size() && pos - start < maxDigits && std::isdigit(static_cast<unsigned char>(text[pos])))
        out = out * 10 + (text[pos++] - '0');
    return pos > start;
}

bool expect(const std::string& text, size_t& pos, char c) {
    // The position moves only on a match.
    if (pos >= text.size() || text[pos] != c) return false;
    ++pos;
    return true;
}

// By the Gregorian rule 2000 is a leap year and 1900 is not.
bool isLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int daysInMonth(int year, int month) {
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // The month must be 1 to 12, as it indexes the table; dateFromString checks that before it
    // calls.
    return month == 2 && isLeapYear(year) ? 29 : days[month - 1];
}

}  // namespace

BRMLocalNotificationAsPushModule::BRMLocalNotificationAsPushModule(std::shared_ptr<App> app)
    : app_(app ? std::move(app) : Platform::shared().app) {
    // Without an app nothing is observed, but the public methods can still be called directly.
    if (!app_) return;
    // The listener holds a bare pointer to this module, so the destructor has to remove it.
    listener_ = app_->addListener([this](AppEvent event, const std::string&) {
        if (event == AppEvent::BecameActive) didBecomeActive();
        if (event == AppEvent::WillResignActive) willResignActive();
    });
}

BRMLocalNotificationAsPushModule::~BRMLocalNotificationAsPushModule() {
    if (app_ && listener_) app_->removeListener(listener_);
}

void BRMLocalNotificationAsPushModule::setValuesFromKey(const Value& value, const std::string&) {
    // Cleared before the type is looked at: a value that is neither object nor list leaves the
    // list empty. Notifications already scheduled are not touched here.
    localNotificationsToSchedule_.clear();
    if (value.isDictionary()) {
        addNotificationUnit(value);
    } else if (value.isArray()) {
        for (const Value& entry : value.asArray())
            if (entry.isDictionary()) addNotificationUnit(entry);
    }
}

void BRMLocalNotificationAsPushModule::addNotificationUnit(const Value& entry) {
    std::optional<BRMLocalNotificationUnit> unit = convertDictionaryToNoticationUnit(entry);
    if (!unit) return;
    // An entry equal to one already listed is skipped, or the player would get the same message
    // twice.
    if (std::find(localNotificationsToSchedule_.begin(), localNotificationsToSchedule_.end(), *unit) !=
        localNotificationsToSchedule_.end())
        return;
    localNotificationsToSchedule_.push_back(std::move(*unit));
}

std::optional<BRMLocalNotificationUnit> BRMLocalNotificationAsPushModule::convertDictionaryToNoticationUnit(
    const Value& entry) {
    std::string message = textMember(entry, "message");
    std::string buttonMessage = textMember(entry, "buttonMessage");
    std::string dateText = textMember(entry, "date");
    // Message and date are required; a missing button text is replaced by the default below.
    if (message.empty() || dateText.empty()) return std::nullopt;
    std::optional<double> date = dateFromString(dateText);
    if (!date) return std::nullopt;
    if (buttonMessage.empty()) buttonMessage = kDefaultButtonMessage;
    return BRMLocalNotificationUnit::initWithMessageButtonMessageDate(std::move(message), std::move(buttonMessage),
                                                                     *date);
}

std::optional<double> BRMLocalNotificationAsPushModule::dateFromString(const std::string& text) {
    size_t pos = 0;
    int year, month, day, hour, minute, second;
    // Fewer digits are accepted, as in "2024/1/5 9:00:00", but nothing may follow the seconds.
    bool read = readNumber(text, pos, 4, year) && expect(text, pos, '/') && readNumber(text, pos, 2, month) &&
                expect(text, pos, '/') && readNumber(text, pos, 2, day) && expect(text, pos, ' ') &&
                readNumber(text, pos, 2, hour) && expect(text, pos, ':') && readNumber(text, pos, 2, minute) &&
                expect(text, pos, ':') && readNumber(text, pos, 2, second) && pos == text.size();
    // The test of read comes first because a failed read leaves later fields unset; the month is
    // checked before daysInMonth uses it.
    if (!read || month < 1 || month > 12 || day < 1 || day > daysInMonth(year, month) || hour > 23 || minute > 59 ||
        second > 59)
        return std::nullopt;
    std::tm parts{};
    // std::tm counts years from 1900 and months from 0, so 2024/03 is stored as 124 and 2.
    parts.tm_year = year - 1900;
    parts.tm_mon = month - 1;
    parts.tm_mday = day;
    parts.tm_hour = hour;
    parts.tm_min = minute;
    parts.tm_sec = second;
    // timegm takes the fields as GMT, where mktime would apply the device's time zone.
    return double(timegm(&parts));
}

void BRMLocalNotificationAsPushModule::scheduleNotification(const BRMLocalNotificationUnit& unit) {
    double now = Clock::shared().now();
    // A date that has come or gone is left out, so the delay passed on is always positive.
    if (unit.dateToSend() <= now) return;
    BRMLocalNotification::sendNotificationButtonAfterTime(unit.message(), unit.buttonMessage(),
                                                          unit.dateToSend() - now);
}

void BRMLocalNotificationAsPushModule::scheduleNotifications() {
    for (const auto& unit : localNotificationsToSchedule_) scheduleNotification(unit);
}

// Reaches beyond this module's own units: all scheduled notifications of the game go, and the
// badge with them.
void BRMLocalNotificationAsPushModule::cancelNotifications() { BRMLocalNotification::clearAllNotifications(); }

void BRMLocalNotificationAsPushModule::willResignActive() { scheduleNotifications(); }

// Clearing at each return also keeps the next scheduling round from adding to the last one.
void BRMLocalNotificationAsPushModule::didBecomeActive() { cancelNotifications(); }

}  // namespace qm
