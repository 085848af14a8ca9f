/*
 * Answers questions about guns from one constant table: byAim or byGunKey finds the row, and the
 * row's function pointers read or set the matching flag in the shared player record. Coins and the
 * price factor come from that record too, so nothing about the player is cached here. An unlock
 * changes the record in memory only, and giveWeaponAsGiftReducingMoney is the one path here that
 * also saves it.
 */
#include "game/shop/WeaponCatalogue.h"

#include "core/Log.h"
#include "game/records/RecordsManager.h"

namespace qm {
namespace {

RecordsManager& theRecord() { return RecordsManager::sharedRecordsManager(); }

// The word is pasted into the record's accessor names, so it must match both unlocked_X and
// setUnlocked_X. The lambdas capture nothing, which lets them convert to the plain function
// pointers in WeaponEntry.
#define QM_OWNED(field) [](const RecordsManager& r) -> bool { return r.unlocked_##field(); }
#define QM_UNLOCK(setter) [](RecordsManager& r) { r.setUnlocked_##setter(true); }

// The starting rifle has no flag in the record; these two stand in so that callers can use owned
// and unlock without a null check.
bool alwaysOwned(const RecordsManager&) { return true; }
void nothingToUnlock(RecordsManager&) {}

// The coin-priced guns that need every one before them (and the first three) owned.
constexpr const char* kLadder[] = {"GUN_CARBINE",     "GUN_CHAPTER8",     "GUN_CHAPTER9",
                                   "GUN_NIGHTVISION", "GUN_NIGHTVISION2", "GUN_NIGHTVISION3"};
// These three have no prerequisite themselves, because canBuyGunForWeaponKey only restricts the
// keys in kLadder.
constexpr const char* kLadderBase[] = {"GUN_FAST_RELOAD", "GUN_WINDANDDISTANCE", "GUN_SILENCED"};

}  // namespace

const std::array<WeaponEntry, WeaponCatalogue::kWeapons>& WeaponCatalogue::weapons() {
    // A row's position must equal its aim, since byAim indexes by it. Raise kWeapons together with
    // the rows: a row left out would be zero-filled, with null function pointers.
    static const std::array<WeaponEntry, kWeapons> table = {{
        {0, "normal", nullptr, 0, alwaysOwned, nothingToUnlock, nullptr, nullptr, nullptr, nullptr, 1},
        {1, "fastReload", "GUN_FAST_RELOAD", 10500, QM_OWNED(fastReload), QM_UNLOCK(fastReload), nullptr, nullptr,
         nullptr, nullptr, 2},
        {2, "windAndDistance", "GUN_WINDANDDISTANCE", 1150, QM_OWNED(windAndDistance), QM_UNLOCK(windAndDistance),
         nullptr, nullptr, nullptr, nullptr, 3},
        {3, "silenced", "GUN_SILENCED", 4000, QM_OWNED(silenced), QM_UNLOCK(silenced), nullptr, nullptr, nullptr,
         nullptr, 4},
        {4, "magic", nullptr, 0, QM_OWNED(magic), QM_UNLOCK(magic), "magicsniper", "magicsnipergc5", "magicsnipergc10",
         "offermagic", 12},
        {5, "psycho", nullptr, 0, QM_OWNED(psycho), QM_UNLOCK(psycho), "psychosniper", "psychosnipergc5",
         "psychosnipergc10", "offerpsycho", 11},
        {6, "gauss", nullptr, 0, QM_OWNED(gauss), QM_UNLOCK(gauss), "gausssniper", "gausssnipergc5", "gausssnipergc10",
         nullptr, 13},
        {7, "carbine", "GUN_CARBINE", 13500, QM_OWNED(carbine), QM_UNLOCK(carbine), nullptr, nullptr, nullptr, nullptr,
         5},
        {8, "chapter8", "GUN_CHAPTER8", 17500, QM_OWNED(chapter8), QM_UNLOCK(chapter8), nullptr, nullptr, nullptr,
         nullptr, 6},
        {9, "chapter9", "GUN_CHAPTER9", 24000, QM_OWNED(chapter9), QM_UNLOCK(chapter9), nullptr, nullptr, nullptr,
         nullptr, 7},
        {10, "rocket", nullptr, 0, QM_OWNED(rocket), QM_UNLOCK(rocket), "rocketsniper", nullptr, nullptr,
         "rocketsniper50", 0},
        {11, "nightVision", "GUN_NIGHTVISION", 32000, QM_OWNED(nightVision), QM_UNLOCK(nightVision), nullptr, nullptr,
         nullptr, nullptr, 8},
        {12, "nightVision2", "GUN_NIGHTVISION2", 44000, QM_OWNED(nightVision2), QM_UNLOCK(nightVision2), nullptr,
         nullptr, nullptr, nullptr, 9},
        {13, "nightVision3", "GUN_NIGHTVISION3", 58000, QM_OWNED(nightVision3), QM_UNLOCK(nightVision3), nullptr,
         nullptr, nullptr, nullptr, 10},
    }};
    return table;
}

#undef QM_OWNED
#undef QM_UNLOCK

const WeaponEntry* WeaponCatalogue::byAim(int32_t aim) {
    // The range is checked before the cast, because a negative aim would turn into a huge index.
    if (aim < 0 || aim >= kWeapons) return nullptr;
    return &weapons()[size_t(aim)];
}

const WeaponEntry* WeaponCatalogue::byGunKey(const std::string& key) {
    // Rows without a gun key are skipped first, as comparing a string with a null pointer is
    // undefined.
    for (const WeaponEntry& weapon : weapons())
        if (weapon.gunKey && key == weapon.gunKey) return &weapon;
    return nullptr;
}

bool WeaponCatalogue::isOwned(int32_t aim) {
    const WeaponEntry* weapon = byAim(aim);
    return weapon && weapon->owned(theRecord());
}

bool WeaponCatalogue::isWeaponToBuyWithVirtualCurrentyUnlockedByKey(const std::string& key) {
    const WeaponEntry* weapon = byGunKey(key);
    return weapon && weapon->owned(theRecord());
}

void WeaponCatalogue::unlockWeaponToBuyWithVirtualCurrencyByKey(const std::string& key) {
    if (const WeaponEntry* weapon = byGunKey(key)) weapon->unlock(theRecord());
}

int32_t WeaponCatalogue::scaledPrice(int32_t basePrice) {
    // In single precision, as the price group's factor is kept: 1150 × 0.33f is 379.5 and costs 379.
    const float price = float(basePrice) * theRecord().getPriceMultFactor();
    // The cast drops the fraction, so a price is never rounded up.
    return int32_t(price);
}

int32_t WeaponCatalogue::priceForWeaponToBuyWithVirtualCurrencyByKey(const std::string& key) {
    const WeaponEntry* weapon = byGunKey(key);
    return weapon ? scaledPrice(weapon->basePrice) : 0;
}

bool WeaponCatalogue::canBuyGunForWeaponKey(const std::string& key) {
    // The ladder's size, 6, means "not on the ladder"; such a key needs nothing owned.
    size_t rung = std::size(kLadder);
    for (size_t i = 0; i < std::size(kLadder); ++i)
        if (key == kLadder[i]) rung = i;
    if (rung == std::size(kLadder)) return true;
    for (const char* base : kLadderBase)
        if (!isWeaponToBuyWithVirtualCurrentyUnlockedByKey(base)) return false;
    // Only the rungs below the gun are checked, not the gun itself: GUN_CHAPTER9 is rung 2 and
    // needs GUN_CARBINE and GUN_CHAPTER8, while GUN_CARBINE is rung 0 and needs just the three
    // base guns.
    for (size_t i = 0; i < rung; ++i)
        if (!isWeaponToBuyWithVirtualCurrentyUnlockedByKey(kLadder[i])) return false;
    return true;
}

std::string WeaponCatalogue::getPriceForGunWithKey(const std::string& key) {
    if (!canBuyGunForWeaponKey(key)) return "LOCKED";
    // An unknown key gets this far because it has no prerequisite, and ends as an empty label
    // instead of "0".
    if (!isGunKey(key) || key == "GUN_WINDANDDISTANCE") return "";
    return std::to_string(priceForWeaponToBuyWithVirtualCurrencyByKey(key));
}

bool WeaponCatalogue::hasEnoughMoneyForWeapon(const std::string& key) {
    // An unknown key costs 0, so a true answer does not prove that the key names a gun.
    return theRecord().money() >= priceForWeaponToBuyWithVirtualCurrencyByKey(key);
}

bool WeaponCatalogue::giveWeaponAsGiftReducingMoney(const std::string& key) {
    if (!isGunKey(key)) {
        QM_LOG_ERROR("weapons: \"%s\" is no gun to give; nothing given, nothing taken", excerpt(key).c_str());
        return false;
    }
    // This comes before the payment, so that repeating the gift for an owned gun does not cut the
    // coins again.
    if (isWeaponToBuyWithVirtualCurrentyUnlockedByKey(key)) return false;
    RecordsManager& record = theRecord();
    unlockWeaponToBuyWithVirtualCurrencyByKey(key);
    // The fraction is dropped: 999 coins leave 99, and 9 leave 0. Unlock and payment both precede
    // the save, so one write carries the two.
    record.setMoney(int32_t(double(record.money()) * 0.1));
    if (!record.save()) QM_LOG_ERROR("weapons: the record could not be saved after the gift of %s", key.c_str());
    return true;
}

}  // namespace qm
