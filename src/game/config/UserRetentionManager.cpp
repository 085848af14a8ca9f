/*
 * Holds the install date, the offer and bonus dates and the record of return days already
 * reported, and moves them between memory and a keyed archive. init() either fills the object from
 * the archive or calls reset(), which stamps the dates with the present moment and marks the
 * player as new. One table, dateFields(), drives resetting, encoding, decoding and the backup's
 * key list, so these stay in step. The mutex guards the dates alone; the return-day record and the
 * flags are outside it.
 */
#include "game/config/UserRetentionManager.h"

#include <cmath>
#include <ctime>
#include <string>

#include "core/Clock.h"
#include "core/Log.h"
#include "game/config/ABTestManagerSniper.h"
#include "game/time/NetworkTime.h"
#include "libs/analytics/GameAnalytics.h"
#include "platform/Device.h"
#include "platform/Platform.h"

namespace qm {
namespace {

Value::Date now() { return Value::Date{Clock::shared().sinceReferenceDate()}; }

// "yyyy-MM-dd HH:mm" in the device's time zone.
std::string formatInstallDate(Value::Date date) {
    // Value::Date counts from 2001 and time_t from 1970, hence the offset. floor() keeps a
    // fraction of a second before 1970 from being cut towards zero, which would round it up.
    auto t = std::time_t(std::floor(date.sinceReferenceDate + kReferenceDateOffset));
    std::tm local{};
    localtime_r(&t, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M", &local);
    return text;
}

std::string appVersion() {
    auto device = Platform::shared().device;
    std::string version = device ? device->appVersion() : std::string();
    return version.empty() ? "unknown" : version;
}

}  // namespace

// A new date needs a member, a row here and a larger array size. The keys are the names in the
// archive: once one is renamed, initWithCoder() finds no date under the new name in an older
// archive and puts the present moment there.
const std::array<UserRetentionManager::DateField, 7>& UserRetentionManager::dateFields() {
    static const std::array<DateField, 7> fields = {{
        {"timeInstalledApp", &UserRetentionManager::timeInstalledApp_},
        {"timeToFinishOfferAfterIAP", &UserRetentionManager::timeToFinishOfferAfterIAP_},
        {"timeToFinishOfferRocket", &UserRetentionManager::timeToFinishOfferRocket_},
        {"lastTimeShowedBonusRound", &UserRetentionManager::lastTimeShowedBonusRound_},
        {"timeUnlockedGiftCard5", &UserRetentionManager::timeUnlockedGiftCard5_},
        {"timeUnlockedGiftCard10", &UserRetentionManager::timeUnlockedGiftCard10_},
        {"lastTimeOfferedDailyBonus", &UserRetentionManager::lastTimeOfferedDailyBonus_},
    }};
    return fields;
}

namespace {
std::shared_ptr<UserRetentionManager>& currentManager() {
    static std::shared_ptr<UserRetentionManager> manager;
    return manager;
}
}  // namespace

const std::shared_ptr<UserRetentionManager>& UserRetentionManager::current() { return currentManager(); }

void UserRetentionManager::setCurrent(std::shared_ptr<UserRetentionManager> manager) {
    currentManager() = std::move(manager);
}

double installTime() {
    const auto& retention = UserRetentionManager::current();
    return retention ? retention->timeInstalledApp().sinceReferenceDate : networkNow();
}

std::shared_ptr<UserRetentionManager> UserRetentionManager::init() {
    std::shared_ptr<UserRetentionManager> manager(new UserRetentionManager());
    // When nothing could be loaded, reset() also saves straight away, so that the next launch can
    // find this install date instead of starting another new user.
    if (!manager->loadFromDisk(kFileName)) manager->reset();
    return manager;
}

void UserRetentionManager::save() { saveToDiskByFileName(kFileName); }

void UserRetentionManager::reset() {
    Date start = now();
    {
        // The block ends before setNewUserOfApp() and save() run, because encodeWithCoder() takes
        // this same mutex and one thread cannot lock a std::mutex twice.
        std::lock_guard lock(datesMutex_);
        for (const auto& d : dateFields()) this->*d.field = start;
    }
    eventsSend_ = Value::dictionary();
    isUserBeingConsideredForRetention_ = false;
    // Has to be set before the next call, which would otherwise skip both the event and the
    // retention flag.
    considerNewUserOfApp_ = true;
    setNewUserOfApp(true);
    save();
}

void UserRetentionManager::setNewUserOfApp(bool newUserOfApp) {
    // False once the archive was loaded: the stored retention flag then stands, and only the A/B
    // test manager learns the new value.
    if (considerNewUserOfApp_) {
        if (newUserOfApp) GameAnalytics::sendEvent("Return Rate Init");
        isUserBeingConsideredForRetention_ = newUserOfApp;
        save();
    }
    ABTestManagerSniper::sharedABTestManager().setNewUserOfApp(newUserOfApp);
}

void UserRetentionManager::userHasEnteredApplicationWithTimeToSendEvent(const std::vector<int>& days) {
    if (!isUserBeingConsideredForRetention_) return;
    Date installed = timeInstalledApp();
    // Shifting by half a day centres each day's window on its n-th anniversary of
    // the install: 36 h after it counts as day 1, 11 h after it still as day 0.
    double elapsed = now().sinceReferenceDate - installed.sinceReferenceDate + 43200.0;
    // Day 1 runs from 12 h up to just under 36 h after the install: 12 + 12 = 24 h gives 1, and 35
    // + 12 = 47 h still gives 1. A clock more than half a day before the install date counts as
    // day 0.
    double day = elapsed < 0 ? 0 : std::floor(elapsed / 86400.0);
    // The negated comparison also catches NaN. Converting NaN, or a number beyond the range of
    // int, on the next line would be undefined.
    if (!(day <= 1e6)) return;  // a clock far off: no return day of ours
    int returnDay = int(day);
    std::string dayKey = std::to_string(returnDay);
    if (eventsSend_.contains(dayKey)) return;
    for (int d : days) {
        if (d != returnDay) continue;
        Value parameters = Value::dictionary();
        parameters.set("installDate", formatInstallDate(installed));
        parameters.set("timeZone", "UTC");
        parameters.set("appVersion", appVersion());
        GameAnalytics::sendEventWithParameters("Return Rate " + dayKey, parameters);
        // Only a day that was sent is marked, and it is saved at once so that a restart does not
        // send it again. A day that is not in the list leaves no mark, so a later call with
        // another list can still send it.
        eventsSend_.set(dayKey, true);
        save();
        return;
    }
}

// The accessors pass the member by reference, unread; the copy is made here while the lock is
// held, so a reader cannot see a half-written date.
UserRetentionManager::Date UserRetentionManager::get(const Date& field) const {
    std::lock_guard lock(datesMutex_);
    return field;
}

void UserRetentionManager::put(Date& field, Date value) {
    std::lock_guard lock(datesMutex_);
    field = value;
}

UserRetentionManager::Date UserRetentionManager::timeInstalledApp() const { return get(timeInstalledApp_); }
UserRetentionManager::Date UserRetentionManager::timeToFinishOfferAfterIAP() const {
    return get(timeToFinishOfferAfterIAP_);
}
void UserRetentionManager::setTimeToFinishOfferAfterIAP(Date date) { put(timeToFinishOfferAfterIAP_, date); }
UserRetentionManager::Date UserRetentionManager::timeToFinishOfferRocket() const {
    return get(timeToFinishOfferRocket_);
}
void UserRetentionManager::setTimeToFinishOfferRocket(Date date) { put(timeToFinishOfferRocket_, date); }
UserRetentionManager::Date UserRetentionManager::lastTimeShowedBonusRound() const {
    return get(lastTimeShowedBonusRound_);
}
void UserRetentionManager::setLastTimeShowedBonusRound(Date date) { put(lastTimeShowedBonusRound_, date); }
UserRetentionManager::Date UserRetentionManager::timeUnlockedGiftCard5() const {
    return get(timeUnlockedGiftCard5_);
}
void UserRetentionManager::setTimeUnlockedGiftCard5(Date date) { put(timeUnlockedGiftCard5_, date); }
UserRetentionManager::Date UserRetentionManager::timeUnlockedGiftCard10() const {
    return get(timeUnlockedGiftCard10_);
}
void UserRetentionManager::setTimeUnlockedGiftCard10(Date date) { put(timeUnlockedGiftCard10_, date); }
UserRetentionManager::Date UserRetentionManager::lastTimeOfferedDailyBonus() const {
    return get(lastTimeOfferedDailyBonus_);
}
void UserRetentionManager::setLastTimeOfferedDailyBonus(Date date) { put(lastTimeOfferedDailyBonus_, date); }

void UserRetentionManager::encodeWithCoder(Value::Dictionary& coder) const {
    {
        std::lock_guard lock(datesMutex_);
        for (const auto& d : dateFields()) coder[d.key] = Value(this->*d.field);
    }
    coder["eventsSend"] = eventsSend_;
    coder["isUserBeingConsideredForRetention"] = Value(isUserBeingConsideredForRetention_);
}

void UserRetentionManager::initWithCoder(const Value& coder) {
    // Read once, so that all the dates missing from an archive get the same moment.
    Date loadedAt = now();
    {
        std::lock_guard lock(datesMutex_);
        for (const auto& d : dateFields()) {
            const Value& v = coder[d.key];
            if (!v.isDate()) QM_LOG_WARN("UserRetentionManager: no date under \"%s\"; using now", d.key);
            this->*d.field = v.isDate() ? v.asDate() : loadedAt;
        }
    }
    const Value& events = coder["eventsSend"];
    // Anything but a dictionary counts as no events sent, so the current return day may then be
    // reported again.
    eventsSend_ = events.isDictionary() ? events : Value::dictionary();
    isUserBeingConsideredForRetention_ = coder["isUserBeingConsideredForRetention"].asBool(false);
    considerNewUserOfApp_ = false;
}

std::vector<std::string> UserRetentionManager::keysKeptByBackup() const {
    std::vector<std::string> keys;
    for (const auto& d : dateFields()) keys.push_back(d.key);
    return keys;
}

}  // namespace qm
