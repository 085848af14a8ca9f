#pragma once
#include <array>
#include <cstdint>
#include <string>

namespace qm {

class RecordsManager;

// One weapon of the armoury: its scope id, the suffix its panel's views carry in
// the weapon screens' layouts (vi_silenced, bt_silenced, ...), the gun key and
// base price of the nine sold for coins, whether the player owns it, and the
// store words of the four sold only through the store.
struct WeaponEntry {
    int32_t aim;
    const char* panel;
    const char* gunKey;    // null: not sold for coins
    int32_t basePrice;     // coins; 0 when not sold for coins
    bool (*owned)(const RecordsManager&);
    void (*unlock)(RecordsManager&);
    const char* productWord;  // null: not sold through the store
    const char* giftCard5Word;
    const char* giftCard10Word;
    const char* offerWord;
    // The weapon's place in the first weapon screen's list (1 at the top).
    int slot;
};

// The weapon catalogue the weapon screens share: ownership, coin prices (scaled
// by the player's price group), the prerequisite ladder of the coin-priced guns
// and the free-gun gift's payment. A text that is no gun key owns nothing,
// costs 0, unlocks nothing and has no prerequisite.
class WeaponCatalogue {
public:
    static constexpr int kWeapons = 14;
    static constexpr int32_t kStartingRifle = 0, kRocket = 10;
    static const std::array<WeaponEntry, kWeapons>& weapons();
    // Null outside 0 to 13.
    static const WeaponEntry* byAim(int32_t aim);
    // Null for a text that is no gun key.
    static const WeaponEntry* byGunKey(const std::string& key);
    static bool isGunKey(const std::string& key) { return byGunKey(key) != nullptr; }
    // Whether the player owns the weapon of a scope id (the starting rifle always; NO outside 0 to 13).
    static bool isOwned(int32_t aim);

    static bool isWeaponToBuyWithVirtualCurrentyUnlockedByKey(const std::string& key);
    // Sets the ownership without saving.
    static void unlockWeaponToBuyWithVirtualCurrencyByKey(const std::string& key);
    // The base price times the price factor in 32-bit float, truncated.
    static int32_t priceForWeaponToBuyWithVirtualCurrencyByKey(const std::string& key);
    static int32_t scaledPrice(int32_t basePrice);
    static bool canBuyGunForWeaponKey(const std::string& key);
    // "LOCKED" without the prerequisites; the price for the coin-priced guns but
    // the wind-and-distance one (whose label shows its price on its own); else "".
    static std::string getPriceForGunWithKey(const std::string& key);
    static bool hasEnoughMoneyForWeapon(const std::string& key);
    // The free-gun gift: unless owned, the gun unlocked and the coins cut to a
    // tenth, in one save. A text that is no gun key takes nothing (logged).
    // True when the gun was given.
    static bool giveWeaponAsGiftReducingMoney(const std::string& key);
};

}  // namespace qm
