#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "libs/localpush/BRMLocalNotificationUnit.h"
#include "libs/remoteconfig/PVBaseRemoteConfigProtocol.h"

namespace qm {

class App;

// Messages announced through the remote configuration ("LocalNotification":
// one entry or a list of {"message", "buttonMessage", "date"}) become local
// notifications: scheduled each time the game leaves the foreground while
// their date is ahead, and all cleared again when it becomes active.
class BRMLocalNotificationAsPushModule : public PVBaseRemoteConfigProtocol {
public:
    static constexpr const char* kDefaultButtonMessage = "Play";
    static constexpr const char* kDateFormat = "yyyy/MM/dd HH:mm:ss";  // read in GMT

    // Observes the app's become-active and will-resign-active (by default the platform's app).
    explicit BRMLocalNotificationAsPushModule(std::shared_ptr<App> app = nullptr);
    ~BRMLocalNotificationAsPushModule() override;
    BRMLocalNotificationAsPushModule(const BRMLocalNotificationAsPushModule&) = delete;
    BRMLocalNotificationAsPushModule& operator=(const BRMLocalNotificationAsPushModule&) = delete;

    // Replaces the list with the entries of the value (an object or a list of objects).
    void setValuesFromKey(const Value& value, const std::string& keyPath) override;
    void addNotificationUnit(const Value& entry);
    static std::optional<BRMLocalNotificationUnit> convertDictionaryToNoticationUnit(const Value& entry);
    // "yyyy/MM/dd HH:mm:ss" in GMT to seconds since 1970, or nothing.
    static std::optional<double> dateFromString(const std::string& text);

    void scheduleNotification(const BRMLocalNotificationUnit& unit);
    void scheduleNotifications();
    void cancelNotifications();
    void willResignActive();
    void didBecomeActive();

    const std::vector<BRMLocalNotificationUnit>& localNotificationsToSchedule() const {
        return localNotificationsToSchedule_;
    }

private:
    std::vector<BRMLocalNotificationUnit> localNotificationsToSchedule_;
    std::shared_ptr<App> app_;
    int listener_ = 0;
};

}  // namespace qm
