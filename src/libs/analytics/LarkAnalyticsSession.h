#pragma once
#include <atomic>
#include <condition_variable>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/SerialQueue.h"
#include "core/Value.h"
#include "libs/analytics/LarkAnalyticsRecords.h"

namespace qm {

class App;
class LarkAnalyticsDatabase;
class LarkAnalyticsUploader;

// The core of our own analytics client: opens, resumes and closes usage
// sessions, writes one record per event, screen, opt change and flow summary
// into the event store, keeps the user identifiers (mirrored into the secure
// store so that they outlive a reinstallation) and stages the records into
// numbered upload batches for the uploader.
//
// Callers never wait: each public operation queues its work. All store access
// and session state live on the operations queue; the uploads queue only
// forwards to it; the open-session queue (created suspended) holds work that
// must run after a session has been opened.
class LarkAnalyticsSession {
public:
    static constexpr float kSessionTimeoutInterval = 15.0f;
    static constexpr const char* kLibraryVersion = "2.1.19";
    // Waiting at exit for the close and the upload, then giving up.
    static constexpr double kCriticalTasksExitWaitSeconds = 10.0;
    // Kept only in the secure store, never in the event store's clear-text file.
    static constexpr const char* kPrivateIdentifiers[] = {"email", "customer_name"};

    static LarkAnalyticsSession& shared();
    static LarkAnalyticsSession& sharedLarkAnalyticsSession() { return shared(); }
    // Tests: finishes the queued work of the current session and drops it; the
    // next shared() makes a fresh one.
    static void resetShared();

    LarkAnalyticsSession();
    ~LarkAnalyticsSession();
    LarkAnalyticsSession(const LarkAnalyticsSession&) = delete;
    LarkAnalyticsSession& operator=(const LarkAnalyticsSession&) = delete;

    // Accepts the key, opens a session and starts an upload. An invalid key
    // leaves the client off (one logged line) and returns false.
    bool startSession(const std::string& applicationKey);
    // Accepts the application key (queued). False, with one logged line, for an invalid key.
    bool larkAnalyticsSession(const std::string& applicationKey);
    static bool appKeyIsValid(const std::string& applicationKey) { return !applicationKey.empty(); }

    void open();
    void resume();
    void close();

    void tagEvent(const std::string& name);
    void tagEventAttributes(const std::string& name, const std::optional<Value>& attributes);
    void tagEventAttributesCustomerValueIncrease(const std::string& name, const std::optional<Value>& attributes,
                                                 std::optional<double> increase);
    void tagScreen(const std::string& name);
    // Sees every named event handed to the session, open or not, on the caller's
    // thread (tests); nullptr removes it.
    using Listener =
        std::function<void(const std::string& name, const Value& attributes, std::optional<double> increase)>;
    void setListener(Listener listener);

    void sendItemPurchasedWithAttributesWithPurchaseValueWithLocalCurrency(const std::string& item,
                                                                           const std::optional<Value>& attributes,
                                                                           double value,
                                                                           const std::string& currency);
    void sendItemPurchasedWithPurchaseValueWithLocalCurrency(const std::string& item, double value,
                                                             const std::string& currency);
    void sendItemPurchasedWithAttributesWithPurchaseStringValueWithLocalCurrency(
        const std::string& item, const std::optional<Value>& attributes, const std::string& value,
        const std::string& currency);
    void sendItemPurchasedWithPurchaseStringValueWithLocalCurrency(const std::string& item, const std::string& value,
                                                                   const std::string& currency);

    void setOptIn(bool optIn);

    // An empty value removes the identifier.
    void setValueForIdentifierValue(const std::string& key, const std::optional<std::string>& value);
    void setCustomerName(const std::string& value) { setValueForIdentifierValue("customer_name", value); }
    void setCustomerId(const std::string& value) { setValueForIdentifierValue("customer_id", value); }
    void setCustomerEmail(const std::string& value) { setValueForIdentifierValue("email", value); }
    void setCustomDimensionValue(int index, const std::optional<std::string>& value);
    // Waits for the operations queue; not to be called from it.
    std::optional<std::string> customDimension(int index);
    static void setLocation(double latitude, double longitude);

    void upload();

    // Application lifecycle (main thread). Entering the background brackets the
    // close and upload queued just before; at exit finishCriticalTasks waits for
    // them (running the main loop, where network answers arrive) up to the timeout.
    void applicationDidEnterBackground();
    bool finishCriticalTasks(double timeoutSeconds = kCriticalTasksExitWaitSeconds);
    bool isInBackgroundTask() const { return backgroundTask_; }

    // Marks work the app has to let finish before it quits (closing the session,
    // staging events, the attribution call, an upload in flight).
    void enterCriticalGroup();
    void leaveCriticalGroup();
    int criticalTaskCount() const;

    SerialQueue& queue() { return queue_; }
    SerialQueue& uploadQueue() { return uploadQueue_; }
    SerialQueue& openSessionQueue() { return openSessionQueue_; }
    // Nothing queued or running anywhere in the client (a suspended open-session queue counts as idle).
    bool isIdle() const;

    // On the operations queue only.
    LarkAnalyticsDatabase& db();
    LarkAnalyticsUploader& uploader();
    bool kq_isOptedIn();
    bool uploadIsNeeded();
    bool delaySession() const { return delaySession_; }
    void uploadCallback(const Value& result) const;
    std::string installationId();

    // Flags, from any thread.
    bool isSessionOpen() const { return isSessionOpen_; }
    bool hasInitialized() const { return hasInitialized_; }
    bool isInstallUser() const { return isInstallUser_; }
    void setIsInstallUser(bool value) { isInstallUser_ = value; }
    bool enableHTTPS() const { return enableHTTPS_; }
    void setEnableHTTPS(bool value) { enableHTTPS_ = value; }
    bool loggingEnabled() const { return loggingEnabled_; }
    void setLoggingEnabled(bool value) { loggingEnabled_ = value; }
    float sessionTimeoutInterval() const { return sessionTimeoutInterval_; }
    void setSessionTimeoutInterval(float seconds) { sessionTimeoutInterval_ = seconds; }
    void setRecoverableIdentifiers(std::vector<std::string> keys);
    // Told on the main thread after every resume whether the previous session went on.
    void setLarkAnalyticsDelegate(std::function<void(bool didResume)> larkAnalyticsResumedSession);

    // Session values, read through the operations queue (never from it).
    std::string sessionUUID();
    int sessionNumber();
    double sessionActiveDuration();
    std::optional<std::string> facebookAttribution();
    std::string applicationKey();

    // Gone once the session is destroyed: work that comes back later (a network
    // answer on the main loop) checks it first.
    std::weak_ptr<void> lifetime() const { return alive_; }

    // Called by the uploader on the operations queue once the attribution was accepted.
    void clearFacebookAttribution() { facebookAttribution_.reset(); }

    // Device and time values.
    static double currentTimestamp();
    static std::string randomUUID();
    static std::string libraryVersion();
    static std::string appVersion();
    static std::string deviceModel();
    static double availableMemory();
    static std::string macAddress();
    static std::optional<std::string> hashString(const std::string& text);
    static std::optional<std::string> advertisingIdentifier() { return std::nullopt; }  // none on the desktop
    static std::optional<std::string> uniqueDeviceIdentifier() { return std::nullopt; }

    // Record pieces, as the record texts build them.
    static std::string escapeString(std::string_view text) { return LarkAnalyticsRecords::escapeString(text); }
    static std::string formatAttributeWithNameValueFirst(std::string_view name, const std::optional<std::string>& value,
                                                         bool first) {
        return LarkAnalyticsRecords::formatAttributeWithNameValueFirst(name, value, first);
    }
    static std::string formatAttributeWithNameValue(std::string_view name, const std::optional<std::string>& value) {
        return LarkAnalyticsRecords::formatAttributeWithNameValue(name, value);
    }
    static std::string createOptEvent(bool optedOut, double time) {
        return LarkAnalyticsRecords::createOptEvent(randomUUID(), optedOut, time);
    }
    static void addFlowEventWithNameType(std::string& entries, const std::string& name, const std::string& type) {
        LarkAnalyticsRecords::addFlowEventWithNameType(entries, name, type);
    }
    static void addScreenWithName(std::string& screens, std::string_view name) {
        LarkAnalyticsRecords::addScreenWithName(screens, name);
    }
    std::string customDimensions() { return LarkAnalyticsRecords::customDimensions(customDimensionValues()); }
    static std::string locationDimensions();

    // Identifiers mirrored into the secure store.
    std::map<std::string, std::string> getIdentifiersDictionaryFromKeychain();
    void saveKeychainDictionary(const std::map<std::string, std::string>& identifiers);
    void persistIdentifiersInKeychain();
    void recoverIdentifiersFromKeychain(const std::map<std::string, std::string>& keychain);

    void logMessage(const char* operation, const std::string& text) const;

private:
    void kq_open(double now);
    void reopenPreviousSession(double now);
    void setFirstAccess(double now);
    void dequeueCloseEventBlobString();
    void callbackWithDidResume(bool didResume);
    std::string addDailyAccess(double previousStart);
    // The dimensions every open, close and event record carries (operations queue).
    LarkAnalyticsRecords::CustomDimensions customDimensionValues();
    LarkAnalyticsRecords::Dimensions recordDimensions();
    void stageUpload();
    bool saveApplicationFlowAndRemoveOnResume(bool removeOnResume);
    void uploadPartnerAttributions();
    std::string blobHeaderStringWithSequenceNumber(int sequenceNumber);
    std::string keychainService() const;
    bool storeIdentifier(const std::string& key, const std::string& value);
    static bool isPrivateIdentifier(const std::string& key);
    // Queues work on the operations queue inside the critical group.
    void asyncCritical(std::function<void()> work);
    template <class T>
    T readOnQueue(std::function<T()> read);

    SerialQueue queue_{"com.LarkAnalytics.operations"};
    SerialQueue uploadQueue_{"com.LarkAnalytics.uploads"};
    SerialQueue openSessionQueue_{"com.LarkAnalytics.open_session"};

    std::atomic<bool> hasInitialized_{false};
    std::atomic<bool> isSessionOpen_{false};
    std::atomic<float> sessionTimeoutInterval_{kSessionTimeoutInterval};
    std::atomic<bool> enableHTTPS_{true};
    std::atomic<bool> loggingEnabled_{false};
    std::atomic<bool> isInstallUser_{false};
    std::atomic<bool> backgroundTask_{false};  // main thread

    // Operations queue only.
    std::string sessionUUID_;
    std::string applicationKey_;
    std::optional<std::string> facebookAttribution_;
    double lastSessionStartTimestamp_ = 0;
    double sessionResumeTime_ = 0;
    std::optional<double> sessionCloseTime_;
    std::string unstagedFlowEvents_;
    std::string stagedFlowEvents_;
    std::string screens_;
    double sessionActiveDuration_ = 0;
    bool sessionHasBeenOpen_ = false;
    bool delaySession_ = false;
    int sessionNumber_ = 0;
    std::vector<std::string> recoverableIdentifiers_;

    mutable std::mutex lock_;  // the store's and uploader's creation, the keychain write, the delegate
    std::unique_ptr<LarkAnalyticsDatabase> db_;
    std::unique_ptr<LarkAnalyticsUploader> uploader_;
    std::function<void(bool)> resumeDelegate_;
    Listener listener_;

    mutable std::mutex criticalMutex_;
    int criticalTasks_ = 0;
    std::vector<std::function<void()>> whenCriticalTasksFinish_;

    std::shared_ptr<void> alive_ = std::make_shared<int>(0);
    std::weak_ptr<App> app_;
    int appListener_ = -1;
};

}  // namespace qm
