/*
 * Passes game events on to the outside analytics service and the session client, shows them to an
 * optional listener, and starts, pauses, resumes and ends the session. Plain events go to both
 * services, while events with a value skip the outside one. The outside service receives nothing
 * until startSessionWithUserAttributesAndFirstSession has started it with a valid key. Two locks
 * divide the state: gMutex guards the listener and the key, and the object's own mutex_ guards the
 * list of one-time events.
 */
#include "libs/analytics/GameAnalytics.h"

#include <algorithm>
#include <atomic>
#include <memory>

#include "core/Json.h"
#include "core/Log.h"
#include "core/Settings.h"
#include "core/SharedInstance.h"
#include "core/UserDefaults.h"
#include "libs/analytics/LarkAnalyticsDatabase.h"
#include "libs/analytics/LarkAnalyticsSession.h"
#include "libs/analytics/LarkUserRetentionManager.h"
#include "platform/AnalyticsService.h"
#include "platform/Device.h"
#include "platform/Platform.h"

namespace qm {
namespace {

std::mutex gMutex;  // the listener and the outside service's key
GameAnalytics::Listener gListener;
std::string gFlurryID;
// Atomic because event senders on several threads read it without gMutex. It turns true only after
// the service's startSession call has returned, so earlier events bypass the outside service.
std::atomic<bool> gFlurryStarted{false};

// The outside service, once it was started with a valid key.
std::shared_ptr<AnalyticsService> flurry() {
    if (!gFlurryStarted) return nullptr;
    return Platform::shared().analyticsService;
}

// Works on a copy, so the caller's parameters stay as they were. Parameters that are not a
// dictionary, null included, are replaced by an empty one, and a "value" entry already present is
// overwritten by the number as text.
Value withValue(const Value& parameters, double value) {
    Value copy = parameters.isDictionary() ? parameters : Value::dictionary();
    copy.set("value", Value(value).asString());
    return copy;
}

}  // namespace

GameAnalytics& GameAnalytics::sharedInstance() {
    return SharedInstance<GameAnalytics>::get([] { return std::make_unique<GameAnalytics>(); });
}

void GameAnalytics::resetShared() {
    SharedInstance<GameAnalytics>::reset();
    gFlurryStarted = false;
    std::lock_guard keyLock(gMutex);
    gFlurryID.clear();
}

GameAnalytics::GameAnalytics() { recoverPersistedInformation(); }

void GameAnalytics::recoverPersistedInformation() {
    Value stored = UserDefaults::standard().objectForKey(kEventsAlreadySentKey);
    std::lock_guard lock(mutex_);
    // Cleared first, so that a repeated call replaces the list instead of doubling the names.
    arrayWithEventsAlreadySent_.clear();
    for (const Value& name : stored.asArray())
        if (name.isString()) arrayWithEventsAlreadySent_.push_back(name.asString());
}

void GameAnalytics::save() {
    std::lock_guard lock(mutex_);
    saveLocked();
}

// The caller must hold mutex_. It is not recursive, so sendOnce, which already has it, calls this
// and not save.
void GameAnalytics::saveLocked() {
    Value list = Value::array();
    for (const std::string& name : arrayWithEventsAlreadySent_) list.push(name);
    UserDefaults::standard().setObject(kEventsAlreadySentKey, std::move(list));  // written at once
}

std::vector<std::string> GameAnalytics::arrayWithEventsAlreadySent() const {
    std::lock_guard lock(mutex_);
    return arrayWithEventsAlreadySent_;
}

// The listener is copied under gMutex and called after its release, so it may itself call
// setListener without deadlock. For a one-time event it still runs under mutex_, taken by
// sendOnce, so it must not send a one-time event or read the list then.
void GameAnalytics::notifyListener(const std::string& name, const Value& parameters) {
    QM_LOG_DEBUG("GameAnalytics: %s", name.c_str());
    Listener listener;
    {
        std::lock_guard lock(gMutex);
        listener = gListener;
    }
    if (listener) listener(name, parameters);
}

void GameAnalytics::setListener(Listener listener) {
    std::lock_guard lock(gMutex);
    gListener = std::move(listener);
}

void GameAnalytics::sendEvent(const std::string& name) {
    if (auto service = flurry()) service->logEvent(name);
    LarkAnalyticsSession::shared().tagEvent(name);
    notifyListener(name, Value());
}

void GameAnalytics::sendEventWithParameters(const std::string& name, const Value& parameters) {
    if (auto service = flurry()) service->logEventWithParameters(name, parameters);
    if (parameters.isNull()) LarkAnalyticsSession::shared().tagEvent(name);
    else LarkAnalyticsSession::shared().tagEventAttributes(name, parameters);
    notifyListener(name, parameters);
}

void GameAnalytics::sendEventWithValue(const std::string& name, double value) {
    sendEventWithValueAndParameters(name, value, Value());
}

void GameAnalytics::sendEventWithValueAndInfo(const std::string& name, double value, const Value& info) {
    Value attributes = Value::dictionary();
    attributes.set("info", info);
    sendEventWithValueAndParameters(name, value, attributes);
}

void GameAnalytics::sendEventWithValueAndParameters(const std::string& name, double value, const Value& parameters) {
    Value attributes = withValue(parameters, value);
    LarkAnalyticsSession::shared().tagEventAttributes(name, attributes);
    notifyListener(name, attributes);
}

void GameAnalytics::sendOneTimeEvent(const std::string& name) { sharedInstance().sendOnce(name, Value()); }

void GameAnalytics::sendOneTimeEventWithParams(const std::string& name, const Value& parameters) {
    sharedInstance().sendOnce(name, parameters);
}

void GameAnalytics::sendOnce(const std::string& name, const Value& parameters) {
    // One step against every other use of the list (events also come from the
    // open-session queue); saved at once, so a crash right after cannot send it again.
    std::lock_guard lock(mutex_);
    if (std::find(arrayWithEventsAlreadySent_.begin(), arrayWithEventsAlreadySent_.end(), name) !=
        arrayWithEventsAlreadySent_.end())
        return;
    // The list keeps the bare name and the prefix is added only here: after sending "intro" it
    // holds "intro", while the services saw "OneTime_intro". Parameters play no part in the test,
    // so a second call with other ones is dropped too.
    sendEventWithParameters("OneTime_" + name, parameters);
    arrayWithEventsAlreadySent_.push_back(name);
    saveLocked();
}

// A missing or malformed key turns off the outside service alone: the error is logged and the
// session client starts all the same. The return-day check is only queued here and waits for the
// resume at the end.
void GameAnalytics::startSessionWithUserAttributesAndFirstSession(const Value& attributes, bool firstSession) {
    LarkAnalyticsSession& session = LarkAnalyticsSession::sharedLarkAnalyticsSession();
    session.setIsInstallUser(firstSession);
    std::string key = flurryID();
    if (auto service = Platform::shared().analyticsService; service && flurryIDIsValid(key)) {
        service->startSession(key);
        gFlurryStarted = true;
    } else if (service) {
        Log::once("GameAnalytics.flurryKey", LogLevel::Error,
                  "GameAnalytics: the analytics service key is %s; that service is off",
                  key.empty() ? "not set" : "invalid");
    }
    setUserAttributes(attributes);
    session.startSession(trimmedAppKey());
    queueReturnDayCheck();
    // The open-session queue was created suspended: its work runs once the session is open.
    session.queue().async([&session] { session.openSessionQueue().resume(); });
}

void GameAnalytics::queueReturnDayCheck() {
    LarkAnalyticsSession::shared().openSessionQueue().async(
        [] { LarkUserRetentionManager::sharedInstance().userHasEnteredApplicationWithTimeToSendEvent(returnDays()); });
}

const std::vector<int>& GameAnalytics::returnDays() {
    static const std::vector<int> days = {1, 2, 3, 4, 5, 7, 10, 14, 21, 28, 35, 42};
    return days;
}

// Strings and numbers go as plain text, null as an empty text, and other kinds as JSON, so a list
// keeps its structure inside one string.
void GameAnalytics::setUserAttributes(const Value& attributes) {
    for (const auto& [key, value] : attributes.asDictionary()) {
        std::string text = value.isString() || value.isNumber() ? value.asString()
                           : value.isNull()                      ? std::string()
                                                                 : toJson(value);
        LarkAnalyticsSession::shared().setValueForIdentifierValue(key, text);
    }
}

void GameAnalytics::considerUserForRetention(bool newUserOfApp) {
    LarkUserRetentionManager::sharedInstance().setNewUserOfApp(newUserOfApp);
}

void GameAnalytics::finishSession() {
    LarkAnalyticsSession& session = LarkAnalyticsSession::sharedLarkAnalyticsSession();
    session.close();
    session.upload();
    // The desktop's stand-in for the phone's background time: the close and the
    // upload finish before the process ends.
    session.finishCriticalTasks();
}

void GameAnalytics::sessionDidEnterBackground() {
    LarkAnalyticsSession& session = LarkAnalyticsSession::sharedLarkAnalyticsSession();
    // Suspended before the close, so that work still queued for an open session does not start
    // against a closing one; sessionDidEnterForeground lets it go on.
    session.openSessionQueue().suspend();
    session.close();
    session.upload();
}

void GameAnalytics::sessionDidEnterForeground() {
    LarkAnalyticsSession& session = LarkAnalyticsSession::sharedLarkAnalyticsSession();
    session.resume();
    // Matches the suspend made on entering the background. It takes its turn on the session's own
    // queue, and the return-day check queued next waits for it.
    session.queue().async([&session] { session.openSessionQueue().resume(); });
    queueReturnDayCheck();
    session.upload();
}

void GameAnalytics::recoverableUserAttributesOnReinstall(const std::vector<std::string>& keys) {
    LarkAnalyticsSession::shared().setRecoverableIdentifiers(keys);
}

void GameAnalytics::tagScreen(const std::string& name) { LarkAnalyticsSession::shared().tagScreen(name); }

// Each dot is replaced, so "com.example.game" gives "com-example-game". Without a device the
// identifier comes from the settings.
std::string GameAnalytics::trimmedAppKey() {
    auto device = Platform::shared().device;
    std::string key = device ? device->bundleIdentifier() : Settings::shared().getString("app.bundleIdentifier");
    std::replace(key.begin(), key.end(), '.', '-');
    return key;
}

std::string GameAnalytics::generateUUID() { return LarkAnalyticsDatabase::randomUUID(); }

std::string GameAnalytics::flurryID() {
    std::lock_guard lock(gMutex);
    return gFlurryID;
}

void GameAnalytics::setFlurryID(const std::string& key) {
    std::lock_guard lock(gMutex);
    gFlurryID = key;
}

// Tests the form only: "ABCDEFGHIJ0123456789" passes, while a lower-case letter or a length of 19
// fails, and an empty key fails by its length.
bool GameAnalytics::flurryIDIsValid(const std::string& key) {
    return key.size() == kFlurryKeyLength && std::all_of(key.begin(), key.end(), [](unsigned char c) {
               return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
           });
}

}  // namespace qm
