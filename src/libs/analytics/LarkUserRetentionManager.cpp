/*
 * Keeps the install date and a flag for whether this installation is tracked, and turns later app
 * entries into return-day events. Construction loads both from the user defaults; on a first run
 * the date is only held in memory until setNewUserOfApp decides the flag and stores the two
 * together. After that, each entry into the app compares the clock with the install date and may
 * send one event. One mutex guards the state.
 */
#include "libs/analytics/LarkUserRetentionManager.h"

#include <cmath>
#include <cstdio>
#include <ctime>
#include <memory>

#include "core/Clock.h"
#include "core/SharedInstance.h"
#include "core/UserDefaults.h"
#include "libs/analytics/GameAnalytics.h"
#include "libs/analytics/LarkAnalyticsSession.h"
#include "platform/Device.h"
#include "platform/Platform.h"

namespace qm {
namespace {

constexpr double kDay = 86400;

double nowSinceReferenceDate() { return Clock::shared().sinceReferenceDate(); }

// "yyyy-MM-dd HH:mm" in the device's time zone.
std::string minuteText(Value::Date date) {
    // Rounding down before the cast keeps times before the epoch in the right second, as a plain
    // cast would round toward zero.
    std::time_t t = std::time_t(std::floor(date.sinceReferenceDate + kReferenceDateOffset));
    std::tm parts{};
    localtime_r(&t, &parts);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M", &parts);
    return text;
}

}  // namespace

LarkUserRetentionManager& LarkUserRetentionManager::sharedInstance() {
    return SharedInstance<LarkUserRetentionManager>::get([] { return std::make_unique<LarkUserRetentionManager>(); });
}

void LarkUserRetentionManager::resetShared() {
    SharedInstance<LarkUserRetentionManager>::reset();
}

LarkUserRetentionManager::LarkUserRetentionManager() { recoverPersistedInformation(); }

void LarkUserRetentionManager::recoverPersistedInformation() {
    UserDefaults& defaults = UserDefaults::standard();
    Value installed = defaults.objectForKey(kTimeInstalledAppKey);
    std::lock_guard lock(mutex_);
    considerNewUserOfApp_ = false;
    isUserBeingConsideredForRetention_ = defaults.boolForKey(kConsideredKey);
    // A missing value or one that is not a date counts as a first run. If the app ends before
    // anything is saved, the next launch is a first run again.
    if (installed.isDate()) {
        timeInstalledApp_ = installed.asDate();
    } else {
        // The first run: nothing is written until the new-user flag is known.
        timeInstalledApp_ = Value::Date{nowSinceReferenceDate()};
        isUserBeingConsideredForRetention_ = false;
        considerNewUserOfApp_ = true;
    }
}

void LarkUserRetentionManager::save() {
    std::lock_guard lock(mutex_);
    saveLocked();
}

// The caller must hold mutex_. It is not recursive, so methods that already own it call this
// instead of save().
void LarkUserRetentionManager::saveLocked() const {
    UserDefaults& defaults = UserDefaults::standard();
    if (timeInstalledApp_) defaults.setObject(kTimeInstalledAppKey, Value(*timeInstalledApp_));
    defaults.setBool(kConsideredKey, isUserBeingConsideredForRetention_);
}

void LarkUserRetentionManager::setNewUserOfApp(bool newUserOfApp) {
    std::lock_guard lock(mutex_);
    // Later calls, and runs that found a stored date, stop here, so the first answer stands.
    if (!considerNewUserOfApp_) return;
    if (newUserOfApp) {
        // After the session's open record.
        LarkAnalyticsSession::shared().openSessionQueue().async(
            [] { GameAnalytics::sendOneTimeEvent("ReturnRate_Init"); });
    }
    isUserBeingConsideredForRetention_ = newUserOfApp;
    considerNewUserOfApp_ = false;
    // Saved for a false answer too: the stored date keeps the next launch from asking again.
    saveLocked();
}

void LarkUserRetentionManager::userHasEnteredApplicationWithTimeToSendEvent(const std::vector<int>& days) {
    // The state is copied in a short locked scope, because save() further down takes the same
    // mutex and would deadlock if it were still held.
    Value::Date installed;
    {
        std::lock_guard lock(mutex_);
        if (!isUserBeingConsideredForRetention_ || !timeInstalledApp_) return;
        installed = *timeInstalledApp_;
    }
    // Day k spans from k - 1/2 to k + 1/2 days after the first run.
    double shifted = nowSinceReferenceDate() - installed.sinceReferenceDate + kDay / 2;
    // 35 hours after the install, (126000 + 43200) / 86400 is 1.96, so day 1; at 36 hours it is
    // exactly 2, so day 2. A clock set back by more than half a day gives day 0.
    int day = shifted < 0 ? 0 : int(std::floor(shifted / kDay));
    for (int listed : days) {
        if (listed != day) continue;
        char name[32];
        std::snprintf(name, sizeof name, "ReturnRate_%02d", day);
        Value parameters = Value::dictionary();
        parameters.set("installDate", minuteText(installed));
        parameters.set("timeZone", "UTC");
        auto device = Platform::shared().device;
        parameters.set("appVersion", device ? device->appVersion() : std::string(QM_VERSION));
        GameAnalytics::sendOneTimeEventWithParams(name, parameters);
        save();
        // Stops at the first match, so a day listed twice is handled once.
        return;
    }
}

bool LarkUserRetentionManager::isOnFirst5MinutesSession() const {
    std::lock_guard lock(mutex_);
    // The limit is inclusive: exactly 300 seconds still counts.
    return timeInstalledApp_ && nowSinceReferenceDate() - timeInstalledApp_->sinceReferenceDate <= kFirstSessionSeconds;
}

std::optional<Value::Date> LarkUserRetentionManager::timeInstalledApp() const {
    std::lock_guard lock(mutex_);
    return timeInstalledApp_;
}

bool LarkUserRetentionManager::isUserBeingConsideredForRetention() const {
    std::lock_guard lock(mutex_);
    return isUserBeingConsideredForRetention_;
}

bool LarkUserRetentionManager::considerNewUserOfApp() const {
    std::lock_guard lock(mutex_);
    return considerNewUserOfApp_;
}

}  // namespace qm
