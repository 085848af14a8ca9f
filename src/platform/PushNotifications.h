#pragma once
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/RunLoop.h"
#include "core/Value.h"

namespace qm {

// Remote notifications: the player's permission (the kinds of alert allowed), the
// registration that gives the device its token, and the notifications that arrive.
// The backends answer on the main run loop; what the game asked is kept, in order,
// as "settings 7", "register" and "register types 7" (the way before system 8).
// A notification can also arrive from a file: a JSON object, the notification's payload.
class PushNotifications {
public:
    static constexpr int kBadge = 1, kSound = 2, kAlert = 4;

    struct Handlers {
        std::function<void(const std::string& deviceToken)> didRegister;
        std::function<void(const std::string& error)> didFailToRegister;
        std::function<void(const Value& payload)> didReceive;
    };

    virtual ~PushNotifications();

    void setHandlers(Handlers handlers) { handlers_ = std::move(handlers); }
    // Asks the player which kinds of alert he allows (system 8 and later).
    void registerUserNotificationSettings(int types);
    void registerForRemoteNotifications();
    // Before system 8: permission and registration in one.
    void registerForRemoteNotificationTypes(int types);
    // The kinds the player allows for remote notifications; 0 until asked.
    int enabledRemoteNotificationTypes() const { return enabledTypes_; }
    const std::vector<std::string>& asked() const { return asked_; }

    // The platform's side.
    void deliverDeviceToken(const std::string& token);
    void deliverRegistrationError(const std::string& error);
    void deliverNotification(const Value& payload);
    // Reads and removes the file and delivers its payload; false (logged) when it is no JSON object.
    bool deliverNotificationFromFile(const std::filesystem::path& file);
    // Looks for a notification in this file once a second (it is delivered and removed).
    void watchInbox(std::filesystem::path file);
    void stopWatchingInbox();

protected:
    // A registration was asked for: the backend answers with a token or an error, later.
    virtual void registrationAsked() = 0;
    // Runs the task on the main run loop, unless this object has gone by then.
    void later(std::function<void()> task);

private:
    Handlers handlers_;
    int enabledTypes_ = 0;
    std::vector<std::string> asked_;
    std::filesystem::path inbox_;
    TimerId inboxTimer_ = 0;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace qm
