#pragma once
#include <string>

namespace qm {

// One local notification per identifier (kept in its user info under "ID"),
// with the default sound: set again to replace it, or cancel it by identifier.
// The gear-upgrade timers and the promotions use it.
class LocalNotificationManager {
public:
    static constexpr const char* kIdentifierKey = "ID";

    // date: seconds since 1970.
    static void setLocalNotificationAtDateWithMessageAndID(double date, const std::string& message,
                                                           const std::string& identifier);
    // Cancels the first scheduled notification with that identifier (only that one).
    static void cancelLocalNotification(const std::string& identifier);
};

}  // namespace qm
