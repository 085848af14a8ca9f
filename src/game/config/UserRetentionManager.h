#pragma once
#include <array>
#include <memory>
#include <mutex>
#include <vector>

#include "core/Value.h"
#include "game/support/AbstractFileSaver.h"

namespace qm {

// The install date of the retention manager made at launch, seconds since
// 2001-01-01 UTC; the network-corrected now while there is none.
double installTime();

// Remembers when the game was installed, when each timed offer and bonus started,
// and which return-day events went out during the first six weeks. Stored in
// UserRetentionManager.plist plus a backup. Setters only change memory: call
// save() afterwards.
class UserRetentionManager : public AbstractFileSaver {
public:
    using Date = Value::Date;

    // Loads the archive, or starts afresh (a new user) when there is none.
    static std::shared_ptr<UserRetentionManager> init();
    // The one the application made at launch (AppDelegate::userRetention); none before.
    static const std::shared_ptr<UserRetentionManager>& current();
    static void setCurrent(std::shared_ptr<UserRetentionManager> manager);
    void save();
    void reset() override;

    void setNewUserOfApp(bool newUserOfApp);
    // Sends "Return Rate N" once for return day N when N is one of the days given.
    void userHasEnteredApplicationWithTimeToSendEvent(const std::vector<int>& days);

    Date timeInstalledApp() const;
    Date timeToFinishOfferAfterIAP() const;
    void setTimeToFinishOfferAfterIAP(Date date);
    Date timeToFinishOfferRocket() const;
    void setTimeToFinishOfferRocket(Date date);
    Date lastTimeShowedBonusRound() const;
    void setLastTimeShowedBonusRound(Date date);
    Date timeUnlockedGiftCard5() const;
    void setTimeUnlockedGiftCard5(Date date);
    Date timeUnlockedGiftCard10() const;
    void setTimeUnlockedGiftCard10(Date date);
    Date lastTimeOfferedDailyBonus() const;
    void setLastTimeOfferedDailyBonus(Date date);
    bool considerNewUserOfApp() const { return considerNewUserOfApp_; }
    bool isUserBeingConsideredForRetention() const { return isUserBeingConsideredForRetention_; }
    const Value& eventsSend() const { return eventsSend_; }

    void encodeWithCoder(Value::Dictionary& coder) const override;
    void initWithCoder(const Value& coder) override;

    static constexpr const char* kFileName = "UserRetentionManager";

protected:
    std::vector<std::string> keysKeptByBackup() const override;

private:
    UserRetentionManager() = default;
    struct DateField {
        const char* key;
        Date UserRetentionManager::*field;
    };
    static const std::array<DateField, 7>& dateFields();  // the date fields and their archive keys
    Date get(const Date& field) const;
    void put(Date& field, Date value);

    // The dates are read and set from any thread.
    mutable std::mutex datesMutex_;
    Date timeInstalledApp_;
    Date timeToFinishOfferAfterIAP_;
    Date timeToFinishOfferRocket_;
    Date lastTimeShowedBonusRound_;
    Date timeUnlockedGiftCard5_;
    Date timeUnlockedGiftCard10_;
    Date lastTimeOfferedDailyBonus_;
    Value eventsSend_ = Value::dictionary();
    bool isUserBeingConsideredForRetention_ = false;
    bool considerNewUserOfApp_ = false;
};

}  // namespace qm
