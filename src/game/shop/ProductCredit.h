#pragma once
#include <string>

namespace qm {

class ShopManager;

// What each product gives the player, in the record and nowhere else: currencies,
// guns and packs, gift cards and spins, and also the content its buying screen
// used to keep (lives, the survival chapter, tries, bullets, the fast track's save,
// a paid replay), so that a purchase is given whole even when its screen is gone.
// Then the analytics events of the purchase. The caller saves the record.
class ProductCredit {
public:
    // listenerClass names the screen told of the purchase ("(null)" for none).
    static void credit(ShopManager& shop, const std::string& productId, const std::string& listenerClass);

    // What the products of the buying screens hold.
    static constexpr int kSmallLivesPack = 3;
    static constexpr int kBigLivesPack = 10;
    static constexpr int kBoughtBullets = 5;
    static constexpr int kWeeklyChances = 5;
    static constexpr int kSurvivalChapter = 14;
    static constexpr int kWeeklyChapter = 18;

private:
    // Step by step; true when the product was the starter pack. screenWaits: a screen was
    // told of the purchase and carries out what it bought for itself.
    static bool creditContent(ShopManager& shop, const std::string& word, bool screenWaits);
    static void sendPurchaseEvents(const std::string& productId, const std::string& listenerClass,
                                   bool starterPack);
};

}  // namespace qm
