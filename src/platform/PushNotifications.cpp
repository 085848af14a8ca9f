/*
 * Passes push registration results and remote notifications to the game's handlers, skipping a
 * handler that is not set. Requests are noted in asked_ before registrationAsked() takes over.
 * Notifications can also come from a JSON file, read once by call or polled for on the main run
 * loop; both routes end in deliverNotification().
 */
#include "platform/PushNotifications.h"

#include <system_error>

#include "core/FileUtil.h"
#include "core/Json.h"
#include "core/Log.h"

namespace qm {

// Clearing the flag disarms tasks still queued by later(), and the inbox timer has to go because
// its callback uses this object.
PushNotifications::~PushNotifications() {
    *alive_ = false;
    stopWatchingInbox();
}

void PushNotifications::later(std::function<void()> task) {
    // A weak pointer lets the queued task find out that the object is gone, in which case the task
    // is dropped.
    std::weak_ptr<bool> alive = alive_;
    RunLoop::main().post([alive, task = std::move(task)] {
        if (auto still = alive.lock(); still && *still) task();
    });
}

void PushNotifications::registerUserNotificationSettings(int types) {
    asked_.push_back("settings " + std::to_string(types));
    QM_LOG_INFO("push: the player is asked to allow alerts of kinds %d", types);
    enabledTypes_ = types;  // the stand-ins' player says yes
}

// Leaves enabledTypes_ as it was, unlike the variant that takes types.
void PushNotifications::registerForRemoteNotifications() {
    asked_.push_back("register");
    registrationAsked();
}

void PushNotifications::registerForRemoteNotificationTypes(int types) {
    asked_.push_back("register types " + std::to_string(types));
    enabledTypes_ = types;
    registrationAsked();
}

void PushNotifications::deliverDeviceToken(const std::string& token) {
    QM_LOG_INFO("push: registered for remote notifications");
    if (handlers_.didRegister) handlers_.didRegister(token);
}

void PushNotifications::deliverRegistrationError(const std::string& error) {
    QM_LOG_WARN("push: no registration for remote notifications (%s)", error.c_str());
    if (handlers_.didFailToRegister) handlers_.didFailToRegister(error);
}

void PushNotifications::deliverNotification(const Value& payload) {
    QM_LOG_INFO("push: a remote notification arrived");
    if (handlers_.didReceive) handlers_.didReceive(payload);
}

// True means the payload was passed on, even if no handler was there to receive it.
bool PushNotifications::deliverNotificationFromFile(const std::filesystem::path& file) {
    std::string error;
    std::optional<std::string> text = readFile(file, &error);
    if (!text) {
        QM_LOG_WARN("push: no notification in %s (%s)", file.string().c_str(), error.c_str());
        return false;
    }
    std::error_code removed;
    // Removing before parsing keeps the inbox timer from picking up a malformed file again every
    // second. The error code keeps a failed removal from throwing.
    std::filesystem::remove(file, removed);  // delivered once, readable or not
    std::optional<Value> payload = parseJson(*text, &error);
    if (!payload || !payload->isDictionary()) {
        QM_LOG_WARN("push: %s holds no notification (%s)", file.string().c_str(),
                    payload ? "not a JSON object" : error.c_str());
        return false;
    }
    deliverNotification(*payload);
    return true;
}

void PushNotifications::watchInbox(std::filesystem::path file) {
    // Drops the earlier timer first, so at most one runs and stopWatchingInbox() can always reach
    // it.
    stopWatchingInbox();
    inbox_ = std::move(file);
    inboxTimer_ = RunLoop::main().every(1.0, [this] {
        // With the error code, a failed check counts as no file instead of throwing inside the run
        // loop.
        std::error_code error;
        if (std::filesystem::exists(inbox_, error)) deliverNotificationFromFile(inbox_);
    });
}

void PushNotifications::stopWatchingInbox() {
    if (inboxTimer_) RunLoop::main().cancel(inboxTimer_);
    // Zero stands for no timer, which makes a second stop harmless.
    inboxTimer_ = 0;
}

}  // namespace qm
