#pragma once
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "core/Value.h"

namespace qm {

// The one door through which the game reports analytics events. Every event
// goes to the outside analytics service (the platform's AnalyticsService) and to
// our own client's session (LarkAnalyticsSession), which stores and uploads it.
// Also keeps the one-time events already sent, starts both services and
// forwards the application's background, foreground and termination.
//
// Events come from the main thread and from the session's open-session queue;
// the facade never waits for the session's work.
class GameAnalytics {
public:
    static constexpr const char* kEventsAlreadySentKey = "GameAnalytics_arrayWithEventsAlreadySent";
    static constexpr size_t kFlurryKeyLength = 20;

    static GameAnalytics& sharedInstance();
    static void resetShared();  // tests: the next sharedInstance() reads the stored list afresh

    GameAnalytics();  // then recoverPersistedInformation
    void recoverPersistedInformation();
    void save();
    std::vector<std::string> arrayWithEventsAlreadySent() const;

    static void sendEvent(const std::string& name);
    // Null parameters: an event without attributes.
    static void sendEventWithParameters(const std::string& name, const Value& parameters);
    // These three go to our own service only.
    static void sendEventWithValue(const std::string& name, double value);
    static void sendEventWithValueAndInfo(const std::string& name, double value, const Value& info);
    static void sendEventWithValueAndParameters(const std::string& name, double value, const Value& parameters);
    // Sent as "OneTime_" + name, once per installation.
    static void sendOneTimeEvent(const std::string& name);
    static void sendOneTimeEventWithParams(const std::string& name, const Value& parameters);

    static void startSessionWithUserAttributesAndFirstSession(const Value& attributes, bool firstSession);
    static void startSessionWithFirstSession(bool firstSession) {
        startSessionWithUserAttributesAndFirstSession(Value(), firstSession);
    }
    static void setUserAttributes(const Value& attributes);
    static void considerUserForRetention(bool newUserOfApp);
    // At exit: closes, uploads and waits for both to finish (bounded).
    static void finishSession();
    static void sessionDidEnterBackground();
    static void sessionDidEnterForeground();
    static void recoverableUserAttributesOnReinstall(const std::vector<std::string>& keys);
    static void tagScreen(const std::string& name);

    static std::string trimmedAppKey();  // the bundle identifier with every "." as "-"
    static std::string generateUUID();
    static std::string flurryID();
    static void setFlurryID(const std::string& key);
    static bool flurryIDIsValid(const std::string& key);  // 20 upper-case letters and digits

    static const std::vector<int>& returnDays();  // the return-day check's days

    // Sees every event sent, with the parameters our own service gets (tests); nullptr removes it.
    using Listener = std::function<void(const std::string& name, const Value& parameters)>;
    static void setListener(Listener listener);

private:
    void sendOnce(const std::string& name, const Value& parameters);
    void saveLocked();
    static void queueReturnDayCheck();
    static void notifyListener(const std::string& name, const Value& parameters);

    mutable std::mutex mutex_;  // the list: test, append and save are one step
    std::vector<std::string> arrayWithEventsAlreadySent_;
};

}  // namespace qm
