#pragma once
#include <mutex>
#include <optional>
#include <vector>

#include "core/Value.h"

namespace qm {

// The analytics library's own retention tracking, separate from the game's: it
// notes the first launch and reports each configured return day the player
// actually shows up on, once. Its state lives in the user defaults.
class LarkUserRetentionManager {
public:
    static constexpr const char* kTimeInstalledAppKey = "RetentionManager_timeInstalledApp";
    static constexpr const char* kConsideredKey = "RetentionManager_isUserBeingConsideredForRetention";
    static constexpr double kFirstSessionSeconds = 300;

    static LarkUserRetentionManager& sharedInstance();
    static void resetShared();  // tests

    LarkUserRetentionManager();  // then recoverPersistedInformation
    void recoverPersistedInformation();
    void save();

    // Decides once, in the run that found no install date, whether this
    // installation gets return-day events.
    void setNewUserOfApp(bool newUserOfApp);
    void userHasEnteredApplicationWithTimeToSendEvent(const std::vector<int>& days);
    bool isOnFirst5MinutesSession() const;

    std::optional<Value::Date> timeInstalledApp() const;
    bool isUserBeingConsideredForRetention() const;
    bool considerNewUserOfApp() const;

private:
    void saveLocked() const;

    mutable std::mutex mutex_;
    std::optional<Value::Date> timeInstalledApp_;
    bool isUserBeingConsideredForRetention_ = false;
    bool considerNewUserOfApp_ = false;
};

}  // namespace qm
