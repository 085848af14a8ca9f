/*
 * Replaces or cancels a notification by an identifier the caller chooses. That identifier travels
 * in the user info and is separate from the one the service cancels by, so cancelling means
 * searching the scheduled list for the first and passing on the second.
 */
#include "game/support/LocalNotificationManager.h"

#include "core/Log.h"
#include "platform/Notifications.h"
#include "platform/Platform.h"

namespace qm {
namespace {

Notifications* service() {
    Notifications* notifications = Platform::shared().notifications.get();
    if (!notifications)
        Log::once("reminders.nonotifications", LogLevel::Error, "Local notifications: no notification service");
    return notifications;
}

}  // namespace

void LocalNotificationManager::setLocalNotificationAtDateWithMessageAndID(double date, const std::string& message,
                                                                          const std::string& identifier) {
    // Must come before scheduling: afterwards the search could find the new notification and
    // cancel it instead of the old one.
    cancelLocalNotification(identifier);
    Notifications* notifications = service();
    if (!notifications) return;
    NotificationRequest notification;
    notification.fireDate = date;
    notification.body = message;
    notification.soundName = kDefaultNotificationSoundName;
    notification.userInfo = Value(Value::Dictionary{{kIdentifierKey, identifier}});
    notifications->schedule(std::move(notification));
}

void LocalNotificationManager::cancelLocalNotification(const std::string& identifier) {
    Notifications* notifications = service();
    if (!notifications) return;
    for (const NotificationRequest& scheduled : notifications->scheduled()) {
        // Notifications scheduled elsewhere may lack this entry, so its type is tested before the
        // string is read.
        const Value& id = scheduled.userInfo[kIdentifierKey];
        if (id.isString() && id.asString() == identifier) {
            QM_LOG_INFO("notificationToCancel %s", id.asString().c_str());
            notifications->cancel(scheduled.identifier);
            // One match is enough as long as identifiers are set through the method above, which
            // cancels the earlier one first.
            return;
        }
    }
    QM_LOG_INFO("notificationToCancel %s", "");
}

}  // namespace qm
