#pragma once
#include <functional>
#include <string>
#include <vector>

#include "core/Value.h"

namespace qm {

enum class RepeatInterval { None, Minute, Hour, Day, Week, Month, Year };

const char* repeatIntervalName(RepeatInterval interval);
RepeatInterval repeatIntervalFromName(const std::string& name);  // None when unknown

// One local notification as the game schedules it.
struct NotificationRequest {
    std::string identifier;  // given by schedule() when empty
    double fireDate = 0;     // seconds since 1970
    std::string body;        // alert text; empty for a badge-only notification
    std::string action;      // the alert's action button text
    std::string soundName;   // empty: silent
    int badge = 0;           // application badge to show; 0 leaves it
    Value userInfo;
    RepeatInterval repeatInterval = RepeatInterval::None;
};

inline constexpr const char* kDefaultNotificationSoundName = "default";

// Local notifications: scheduled for a date, delivered through the handler when
// due while the game runs, and (where they outlive the process) reported at the
// next launch when they fell due while the game was closed.
class Notifications {
public:
    using DeliveryHandler = std::function<void(const NotificationRequest&)>;
    virtual ~Notifications() = default;

    // Schedules (a notification with the identifier of a scheduled one replaces it);
    // returns its identifier. A fire date in the past delivers at the next check.
    virtual std::string schedule(NotificationRequest notification) = 0;
    virtual bool cancel(const std::string& identifier) = 0;  // false when not scheduled
    virtual void cancelAll() = 0;
    // Every scheduled notification in the order it was scheduled.
    virtual std::vector<NotificationRequest> scheduled() const = 0;
    virtual void setDeliveryHandler(DeliveryHandler handler) = 0;

    virtual int applicationBadgeNumber() const = 0;
    virtual void setApplicationBadgeNumber(int number) = 0;

    // Notifications that fell due while the game was not running, oldest first;
    // each is handed out once.
    virtual std::vector<NotificationRequest> takeLaunchNotifications() = 0;
};

}  // namespace qm
