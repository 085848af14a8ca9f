/*
 * Remembers a gun the player could not afford and decides when it may be given for free.
 * leavingApp() stamps the departure, saves and schedules reminders; after the return,
 * shouldGiveWeapon() compares the time away with the wait. gaveWeaponAsGift() or
 * dropWeaponToGive() then ends the round by clearing both gun and time. The state is kept on disk,
 * and one shared instance is reached through current().
 */
#include "game/shop/GiveGunForFree.h"

#include "core/Clock.h"
#include "core/Log.h"
#include "game/config/ABTestManagerSniper.h"
#include "game/shop/WeaponCatalogue.h"
#include "game/support/LocalNotification.h"

namespace qm {
namespace {

constexpr const char* kLastTimeLeftApp = "lastTimeLeftApp";
constexpr const char* kGunTriedToBuy = "gunTriedToBuy";
constexpr const char* kNumberOfTimesGaveFreeGun = "numberOfTimesGaveFreeGun";

// A key this short names no gun.
constexpr size_t kShortestKey = 3;

double now() { return Clock::shared().sinceReferenceDate(); }

// Empty until setCurrent() is called, so current() can hold null. init() only builds an object and
// does not install it here.
std::shared_ptr<GiveGunForFree>& currentGift() {
    static std::shared_ptr<GiveGunForFree> gift;
    return gift;
}

}  // namespace

const std::shared_ptr<GiveGunForFree>& GiveGunForFree::current() { return currentGift(); }
void GiveGunForFree::setCurrent(std::shared_ptr<GiveGunForFree> gift) { currentGift() = std::move(gift); }

std::shared_ptr<GiveGunForFree> GiveGunForFree::init() {
    std::shared_ptr<GiveGunForFree> gift(new GiveGunForFree());
    // With nothing loaded, the defaults are set and written to disk at once.
    if (!gift->loadFromDisk(kFileName)) gift->reset();
    return gift;
}

void GiveGunForFree::reset() {
    // -1 stands for no departure recorded; shouldGiveWeapon() accepts only times above 0.
    lastTimeLeftApp_ = -1;
    gunTriedToBuy_.clear();
    numberOfTimesGaveFreeGun_ = false;
    save();
}

void GiveGunForFree::save() { saveToDiskByFileName(kFileName); }

void GiveGunForFree::encodeWithCoder(Value::Dictionary& coder) const {
    AbstractFileSaver::encodeWithCoder(coder);
    coder[kLastTimeLeftApp] = Value(lastTimeLeftApp_);
    // No key is stored as no value at all.
    if (!gunTriedToBuy_.empty()) coder[kGunTriedToBuy] = Value(gunTriedToBuy_);
    coder[kNumberOfTimesGaveFreeGun] = Value(int64_t(numberOfTimesGaveFreeGun_ ? 1 : 0));
}

void GiveGunForFree::initWithCoder(const Value& coder) {
    AbstractFileSaver::initWithCoder(coder);
    const Value& left = coder[kLastTimeLeftApp];
    // Each field falls back on its own, so one unusable value does not discard the others.
    lastTimeLeftApp_ = left.isNumber() ? left.asDouble() : -1;
    const Value& key = coder[kGunTriedToBuy];
    gunTriedToBuy_ = key.isString() ? key.asString() : std::string();
    // A missing gun is normal, since an empty key is not stored; only a value of another type is
    // logged.
    if (!key.isNull() && !key.isString())
        QM_LOG_ERROR("GiveGunForFree: the remembered gun is no text; no gun is remembered");
    const Value& given = coder[kNumberOfTimesGaveFreeGun];
    numberOfTimesGaveFreeGun_ = given.isNumber() && given.asInt() != 0;
}

std::vector<std::string> GiveGunForFree::keysKeptByBackup() const {
    return {kLastTimeLeftApp, kNumberOfTimesGaveFreeGun};
}

void GiveGunForFree::triedToEnterChapterButDoesntHaveEnoughMoneyForGun(const std::string& gunKey) {
    // Kept in memory only; leavingApp() does the saving.
    gunTriedToBuy_ = gunKey;
}

bool GiveGunForFree::shouldGiveWeapon() const {
    // The wait must be exceeded, not just met: after leaving at 1000 with a wait of 3600, the
    // answer turns true past 4600.
    return gunTriedToBuy_.size() >= kShortestKey && lastTimeLeftApp_ > 0 &&
           now() - lastTimeLeftApp_ > getTimeToGiveWeapon();
}

void GiveGunForFree::gaveWeaponAsGift() {
    numberOfTimesGaveFreeGun_ = true;
    gunTriedToBuy_.clear();
    lastTimeLeftApp_ = -1;
    save();
}

void GiveGunForFree::dropWeaponToGive() {
    gunTriedToBuy_.clear();
    lastTimeLeftApp_ = -1;
    save();
}

// Leaves the gun and the departure time alone, as shouldGiveWeapon() still needs them.
void GiveGunForFree::cameBackToApp() { LocalNotification::clearNotificationsInGroup(kNotificationGroup); }

void GiveGunForFree::scheduleNotification() {
    if (gunTriedToBuy_.size() < kShortestKey) return;
    // Without this, each departure would add another five reminders to those still pending.
    LocalNotification::clearNotificationsInGroup(kNotificationGroup);
    const double wait = getTimeToGiveWeapon();
    // Multiples of the wait, not days: a wait of 2 hours gives reminders after 2, 6, 14, 30 and 62
    // hours.
    for (double times : {1.0, 3.0, 7.0, 15.0, 31.0})
        LocalNotification::sendNotificationButtonAfterTimeInGroup(kDonorText, "Play", times * wait, kNotificationGroup);
}

void GiveGunForFree::leavingApp() {
    // Stamped even when no gun is remembered. The branch for a gun no longer needed sets it back
    // to -1.
    lastTimeLeftApp_ = now();
    // Checked before the key reaches the price and unlock lookups below.
    if (!gunTriedToBuy_.empty() && !WeaponCatalogue::isGunKey(gunTriedToBuy_)) {
        QM_LOG_ERROR("GiveGunForFree: \"%s\" is no gun; it is forgotten", excerpt(gunTriedToBuy_).c_str());
        gunTriedToBuy_.clear();
    }
    if (!gunTriedToBuy_.empty()) {
        const bool noLongerNeeded =
            WeaponCatalogue::hasEnoughMoneyForWeapon(gunTriedToBuy_) ||
            WeaponCatalogue::isWeaponToBuyWithVirtualCurrentyUnlockedByKey(gunTriedToBuy_) ||
            ABTestManagerSniper::sharedABTestManager().getTestForTestKey(kABTest_snipergiveweapon) == 1;
        if (noLongerNeeded) {
            gaveWeaponAsGift();  // saves
            LocalNotification::clearNotificationsInGroup(kNotificationGroup);
            return;
        }
        scheduleNotification();
    }
    save();
}

}  // namespace qm
