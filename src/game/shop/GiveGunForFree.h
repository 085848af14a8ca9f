#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "game/support/AbstractFileSaver.h"

namespace qm {

// The free gun for a player who comes back: a weapon screen remembers the
// coin-priced gun the player could not afford to enter a chapter; when the
// player leaves, the departure time is kept and "mysterious donor" reminders
// are scheduled; a return after a day (two days once a gun has been given)
// gives that gun and cuts the coins to a tenth. Kept in GiveGunForFree.plist
// (with its backup), apart from the player record.
class GiveGunForFree : public AbstractFileSaver {
public:
    static constexpr const char* kFileName = "GiveGunForFree";
    // The group of its notifications, which only it clears.
    static constexpr const char* kNotificationGroup = "GiveGunForFree";
    static constexpr const char* kDonorText =
        "A mysterious donor just gave you a NEW GUN! Now you can play the next chapter.";
    static constexpr double kFirstWait = 86400, kLaterWait = 172800;

    // Loads the archive; a new one (reset and saved) when there is none.
    static std::shared_ptr<GiveGunForFree> init();
    // The one the application made at launch (AppDelegate::giveGunForFree); none before.
    static const std::shared_ptr<GiveGunForFree>& current();
    static void setCurrent(std::shared_ptr<GiveGunForFree> gift);
    void reset() override;
    void save();

    void triedToEnterChapterButDoesntHaveEnoughMoneyForGun(const std::string& gunKey);
    double getTimeToGiveWeapon() const { return numberOfTimesGaveFreeGun_ ? kLaterWait : kFirstWait; }
    bool shouldGiveWeapon() const;
    const std::string& weaponToGive() const { return gunTriedToBuy_; }
    void gaveWeaponAsGift();
    // A remembered key that names no gun: forgotten and saved, no gift counted.
    void dropWeaponToGive();
    void cameBackToApp();
    void scheduleNotification();
    // The departure: the time kept, the donor reminders or (when the gun is
    // affordable, owned or the test says so) the key dropped; saved. The chapter
    // and Christmas reminders are the return reminders'.
    void leavingApp();

    double lastTimeLeftApp() const { return lastTimeLeftApp_; }
    bool numberOfTimesGaveFreeGun() const { return numberOfTimesGaveFreeGun_; }

    void encodeWithCoder(Value::Dictionary& coder) const override;
    void initWithCoder(const Value& coder) override;

protected:
    std::vector<std::string> keysKeptByBackup() const override;

private:
    GiveGunForFree() = default;

    double lastTimeLeftApp_ = -1;  // seconds since 2001; -1 not set
    std::string gunTriedToBuy_;
    bool numberOfTimesGaveFreeGun_ = false;
};

}  // namespace qm
