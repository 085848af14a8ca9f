/*
 * Records application sessions, tagged events and screens in a local database and hands them to an
 * uploader in numbered batches. Public calls mostly take a timestamp on the caller's thread and
 * post their work to queue_, where the session fields are read and changed without a lock of their
 * own. startSession sets the usual order: check the key, open a session, then stage an upload;
 * close only queues its record, which the next open stores or a resume discards. A failed open,
 * opt change or staging rolls back its database transaction. The critical-task count tells
 * background handling and shutdown when closes and uploads have finished.
 */
#include "libs/analytics/LarkAnalyticsSession.h"

#include <ifaddrs.h>
#include <linux/if_packet.h>
#include <net/if_arp.h>
#include <openssl/evp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <map>

#include "core/Clock.h"
#include "core/Json.h"
#include "core/Log.h"
#include "core/RunLoop.h"
#include "core/Settings.h"
#include "core/SharedInstance.h"
#include "core/UserDefaults.h"
#include "libs/analytics/LarkAnalyticsDatabase.h"
#include "libs/analytics/LarkAnalyticsRecords.h"
#include "libs/analytics/LarkAnalyticsUploader.h"
#include "platform/App.h"
#include "platform/Device.h"
#include "platform/Platform.h"
#include "platform/SecureStore.h"

namespace qm {
namespace {

// Changing this key would orphan the stored install ID: installationId would then fall back to the
// database or generate a new one.
constexpr const char* kInstallIdDefaultsKey = "_lark_analytics_install_id";
constexpr const char* kKeychainAccount = "account";
constexpr uint64_t kMaximumSize = LarkAnalyticsDatabase::kMaximumSizeBytes;

// The device location, process-wide; 0 until set.
std::atomic<double> gLatitude{0};
// Both values live outside the session object, so a location set earlier still applies after
// resetShared and a new shared().
std::atomic<double> gLongitude{0};

// Formats a timestamp as a calendar day. The activation date uses UTC, while the daily-access
// count compares local days, so the two can differ around midnight. Rounding down matters before
// the epoch: -0.5 becomes second -1, which in UTC is the previous day.
std::string dayText(double secondsSince1970, bool utc) {
    std::time_t t = std::time_t(std::floor(secondsSince1970));
    std::tm parts{};
    if (utc) gmtime_r(&t, &parts);
    else localtime_r(&t, &parts);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d", &parts);
    return text;
}

// Gives the stored customer value a fixed form: 7.5 becomes "7.50". What is read back later is
// therefore already rounded to two decimals.
std::string percentTwoDecimals(double value) {
    char text[64];
    std::snprintf(text, sizeof text, "%.02f", value);
    return text;
}

// English names of the languages and countries the header reports; others go by their codes.
std::string englishLanguageName(const std::string& code) {
    static const std::map<std::string, std::string> names = {
        {"en", "English"}, {"pt", "Portuguese"}, {"es", "Spanish"}, {"fr", "French"},  {"de", "German"},
        {"it", "Italian"}, {"ja", "Japanese"},   {"zh", "Chinese"}, {"ru", "Russian"}, {"ko", "Korean"},
        {"nl", "Dutch"},   {"sv", "Swedish"},    {"tr", "Turkish"}, {"pl", "Polish"},  {"ar", "Arabic"}};
    auto it = names.find(code);
    return it == names.end() ? code : it->second;
}

std::string englishCountryName(const std::string& code) {
    static const std::map<std::string, std::string> names = {
        {"US", "United States"}, {"GB", "United Kingdom"}, {"BR", "Brazil"},  {"PT", "Portugal"},
        {"DE", "Germany"},       {"FR", "France"},         {"ES", "Spain"},   {"IT", "Italy"},
        {"JP", "Japan"},         {"CA", "Canada"},         {"AU", "Australia"}, {"MX", "Mexico"},
        {"CN", "China"},         {"RU", "Russia"},         {"KR", "South Korea"}, {"NL", "Netherlands"}};
    auto it = names.find(code);
    return it == names.end() ? code : it->second;
}

// Offset from UTC in seconds, positive to the east, with daylight saving as it applies at the
// given moment. A zone three hours behind UTC gives -10800.
int timeZoneOffset(double now) {
    std::time_t t = std::time_t(now);
    std::tm parts{};
    localtime_r(&t, &parts);
    return int(parts.tm_gmtoff);
}

// The pointer can be null when the platform has no device, so callers test it before use.
std::shared_ptr<Device> device() { return Platform::shared().device; }

}  // namespace

// --- Singleton and set-up ---------------------------------------------------

LarkAnalyticsSession& LarkAnalyticsSession::shared() {
    return SharedInstance<LarkAnalyticsSession>::get([] { return std::make_unique<LarkAnalyticsSession>(); });
}

void LarkAnalyticsSession::resetShared() {
    // existing() is asked instead of shared(), so a reset does not create a session just to
    // destroy it.
    LarkAnalyticsSession* session = SharedInstance<LarkAnalyticsSession>::existing();
    if (!session) return;
    // Finish what is queued while the object is still reachable (queued work calls
    // shared()); an answer that never comes is given up after a while.
    if (RunLoop::main().isMainThread()) {
        // Waiting here keeps the main loop running, so callbacks posted to it can still be
        // delivered. On any other thread this wait is skipped and only the destructor's draining
        // remains.
        RunLoop::main().runUntil([session] { return session->isIdle(); }, 2 * LarkAnalyticsUploader::kTimeoutSeconds);
    }
    SharedInstance<LarkAnalyticsSession>::reset();
}

LarkAnalyticsSession::LarkAnalyticsSession() {
    // This queue starts suspended. isIdle and the destructor both test for that before looking at
    // it or waiting on it, otherwise they could wait for work that is not being run.
    openSessionQueue_.suspend();
    enableHTTPS_ = Settings::shared().getBool("analytics.beryl.https", true);
    if (auto app = Platform::shared().app) {
        app_ = app;
        // The listener captures this, so the destructor has to remove it before the object goes
        // away.
        appListener_ = app->addListener([this](AppEvent event, const std::string&) {
            if (event == AppEvent::DidEnterBackground) applicationDidEnterBackground();
        });
    }
}

LarkAnalyticsSession::~LarkAnalyticsSession() {
    // The steps go from outside in: first nothing new can arrive from the application, then the
    // queues are drained.
    alive_.reset();
    if (auto app = app_.lock()) app->removeListener(appListener_);
    // Queued work refers to the store and the uploader: let every queue run dry
    // before they go. A suspended open-session queue drops its work.
    for (int round = 0; round < 4 && !isIdle(); ++round) {
        // Upload work hops from uploadQueue_ to queue_, so uploadQueue_ is drained first and its
        // follow-up work is caught in the same round. Further rounds catch tasks that queued more
        // tasks; after four the loop stops even if something is still busy.
        if (!openSessionQueue_.isSuspended()) openSessionQueue_.sync([] {});
        uploadQueue_.sync([] {});
        queue_.sync([] {});
    }
}

// A true result means the key was accepted and the work queued, not that a session is open. The
// order of calls matters: the key task reaches queue_ before the open task, which needs
// hasInitialized_, and the upload takes an extra hop through uploadQueue_, so its staging runs
// after the open.
bool LarkAnalyticsSession::startSession(const std::string& applicationKey) {
    queue_.async([this] { db(); });
    if (!larkAnalyticsSession(applicationKey)) return false;
    open();
    upload();
    return true;
}

// The format of the key is checked at once and decides the result; the rest happens later on
// queue_. If the database cannot be opened there, hasInitialized_ stays unset and kq_open later
// refuses to start a session, although this call returned true.
bool LarkAnalyticsSession::larkAnalyticsSession(const std::string& applicationKey) {
    if (!appKeyIsValid(applicationKey)) {
        Log::once("LarkAnalyticsSession.invalidKey", LogLevel::Error,
                  "LarkAnalyticsSession: the application key is invalid or incomplete; our analytics are off");
        return false;
    }
    queue_.async([this, applicationKey] {
        LarkAnalyticsDatabase& store = db();
        if (!store.isOpen()) return;
        // The key is written only when it differs from the stored one, so an ordinary start with
        // the same key skips the update.
        if (store.appKey() != applicationKey) store.updateAppKey(applicationKey);
        applicationKey_ = applicationKey;
        hasInitialized_ = true;
        facebookAttribution_ = store.facebookAttributionFromDb();
        delaySession_ = facebookAttribution_.has_value();
        logMessage("LarkAnalyticsSession", "Object Initialized.");
    });
    return true;
}

// Creates the database on first use. lock_ covers only the creation, because both queued tasks and
// callers' threads may come here first; the reference is used after the lock is released.
LarkAnalyticsDatabase& LarkAnalyticsSession::db() {
    std::lock_guard lock(lock_);
    if (!db_) db_ = std::make_unique<LarkAnalyticsDatabase>();
    return *db_;
}

// Created on first use in the same way as the database. isIdle looks at uploader_ directly, since
// calling this would create an uploader merely to find that it is not uploading.
LarkAnalyticsUploader& LarkAnalyticsSession::uploader() {
    std::lock_guard lock(lock_);
    if (!uploader_) uploader_ = std::make_unique<LarkAnalyticsUploader>(*this);
    return *uploader_;
}

bool LarkAnalyticsSession::kq_isOptedIn() { return !db().isOptedOut(); }

// Extra identifiers that recoverIdentifiersFromKeychain may restore. They are read while the first
// open runs, so they have to be set before startSession or open to have an effect on it.
void LarkAnalyticsSession::setRecoverableIdentifiers(std::vector<std::string> keys) {
    queue_.async([this, keys = std::move(keys)] { recoverableIdentifiers_ = keys; });
}

// The delegate hears the outcome of each resume on the main loop: true when the previous session
// was continued, false when a session was already open, the user is opted out, or a new session
// was tried.
void LarkAnalyticsSession::setLarkAnalyticsDelegate(std::function<void(bool)> larkAnalyticsResumedSession) {
    std::lock_guard lock(lock_);
    resumeDelegate_ = std::move(larkAnalyticsResumedSession);
}

void LarkAnalyticsSession::setListener(Listener listener) {
    std::lock_guard lock(lock_);
    listener_ = std::move(listener);
}

template <class T>
T LarkAnalyticsSession::readOnQueue(std::function<T()> read) {
    // Runs the read on queue_ and waits for it, so the caller sees the effect of setters it has
    // already queued and never reads a field while a task is changing it. The wait lasts as long
    // as the work ahead of it.
    T value{};
    queue_.sync([&] { value = read(); });
    return value;
}

std::string LarkAnalyticsSession::sessionUUID() {
    return readOnQueue<std::string>([this] { return sessionUUID_; });
}
int LarkAnalyticsSession::sessionNumber() {
    return readOnQueue<int>([this] { return sessionNumber_; });
}
double LarkAnalyticsSession::sessionActiveDuration() {
    return readOnQueue<double>([this] { return sessionActiveDuration_; });
}
std::optional<std::string> LarkAnalyticsSession::facebookAttribution() {
    return readOnQueue<std::optional<std::string>>([this] { return facebookAttribution_; });
}
std::string LarkAnalyticsSession::applicationKey() {
    return readOnQueue<std::string>([this] { return applicationKey_; });
}

LarkAnalyticsRecords::CustomDimensions LarkAnalyticsSession::customDimensionValues() {
    return LarkAnalyticsRecords::customDimensionsFromStore(db());
}

// Taken when a record is built, so each record carries the custom dimensions and location of that
// moment; later changes do not touch records already stored.
LarkAnalyticsRecords::Dimensions LarkAnalyticsSession::recordDimensions() {
    LarkAnalyticsRecords::Dimensions dimensions;
    dimensions.custom = customDimensionValues();
    dimensions.latitude = gLatitude;
    dimensions.longitude = gLongitude;
    return dimensions;
}

std::string LarkAnalyticsSession::locationDimensions() {
    return LarkAnalyticsRecords::locationDimensions(gLatitude, gLongitude);
}

// --- Sessions -----------------------------------------------------------------

void LarkAnalyticsSession::open() {
    // The time is taken before queueing, so a busy queue does not move the start of the session.
    double now = currentTimestamp();
    queue_.async([this, now] {
        // Three cases follow. Without an activation date this counts as the first access; with a
        // date but no fiu, only the fiu is filled in; with both, nothing is written. Identifiers
        // that cannot be read count as an empty set and so lead to the first case.
        auto identifiers = db().identifiers().value_or(std::map<std::string, std::string>{});
        if (!identifiers.count("activation_date")) {
            setFirstAccess(now);
        } else if (!identifiers.count("fiu")) {
            storeIdentifier("fiu", installationId());
        }
        // The identifiers must be in place first: kq_open counts the day from "dd", which
        // setFirstAccess may just have restored.
        kq_open(now);
    });
}

// Decides whether this is a new installation. An activation date in the secure store outlives the
// database, so finding one there marks a reinstall: the old date and fiu are kept, the recoverable
// identifiers restored and isInstallUser_ cleared. Otherwise the date is today in UTC, or the
// epoch day when isInstallUser_ is already false.
void LarkAnalyticsSession::setFirstAccess(double now) {
    auto keychain = getIdentifiersDictionaryFromKeychain();
    std::string activation = keychain.count("activation_date") ? keychain["activation_date"] : std::string();
    std::string fiu;
    if (!activation.empty()) {
        // An earlier installation on this device.
        fiu = keychain.count("fiu") ? keychain["fiu"] : installationId();
        isInstallUser_ = false;
        recoverIdentifiersFromKeychain(keychain);
    } else {
        fiu = installationId();
        activation = isInstallUser_ ? dayText(now, true) : "1970-01-01";
    }
    storeIdentifier("activation_date", activation);
    storeIdentifier("fiu", fiu);
}

// Copies back "dd", "sv" and the keys named through setRecoverableIdentifiers. A private key is
// refused even if it was named there, because it must not enter the database.
void LarkAnalyticsSession::recoverIdentifiersFromKeychain(const std::map<std::string, std::string>& keychain) {
    for (const auto& [key, value] : keychain) {
        bool recoverable = key == "dd" || key == "sv";
        for (const std::string& k : recoverableIdentifiers_) recoverable = recoverable || k == key;
        if (recoverable && !isPrivateIdentifier(key)) storeIdentifier(key, value);
    }
}

// Must run on queue_. Starts a new session if the key was accepted, none is open, the user is
// opted in and the database is not above its size limit; a database of exactly the limit still
// passes. Each refusal returns before any session state is reset.
void LarkAnalyticsSession::kq_open(double now) {
    if (!hasInitialized_ || isSessionOpen_) {
        logMessage("kq_open", "Unable to open session.");
        return;
    }
    LarkAnalyticsDatabase& store = db();
    if (store.isOptedOut()) {
        logMessage("kq_open", "Can't open session because user is opted out.");
        return;
    }
    if (store.databaseSize() > kMaximumSize) {
        logMessage("kq_open", "Database has exceeded the maximum size. Session not opened.");
        isSessionOpen_ = false;
        return;
    }
    // The close record of the session before is settled first, outside the transaction below, so a
    // failed open does not roll it back. Once it is stored, that session is finally over.
    dequeueCloseEventBlobString();
    sessionActiveDuration_ = 0;
    sessionResumeTime_ = now;
    unstagedFlowEvents_.clear();
    stagedFlowEvents_.clear();
    screens_.clear();

    bool began = store.beginTransaction("open_session");
    // Has to be read before the new start time overwrites it; both the day count and the interval
    // since the last start depend on it.
    double previousStart = store.lastSessionStartTimestamp();
    lastSessionStartTimestamp_ = sessionResumeTime_;
    int number = 0;
    // The chain stops at the first failure, so the session number is raised only if the
    // transaction began and the start time was stored.
    bool numbered = began && store.setLastSessionStartTimestamp(lastSessionStartTimestamp_) &&
                    store.incrementLastSessionNumber(&number);
    sessionNumber_ = numbered ? number : 0;
    if (numbered) {
        sessionUUID_ = randomUUID();
        LarkAnalyticsRecords::OpenValues values;
        values.sessionUUID = sessionUUID_;
        values.startTime = lastSessionStartTimestamp_;
        values.sessionNumber = number;
        values.dayCount = addDailyAccess(previousStart);
        // Zero stands for no earlier start. With an earlier start at 1000 and this one at 4600,
        // the value is 3600 seconds.
        values.secondsSincePreviousStart = previousStart > 0 ? lastSessionStartTimestamp_ - previousStart : 0;
        values.dimensions = recordDimensions();
        // The session counts as open only after the record is added and the transaction released.
        // Setting isSessionOpen_ sooner would let events be tagged for a session whose record was
        // rolled back.
        if (store.addEventWithBlobString(LarkAnalyticsRecords::openRecord(values)) &&
            store.releaseTransaction("open_session")) {
            isSessionOpen_ = true;
            sessionHasBeenOpen_ = true;
            logMessage("kq_open", "Succesfully opened session.");
            return;
        }
    }
    // Undoes the start time, the session number and any new day count together, so a failed open
    // does not use up a number.
    if (began) store.rollbackTransaction("open_session");
    isSessionOpen_ = false;
    QM_LOG_ERROR("LarkAnalyticsSession: failed to open session");
}

void LarkAnalyticsSession::dequeueCloseEventBlobString() {
    LarkAnalyticsDatabase& store = db();
    auto blob = store.dequeueCloseEventBlobString();
    // A record that cannot be stored goes back into the queue for the next open to try again;
    // otherwise the end of that session would be lost.
    if (blob && !store.addCloseEventWithBlobString(*blob)) store.queueCloseEventWithBlobString(blob);
}

// Counts the distinct local days on which sessions started, and returns the new count only when it
// changed. With "4" stored and the last start yesterday, it stores and returns "5"; a second start
// today returns an empty string. With nothing stored, the count starts at 1.
std::string LarkAnalyticsSession::addDailyAccess(double previousStart) {
    LarkAnalyticsDatabase& store = db();
    std::string today = dayText(sessionResumeTime_, false);
    std::string previousDay = dayText(previousStart, false);
    int count = 1;
    if (auto stored = store.valueForIdentifier("dd")) {
        // A previous start of 0 beside a stored count arises after a reinstall, when "dd" came
        // back from the secure store but the new database has no start time. The restored count is
        // then left as it is.
        if (previousStart == 0 || today == previousDay) return {};
        count = int(std::strtol(stored->c_str(), nullptr, 10)) + 1;
    }
    std::string text = std::to_string(count);
    storeIdentifier("dd", text);
    return text;
}

void LarkAnalyticsSession::resume() {
    double now = currentTimestamp();
    queue_.async([this, now] {
        // A session that is already open is left alone, and its close time is not touched either.
        if (isSessionOpen_) {
            callbackWithDidResume(false);
            return;
        }
        if (!kq_isOptedIn()) {
            logMessage("resume", "Can't resume session because user is opted out.");
            callbackWithDidResume(false);
            return;
        }
        // The limit is inclusive: with an interval of 15, a close at 100 and a resume at 115
        // continue the session, while 116 opens a new one. A missing close time also continues it;
        // setOptIn(false) ends a session without setting one.
        if (sessionHasBeenOpen_ && (!sessionCloseTime_ || now - *sessionCloseTime_ <= sessionTimeoutInterval_)) {
            logMessage("resume", "Resume called - Resuming previous session.");
            reopenPreviousSession(now);
            callbackWithDidResume(true);
        } else {
            logMessage("resume", "Resume called - Opening a new session.");
            kq_open(now);
            callbackWithDidResume(false);
        }
        // Cleared after use so that this close time cannot decide a later resume.
        sessionCloseTime_.reset();
    });
}

// Continues the last session with the same UUID, number, screens and active time; kq_open would
// reset them.
void LarkAnalyticsSession::reopenPreviousSession(double now) {
    if (!sessionHasBeenOpen_) {
        logMessage("reopenPreviousSession",
                   "Unable to reopen previous session, because a previous session was never opened.");
        return;
    }
    // Active time counts from here again, so the time spent closed is left out.
    sessionResumeTime_ = now;
    // The close written earlier no longer holds, since the session goes on. The next close writes
    // a new record with the totals so far.
    db().removeLastCloseAndFlowEvents();
    isSessionOpen_ = true;
}

void LarkAnalyticsSession::callbackWithDidResume(bool didResume) {
    std::function<void(bool)> delegate;
    {
        // The delegate is copied under the lock and called later without it, so it may set another
        // delegate or call into the session.
        std::lock_guard lock(lock_);
        delegate = resumeDelegate_;
    }
    if (delegate) RunLoop::main().post([delegate, didResume] { delegate(didResume); });
}

void LarkAnalyticsSession::close() {
    double now = currentTimestamp();
    // Counted as critical from the moment of the call, so that finishCriticalTasks and the
    // background handling wait for it.
    asyncCritical([this, now] {
        if (!isSessionOpen_) {
            logMessage("close", "Unable to close session");
            return;
        }
        sessionCloseTime_ = now;
        // Adds only the stretch since the last open or resume. Opened at 100 and closed at 160
        // gives 60; resumed at 170 and closed at 200 adds 30, for a total of 90 without the
        // 10-second gap.
        sessionActiveDuration_ += now - sessionResumeTime_;
        LarkAnalyticsDatabase& store = db();
        LarkAnalyticsRecords::CloseValues values;
        values.sessionUUID = sessionUUID_;
        values.uuid = randomUUID();
        values.startTime = lastSessionStartTimestamp_;
        values.activeDuration = sessionActiveDuration_;
        values.closeTime = std::trunc(now);
        values.screens = screens_;
        values.dimensions = recordDimensions();
        // The record is put aside, not stored as an event, because a resume within the timeout may
        // still withdraw it. dequeueCloseEventBlobString moves it over at the next open.
        bool queued = store.queueCloseEventWithBlobString(LarkAnalyticsRecords::closeRecord(values));
        isSessionOpen_ = false;
        if (queued) logMessage("close", "Session succesfully closed.");
        else QM_LOG_ERROR("LarkAnalyticsSession: failed to record session close");
    });
}

// --- Events -------------------------------------------------------------------

void LarkAnalyticsSession::tagEvent(const std::string& name) {
    tagEventAttributesCustomerValueIncrease(name, std::nullopt, std::nullopt);
}

void LarkAnalyticsSession::tagEventAttributes(const std::string& name, const std::optional<Value>& attributes) {
    tagEventAttributesCustomerValueIncrease(name, attributes, std::nullopt);
}

// All event calls end here. Attributes that are not a dictionary are dropped, and the event is
// still tagged without them. An increase also raises the customer's running total.
void LarkAnalyticsSession::tagEventAttributesCustomerValueIncrease(const std::string& name,
                                                                    const std::optional<Value>& attributes,
                                                                    std::optional<double> increase) {
    double now = currentTimestamp();
    std::optional<Value> dictionary;
    if (attributes && attributes->isDictionary()) dictionary = attributes;
    Listener listener;
    {
        std::lock_guard lock(lock_);
        listener = listener_;
    }
    // The listener runs at once on the caller's thread, before the session check, so it also hears
    // of events that are then skipped because no session is open. It is called outside the lock so
    // that it can use this object freely.
    if (listener && !name.empty()) listener(name, dictionary.value_or(Value()), increase);
    queue_.async([this, name, dictionary = std::move(dictionary), increase, now] {
        if (!isSessionOpen_) {
            logMessage("tagEvent", "Cannot tag an event because the session is not open.");
            return;
        }
        if (name.empty()) {
            logMessage("tagEvent", "Event tagged without a name. Skipping.");
            return;
        }
        LarkAnalyticsDatabase& store = db();
        LarkAnalyticsRecords::EventValues values;
        // The event carries the total from before the purchase and the increase itself, while the
        // new total goes to the identifier "sv". With "4.99" stored and an increase of 5, the
        // event gets "4.99" and 5, and "sv" becomes "9.99". A missing total counts as "0.0".
        if (increase) {
            std::string before = store.valueForIdentifier("sv").value_or("0.0");
            float total = float(*increase) + std::strtof(before.c_str(), nullptr);
            if (!store.setValueForIdentifierValue("sv", percentTwoDecimals(total)))
                QM_LOG_ERROR("LarkAnalyticsSession: unable to set user identifier sv");
            values.customerValueBefore = before;
            values.increase = float(*increase);
        }
        values.uuid = randomUUID();
        values.appKey = applicationKey_;
        values.sessionUUID = sessionUUID_;
        values.name = name;
        values.time = now;
        values.dimensions = recordDimensions();
        values.attributes = dictionary;
        // The flow list gets the name only after the event is stored, so it does not mention an
        // event the database refused.
        if (store.addEventWithBlobString(LarkAnalyticsRecords::eventRecord(values))) {
            addFlowEventWithNameType(unstagedFlowEvents_, name, "e");
            logMessage("tagEvent", "Tagged event: " + name);
        } else {
            QM_LOG_ERROR("LarkAnalyticsSession: failed to tag event %s", name.c_str());
        }
    });
}

void LarkAnalyticsSession::tagScreen(const std::string& name) {
    queue_.async([this, name] {
        if (!isSessionOpen_) {
            logMessage("tagScreen", "Cannot tag a screen because the session is not open.");
            return;
        }
        // A screen has no record of its own: it goes into the flow list, sent with the next
        // staging, and into the session's screen list, sent with the close record.
        addFlowEventWithNameType(unstagedFlowEvents_, name, "s");
        addScreenWithName(screens_, name);
        logMessage("tagScreen", "Tagged screen: " + name);
    });
}

// Tags the event "iap" with the price passed twice: as an attribute and as the increase of the
// customer's total. The three purchase values are set after the caller's attributes are copied,
// and the caller's own dictionary is not changed.
void LarkAnalyticsSession::sendItemPurchasedWithAttributesWithPurchaseValueWithLocalCurrency(
    const std::string& item, const std::optional<Value>& attributes, double value, const std::string& currency) {
    Value merged = attributes && attributes->isDictionary() ? *attributes : Value::dictionary();
    merged.set("i", item);
    merged.set("lc", currency);
    merged.set("v", value);
    tagEventAttributesCustomerValueIncrease("iap", merged, value);
}

void LarkAnalyticsSession::sendItemPurchasedWithPurchaseValueWithLocalCurrency(const std::string& item, double value,
                                                                               const std::string& currency) {
    sendItemPurchasedWithAttributesWithPurchaseValueWithLocalCurrency(item, std::nullopt, value, currency);
}

// The price text is read up to the first character that does not belong to a number: "4.99 each"
// gives about 4.99, and text with no leading number gives 0, which still tags the purchase.
void LarkAnalyticsSession::sendItemPurchasedWithAttributesWithPurchaseStringValueWithLocalCurrency(
    const std::string& item, const std::optional<Value>& attributes, const std::string& value,
    const std::string& currency) {
    sendItemPurchasedWithAttributesWithPurchaseValueWithLocalCurrency(item, attributes,
                                                                      double(std::strtof(value.c_str(), nullptr)),
                                                                      currency);
}

void LarkAnalyticsSession::sendItemPurchasedWithPurchaseStringValueWithLocalCurrency(const std::string& item,
                                                                                     const std::string& value,
                                                                                     const std::string& currency) {
    sendItemPurchasedWithAttributesWithPurchaseStringValueWithLocalCurrency(item, std::nullopt, value, currency);
}

void LarkAnalyticsSession::setOptIn(bool optIn) {
    double now = currentTimestamp();
    queue_.async([this, optIn, now] {
        LarkAnalyticsDatabase& store = db();
        // The opt event and the stored flag share one transaction, so the flag does not change
        // without its event or the event remain without the change.
        bool began = store.beginTransaction("set_opt");
        if (began && store.addEventWithBlobString(createOptEvent(!optIn, now)) &&
            store.setOptedOut(!optIn)) {
            // Opting out ends the session at once, without a close record. Opting in does not open
            // one; that takes a later open or resume.
            if (!optIn) isSessionOpen_ = false;
            store.releaseTransaction("set_opt");
            logMessage("setOptIn", optIn ? "Application opted in" : "Application opted out");
            return;
        }
        if (began) store.rollbackTransaction("set_opt");
        QM_LOG_ERROR("LarkAnalyticsSession: failed to update opt state");
    });
}

// --- Identifiers and dimensions -------------------------------------------------

bool LarkAnalyticsSession::isPrivateIdentifier(const std::string& key) {
    for (const char* k : kPrivateIdentifiers)
        if (key == k) return true;
    return false;
}

// Tells the caller and the log about a failure but does not stop the work, so callers that ignore
// the result carry on without the value.
bool LarkAnalyticsSession::storeIdentifier(const std::string& key, const std::string& value) {
    if (db().setValueForIdentifierValue(key, value)) return true;
    // The key only: identifier values stay out of the log.
    QM_LOG_ERROR("LarkAnalyticsSession: unable to set user identifier %s", key.c_str());
    return false;
}

// A missing value and an empty one both remove the identifier. Private keys go only to the secure
// store, the others only to the database until persistIdentifiersInKeychain copies them.
void LarkAnalyticsSession::setValueForIdentifierValue(const std::string& key, const std::optional<std::string>& value) {
    if (key.empty()) {
        logMessage("setValueForIdentifierValue", "Cannot set user identifier. Empty key value");
        return;
    }
    queue_.async([this, key, value] {
        bool remove = !value || value->empty();
        if (isPrivateIdentifier(key)) {
            // Names and addresses are kept in the secure store alone.
            auto keychain = getIdentifiersDictionaryFromKeychain();
            // The secure store holds all identifiers in one entry, so a change to one key means
            // reading, changing and writing the whole dictionary. Doing this on queue_ keeps two
            // such changes from overwriting each other.
            if (remove) keychain.erase(key);
            else keychain[key] = *value;
            saveKeychainDictionary(keychain);
            db().deleteIdentifer(key);  // what an older version may have left in the clear
            return;
        }
        if (remove) {
            if (!db().deleteIdentifer(key))
                QM_LOG_ERROR("LarkAnalyticsSession: failed to delete identifier with key %s", key.c_str());
        } else {
            storeIdentifier(key, *value);
        }
    });
}

void LarkAnalyticsSession::setCustomDimensionValue(int index, const std::optional<std::string>& value) {
    // The cast lets one comparison reject both ends: -1 becomes a very large unsigned number and
    // fails just as 10 does.
    if (unsigned(index) >= 10) {
        logMessage("setCustomDimensionValue", "Only valid dimensions are 0 - 9");
        return;
    }
    queue_.async([this, index, value] {
        if (!db().setCustomDimensionValue(index, value))
            logMessage("setCustomDimensionValue", "Unable to set custom dimensions.");
    });
}

std::optional<std::string> LarkAnalyticsSession::customDimension(int index) {
    return readOnQueue<std::optional<std::string>>([this, index] { return db().customDimension(index); });
}

void LarkAnalyticsSession::setLocation(double latitude, double longitude) {
    gLatitude = latitude;
    gLongitude = longitude;
}

// Looks in the preferences, then the database, and only then generates an ID. Whichever is found
// is written to the preferences, so later calls return the same ID and the upload header agrees
// with the fiu stored at first access.
std::string LarkAnalyticsSession::installationId() {
    UserDefaults& defaults = UserDefaults::standard();
    std::string id = defaults.stringForKey(kInstallIdDefaultsKey);
    if (id.empty()) {
        logMessage("installationId", "Install ID not found in preferences, checking DB");
        id = db().installId().value_or("");
    }
    if (id.empty()) {
        logMessage("installationId", "Install ID not find one in database, generating a new one.");
        id = randomUUID();
    }
    defaults.setString(kInstallIdDefaultsKey, id);  // written at once
    return id;
}

// Reads and writes both find the entry under this name. A change to the bundle identifier or the
// suffix would hide what is already saved and make a reinstall look like a first installation.
std::string LarkAnalyticsSession::keychainService() const {
    auto d = device();
    std::string bundle = d ? d->bundleIdentifier() : Settings::shared().getString("app.bundleIdentifier");
    return bundle + ".beryl.keychain";
}

// No secure store, no entry and unreadable text all give an empty map, which setFirstAccess takes
// as no earlier installation.
std::map<std::string, std::string> LarkAnalyticsSession::getIdentifiersDictionaryFromKeychain() {
    std::map<std::string, std::string> identifiers;
    auto store = Platform::shared().secureStore;
    if (!store) return identifiers;
    auto text = store->get(keychainService(), kKeychainAccount);
    if (!text) return identifiers;
    auto parsed = parseJson(*text);
    if (!parsed || !parsed->isDictionary()) {
        QM_LOG_ERROR("LarkAnalyticsSession: the identifiers in the secure store are unreadable; starting afresh");
        return identifiers;
    }
    // Numbers are turned into text and other kinds of value are left out. As saving replaces the
    // whole entry, whatever is left out here disappears at the next save.
    for (const auto& [key, value] : parsed->asDictionary())
        if (value.isString() || value.isNumber()) identifiers[key] = value.asString();
    return identifiers;
}

// Replaces the entire entry, so callers start from getIdentifiersDictionaryFromKeychain; passing
// only the changed keys would drop the rest.
void LarkAnalyticsSession::saveKeychainDictionary(const std::map<std::string, std::string>& identifiers) {
    auto store = Platform::shared().secureStore;
    if (!store) return;
    Value dictionary = Value::dictionary();
    for (const auto& [key, value] : identifiers) dictionary.set(key, value);
    std::lock_guard lock(lock_);
    if (!store->set(keychainService(), kKeychainAccount, toJson(dictionary)))
        QM_LOG_ERROR("LarkAnalyticsSession: cannot keep the identifiers in the secure store");
}

void LarkAnalyticsSession::persistIdentifiersInKeychain() {
    auto identifiers = db().identifiers();
    if (!identifiers) return;
    auto keychain = getIdentifiersDictionaryFromKeychain();
    // Database values win over older copies, and keys found only in the secure store, such as the
    // private ones, are kept. This copy is what setFirstAccess recovers after a reinstall.
    for (const auto& [key, value] : *identifiers) keychain[key] = value;
    saveKeychainDictionary(keychain);
}

// --- Upload -----------------------------------------------------------------------

void LarkAnalyticsSession::enterCriticalGroup() {
    std::lock_guard lock(criticalMutex_);
    ++criticalTasks_;
}

void LarkAnalyticsSession::leaveCriticalGroup() {
    std::vector<std::function<void()>> finished;
    {
        std::lock_guard lock(criticalMutex_);
        if (criticalTasks_ > 0) --criticalTasks_;
        // Waiting tasks are taken out only when the last critical task leaves. Swapping the list
        // means each is posted once, and posting happens after the lock is released.
        if (criticalTasks_ == 0) finished.swap(whenCriticalTasksFinish_);
    }
    for (auto& task : finished) RunLoop::main().post(std::move(task));
}

int LarkAnalyticsSession::criticalTaskCount() const {
    std::lock_guard lock(criticalMutex_);
    return criticalTasks_;
}

// Enters the group now, not when the work starts, so a wait begun straight after this call already
// counts it.
void LarkAnalyticsSession::asyncCritical(std::function<void()> work) {
    enterCriticalGroup();
    queue_.async([this, work = std::move(work)] {
        work();
        leaveCriticalGroup();
    });
}

// True when no queue has work, no critical task is counted and no upload is under way. A suspended
// open-session queue is ignored, as its work would not finish.
bool LarkAnalyticsSession::isIdle() const {
    if (!queue_.isIdle() || !uploadQueue_.isIdle()) return false;
    if (!openSessionQueue_.isSuspended() && !openSessionQueue_.isIdle()) return false;
    // lock_ is taken before criticalMutex_, which criticalTaskCount locks. Code that holds
    // criticalMutex_ must not then ask for lock_, or the two could block each other.
    std::lock_guard lock(lock_);
    return criticalTaskCount() == 0 && !(uploader_ && uploader_->isUploading());
}

void LarkAnalyticsSession::upload() {
    // The staging joins the critical group now, so that a wait begun right after
    // this call already sees it.
    enterCriticalGroup();
    uploadQueue_.async([this] {
        // Staging goes back to queue_ because it reads and changes session fields. The partner
        // attributions are queued behind it and so run after the staging attempt.
        queue_.async([this] {
            stageUpload();
            leaveCriticalGroup();
        });
        asyncCritical([this] { uploadPartnerAttributions(); });
    });
}

bool LarkAnalyticsSession::uploadIsNeeded() { return db().unstagedEventCount() > 0; }

bool LarkAnalyticsSession::saveApplicationFlowAndRemoveOnResume(bool) {
    // Nothing new to save counts as success; returning false would make stageUpload roll back.
    if (unstagedFlowEvents_.empty()) return true;
    LarkAnalyticsRecords::FlowValues values;
    values.uuid = randomUUID();
    values.startTime = lastSessionStartTimestamp_;
    // The record separates the entries since the last staging from those staged before in this
    // session. The lists are not changed here; stageUpload moves them once the transaction is
    // released.
    values.newEntries = unstagedFlowEvents_;
    values.oldEntries = stagedFlowEvents_;
    return db().addFlowEventWithBlobString(LarkAnalyticsRecords::flowRecord(values));
}

// Describes the installation, application and device for one batch. Without a device, the name,
// system version, language and country stay unset, and the model is empty.
std::string LarkAnalyticsSession::blobHeaderStringWithSequenceNumber(int sequenceNumber) {
    LarkAnalyticsDatabase& store = db();
    auto d = device();
    LarkAnalyticsRecords::HeaderValues values;
    values.sequenceNumber = sequenceNumber;
    values.storeCreated = store.createdTimestamp();
    values.uuid = randomUUID();
    values.installId = installationId();
    values.appKey = applicationKey_;
    values.appVersion = appVersion();
    values.libraryVersion = libraryVersion();
    values.advertisingIdentifier = advertisingIdentifier();
    if (d) {
        values.deviceName = d->localizedModel();
        values.systemVersion = d->systemVersion();
        values.language = englishLanguageName(d->language());
    }
    values.deviceModel = deviceModel();
    values.availableMemory = availableMemory();
    if (auto code = d ? d->countryCode() : std::nullopt) {
        values.countryCode = code;
        values.country = englishCountryName(*code);
    }
    values.timeZoneOffset = timeZoneOffset(currentTimestamp());
    values.macAddressHash = hashString(macAddress());
    values.identifiers = store.identifiers();
    return LarkAnalyticsRecords::blobHeaderStringWithSequenceNumber(values);
}

void LarkAnalyticsSession::stageUpload() {
    // Checked before the transaction begins, so an upload in progress leaves the database, the
    // flow lists and the upload number unchanged.
    if (uploader().isUploading()) {
        logMessage("upload", "An upload is already in progress. Aborting.");
        return;
    }
    LarkAnalyticsDatabase& store = db();
    // Flow entries are saved before the check for unstaged events. With nothing to stage, no
    // number is used and no header written, but the transaction is released and the uploader still
    // started.
    bool staged = store.beginTransaction("stage_upload") && saveApplicationFlowAndRemoveOnResume(true);
    if (staged && uploadIsNeeded()) {
        int number = 0;
        // On a run that did not install the application, a counter that comes back as 1 is raised
        // once more, so the first header is numbered 2.
        staged = store.incrementLastUploadNumber(number);
        // Upload number 1 belongs to the run that installed the application.
        if (staged && number == 1 && !isInstallUser_) staged = store.incrementLastUploadNumber(number);
        int64_t headerRow = 0;
        // The header goes in first because its row ID ties the staged events to this batch.
        staged = staged &&
                 store.addHeaderWithSequenceNumberBlobStringRowId(number, blobHeaderStringWithSequenceNumber(number),
                                                                  &headerRow) &&
                 store.stageEventsForUpload(headerRow);
    }
    if (staged && store.releaseTransaction("stage_upload")) {
        // Entries move only after the transaction is released; after a failure they stay unstaged
        // and go into the next attempt. With "A" staged and "B" new, the staged list becomes
        // "A,B", and kq_open clears both lists.
        if (!unstagedFlowEvents_.empty()) {
            if (!stagedFlowEvents_.empty()) stagedFlowEvents_ += ",";
            stagedFlowEvents_ += unstagedFlowEvents_;
            unstagedFlowEvents_.clear();
        }
        uploader().uploaderWithApplicationKeyUseHTTPSInstallIdLibraryVersionResultTargetCallback(
            applicationKey_, enableHTTPS_, installationId(), libraryVersion(),
            [this](const Value& result) { uploadCallback(result); });
    } else {
        // The failure may have been in beginning the transaction itself, so there is a rollback
        // only if one is open.
        if (store.hasOpenTransaction()) store.rollbackTransaction("stage_upload");
        QM_LOG_ERROR("LarkAnalyticsSession: failed to start upload");
    }
    // Runs after a failed staging as well, but not when an upload in progress ended the method
    // early.
    persistIdentifiersInKeychain();
}

void LarkAnalyticsSession::uploadCallback(const Value&) const {}

void LarkAnalyticsSession::uploadPartnerAttributions() {
    // Only an attribution that larkAnalyticsSession found in the database is sent; without one the
    // uploader is not even created here.
    if (!facebookAttribution_) return;
    uploader().uploaderAttributionWithApplicationKeyAttributionInstallIdAdvertisingIdentifier(
        applicationKey_, facebookAttribution_, installationId(), advertisingIdentifier());
}

// --- Background -----------------------------------------------------------------

void LarkAnalyticsSession::applicationDidEnterBackground() {
    logMessage("applicationDidEnterBackground", "Application entered the background.");
    // One bracket at a time: further background events are ignored until the running one has
    // ended.
    if (backgroundTask_) return;
    backgroundTask_ = true;
    // The desktop does not suspend a program in the background: the bracket only
    // says when the close and upload queued just before have finished.
    std::lock_guard lock(criticalMutex_);
    auto finished = [this] {
        // finishCriticalTasks may have ended the bracket before this posted task runs, in which
        // case nothing is left to do.
        if (!backgroundTask_) return;
        logMessage("applicationDidEnterBackground", "Finished executing critical tasks.");
        backgroundTask_ = false;
    };
    // The count is tested and the task added under the same lock that leaveCriticalGroup takes.
    // Otherwise the last critical task could finish in between, and the bracket would wait for a
    // later one.
    if (criticalTasks_ == 0) RunLoop::main().post(finished);
    else whenCriticalTasksFinish_.push_back(finished);
}

bool LarkAnalyticsSession::finishCriticalTasks(double timeoutSeconds) {
    // The main loop keeps running during the wait. After a timeout the result is false, but the
    // queued work is not cancelled and may still finish later.
    bool finished = RunLoop::main().runUntil([this] { return criticalTaskCount() == 0; }, timeoutSeconds);
    if (!finished) QM_LOG_ERROR("LarkAnalyticsSession: failed to finish executing critical tasks; cleaning up");
    backgroundTask_ = false;
    return finished;
}

// --- Device and time values -------------------------------------------------------

double LarkAnalyticsSession::currentTimestamp() { return Clock::shared().now(); }

std::string LarkAnalyticsSession::randomUUID() { return LarkAnalyticsDatabase::randomUUID(); }

std::string LarkAnalyticsSession::libraryVersion() { return std::string("iOS_") + kLibraryVersion; }

std::string LarkAnalyticsSession::appVersion() {
    auto d = device();
    return d ? d->appVersion() : std::string(QM_VERSION);
}

std::string LarkAnalyticsSession::deviceModel() {
    auto d = device();
    return d ? d->model() : std::string();
}

double LarkAnalyticsSession::availableMemory() {
    long pages = sysconf(_SC_AVPHYS_PAGES);
    long pageSize = sysconf(_SC_PAGESIZE);
    // sysconf reports failure as -1; a fixed figure is then returned in place of a measurement.
    if (pages < 0 || pageSize <= 0) return 2147483647.0;
    // Converting before multiplying avoids overflow where long has 32 bits: 2,000,000 pages of
    // 4096 bytes are 8,192,000,000 bytes.
    return double(pages) * double(pageSize);
}

// Returns the address of the first Ethernet-type interface that has one, as lower-case hex pairs,
// or an empty string. The bytes 0, 26 and 62 would begin "00:1a:3e".
std::string LarkAnalyticsSession::macAddress() {
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) return {};
    std::string text;
    for (ifaddrs* entry = list; entry && text.empty(); entry = entry->ifa_next) {
        // An interface can be listed without an address, so the pointer is tested before the
        // family. Only packet entries carry the hardware address; the IP entries of the same
        // interface are passed over.
        if (!entry->ifa_addr || entry->ifa_addr->sa_family != AF_PACKET) continue;
        const auto* link = reinterpret_cast<const sockaddr_ll*>(entry->ifa_addr);
        if (link->sll_hatype != ARPHRD_ETHER || link->sll_halen == 0) continue;
        for (int i = 0; i < link->sll_halen; ++i) {
            // Room for a colon, two digits and the terminating zero.
            char byte[4];
            std::snprintf(byte, sizeof byte, i == 0 ? "%02x" : ":%02x", link->sll_addr[i]);
            text += byte;
        }
    }
    // The loop ends through its condition instead of returning, so the list is freed whether or
    // not an address was found.
    freeifaddrs(list);
    return text;
}

// SHA-1 as 40 lower-case hex digits, two for each of its 20 bytes; a byte of 10 is written "0a",
// which keeps the length fixed. No value means that the digest could not be computed.
std::optional<std::string> LarkAnalyticsSession::hashString(const std::string& text) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (EVP_Digest(text.data(), text.size(), digest, &length, EVP_sha1(), nullptr) != 1) return std::nullopt;
    std::string hex;
    for (unsigned int i = 0; i < length; ++i) {
        char byte[3];
        std::snprintf(byte, sizeof byte, "%02x", digest[i]);
        hex += byte;
    }
    return hex;
}

void LarkAnalyticsSession::logMessage(const char* operation, const std::string& text) const {
    // Only these progress messages depend on the switch; failures reported through QM_LOG_ERROR do
    // not pass through here.
    if (!loggingEnabled_) return;
    QM_LOG_INFO("\n(lark_analytics) %s:\n + %s\n", operation, text.c_str());
}

}  // namespace qm
