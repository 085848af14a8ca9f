#pragma once
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "core/RunLoop.h"
#include "core/Value.h"
#include "libs/remoteconfig/PVBaseRemoteConfigProtocol.h"
#include "platform/Notifications.h"

namespace qm {

class App;
class LarkFileSaver;
class PVBaseRemoteConfig;
class Promotion;

// The promotions of the remote configuration's "promotions": reminders
// scheduled as local notifications when the game is left, prompts or store
// openings when it is opened again. It keeps what each promotion has done in
// the user defaults and follows the application's lifecycle. Only the
// notifications it scheduled itself (its identifier prefix and its user-info
// key) are cancelled or acted on. Main thread only.
class PromotionsLibrary : public PVBaseRemoteConfigProtocol {
public:
    static constexpr const char* kUserInfoKey = "_PromotionsLib";
    static constexpr const char* kIdentifierPrefix = "promotionslib.";
    static constexpr const char* kAlreadyPromotedKey = "campaignsAlreadyDisplayed";
    static constexpr const char* kAlreadyReportedKey = "campaignsAlreadyReported";
    static constexpr const char* kAlreadySeenKey = "campaignsAlreadySeen";
    static constexpr const char* kLastScheduledDateKey = "campaignsLastScheduledDate";
    static constexpr double kNotificationOpeningDelay = 0.5;
    static constexpr double kOrdinaryOpeningDelay = 3.0;

    static std::shared_ptr<PromotionsLibrary> sharedInstance();
    static void resetSharedInstance();  // tests
    // Maps "promotions" onto whichever instance is current when a document is applied.
    static std::shared_ptr<PVBaseRemoteConfigProtocol> remoteConfigReceiver();
    ~PromotionsLibrary() override;

    using Promotions = std::map<std::string, std::shared_ptr<Promotion>>;
    Promotions promotions() const;
    std::shared_ptr<PVBaseRemoteConfig> remoteConfig() const;
    void setRemoteConfig(std::shared_ptr<PVBaseRemoteConfig> config);

    void setValuesFromKey(const Value& value, const std::string& keyPath) override;
    void reconfigurePromotionsWithData(const Value& data);
    void reconfigurePromotionNamedWithData(const std::string& name, const Value& data);
    bool recoverPromotionBackup(const Value& userInfo);

    // The delegate's callbacks.
    void applicationDidFinishLaunchingWithOptions(const std::optional<NotificationRequest>& launchNotification);
    void applicationDidReceiveLocalNotification(const NotificationRequest& notification);
    // A remote notification of the library is kept and acted on at once.
    void applicationDidReceiveRemoteNotification(const Value& payload);
    void applicationDidEnterBackground();
    // The lifecycle the engine follows itself.
    void applicationWillEnterForegroundNotification();
    void applicationDidBecomeActiveNotification();
    void remoteConfigStatusChanged();
    void handleAppOpening();

    bool appOpenedDueNotification() const { return clickedLocalNotification_.has_value(); }
    void addPromotionAsSeen(const Promotion& promotion);
    void addPromotionAsPromoted(const Promotion& promotion);
    void addPromotionAsReported(const Promotion& promotion);
    bool wasPromotionSeen(const Promotion& promotion) const;
    bool wasPromotionPromoted(const Promotion& promotion) const;
    bool wasPromotionReported(const Promotion& promotion) const;
    void promotionScheduledToDate(const Promotion& promotion, double date);
    std::optional<double> lastScheduledDate(const std::string& name) const;

    // Made by the library: its identifier prefix and its user-info key.
    static bool wasLocalNotificationCreatedByLib(const NotificationRequest& notification);
    static bool wasRemoteNotificationCreatedByLib(const Value& payload);
    void actForRemoteNotificationAppJustStarted(const Value& payload, bool appJustStarted);
    std::shared_ptr<Promotion> promotionFromNotification(const Value& userInfo) const;
    void removeScheduledLocalNotifications();
    // Schedules a promotion's notification under the library's own identifier.
    void scheduleNotification(const Promotion& promotion, NotificationRequest notification);
    void actForLocalNotificationAppJustStarted(const NotificationRequest& notification, bool appJustStarted);
    void actForNotificationLocalAppJustStarted(const Value& userInfo, bool local, bool appJustStarted);
    void updateSeen();
    void handleAppUserOpenActing();

    bool isOpeningCheckPending() const { return appOpenTimer_ != 0; }
    const std::optional<NotificationRequest>& clickedLocalNotification() const { return clickedLocalNotification_; }
    const std::optional<Value>& clickedRemoteNotification() const { return clickedRemoteNotification_; }

private:
    PromotionsLibrary();
    void store(const char* key, const Value& value);
    void storeList(const char* key, const std::vector<std::string>& list);
    static bool contains(const std::vector<std::string>& list, const std::string& name);
    double now() const;

    mutable std::mutex lock_;
    Promotions promotions_;
    std::vector<std::string> alreadyPromoted_, alreadyReported_, alreadySeen_;
    std::map<std::string, double> lastScheduledDate_;
    TimerId appOpenTimer_ = 0;
    std::optional<double> appOpenDate_;
    std::optional<NotificationRequest> clickedLocalNotification_;
    std::optional<Value> clickedRemoteNotification_;
    std::shared_ptr<PVBaseRemoteConfig> remoteConfig_;
    std::shared_ptr<LarkFileSaver> saver_;
    std::weak_ptr<App> app_;
    int appListener_ = -1;
    uint64_t nextIdentifier_ = 1;
};

}  // namespace qm
