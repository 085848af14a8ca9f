// The weapon catalogue the weapon screens share: prices by price group, the
// prerequisite ladder and the free-gun gift's payment, on a real record file.
#include "game/shop/WeaponCatalogue.h"

#include <gtest/gtest.h>

#include "game/config/ABTestManagerSniper.h"
#include "game/records/RecordsManager.h"
#include "support/RecordsTestSupport.h"

namespace qm {
namespace {

class WeaponCatalogueTest : public test::RecordsTest {
protected:
    void SetUp() override {
        RecordsTest::SetUp();
        record().load();
    }
    RecordsManager& record() { return RecordsManager::sharedRecordsManager(); }
    using C = WeaponCatalogue;
};

TEST_F(WeaponCatalogueTest, PricesFollowThePriceGroupsFactorInSinglePrecisionTruncated) {
    struct Case {
        float factor;
        const char* key;
        int32_t price;
    } cases[] = {{1.0f, "GUN_SILENCED", 4000},       {1.0f, "GUN_NIGHTVISION3", 58000}, {1.0f, "GUN_FAST_RELOAD", 10500},
                 {1.5f, "GUN_SILENCED", 6000},       {0.33f, "GUN_WINDANDDISTANCE", 379}, {0.33f, "GUN_CARBINE", 4455},
                 {1.0f, "GUN_MAGIC", 0},             {1.0f, "", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.factor << " " << c.key);
        record().setPriceMultiplyFactor(c.factor);
        EXPECT_EQ(C::priceForWeaponToBuyWithVirtualCurrencyByKey(c.key), c.price);
    }
    // The second factor belongs to the price test's group 1.
    record().setPriceMultiplyFactor(1.0f);
    record().setPriceMultiplyFactor2(1.5f);
    ABTestManagerSniper::sharedABTestManager().setTestForTestKey(kABTest_PriceMultiplier, 1);
    EXPECT_EQ(C::priceForWeaponToBuyWithVirtualCurrencyByKey("GUN_SILENCED"), 6000);
    // Every coin-priced gun has its key and its price; the store guns and the rifle none.
    int coinGuns = 0;
    for (const WeaponEntry& weapon : C::weapons()) {
        EXPECT_EQ(C::byAim(weapon.aim), &weapon);
        EXPECT_EQ(weapon.gunKey != nullptr, weapon.basePrice > 0) << weapon.panel;
        coinGuns += weapon.gunKey != nullptr;
    }
    EXPECT_EQ(coinGuns, 9);
    EXPECT_EQ(C::byAim(14), nullptr);
    EXPECT_EQ(C::byAim(-1), nullptr);
}

TEST_F(WeaponCatalogueTest, TheLadderLocksEachGunUntilTheOnesBeforeItAreOwned) {
    record().setPriceMultiplyFactor(1.0f);
    EXPECT_TRUE(C::canBuyGunForWeaponKey("GUN_SILENCED"));
    EXPECT_EQ(C::getPriceForGunWithKey("GUN_SILENCED"), "4000");
    // The wind-and-distance label shows its price on its own.
    EXPECT_EQ(C::getPriceForGunWithKey("GUN_WINDANDDISTANCE"), "");
    EXPECT_EQ(C::getPriceForGunWithKey("nothing"), "");
    record().setUnlocked_silenced(true);
    record().setUnlocked_fastReload(true);
    EXPECT_FALSE(C::canBuyGunForWeaponKey("GUN_CARBINE"));  // wind and distance missing
    EXPECT_EQ(C::getPriceForGunWithKey("GUN_CARBINE"), "LOCKED");
    record().setUnlocked_windAndDistance(true);
    EXPECT_TRUE(C::canBuyGunForWeaponKey("GUN_CARBINE"));
    EXPECT_EQ(C::getPriceForGunWithKey("GUN_CARBINE"), "13500");
    EXPECT_FALSE(C::canBuyGunForWeaponKey("GUN_CHAPTER8"));
    // A gun further up needs every rung below it, not only the one before.
    record().setUnlocked_chapter8(true);
    record().setUnlocked_chapter9(true);
    EXPECT_FALSE(C::canBuyGunForWeaponKey("GUN_NIGHTVISION"));
    record().setUnlocked_carbine(true);
    EXPECT_TRUE(C::canBuyGunForWeaponKey("GUN_NIGHTVISION"));
    EXPECT_FALSE(C::canBuyGunForWeaponKey("GUN_NIGHTVISION3"));
    EXPECT_TRUE(C::isWeaponToBuyWithVirtualCurrentyUnlockedByKey("GUN_CARBINE"));
    EXPECT_FALSE(C::isWeaponToBuyWithVirtualCurrentyUnlockedByKey("GUN_NIGHTVISION"));
    C::unlockWeaponToBuyWithVirtualCurrencyByKey("GUN_NIGHTVISION");
    C::unlockWeaponToBuyWithVirtualCurrencyByKey("psycho");  // no gun key: nothing
    EXPECT_TRUE(record().unlocked_nightVision());
    EXPECT_FALSE(record().unlocked_psycho());
    EXPECT_TRUE(C::isOwned(0));
    EXPECT_FALSE(C::isOwned(99));
}

TEST_F(WeaponCatalogueTest, TheGiftUnlocksTheGunAndLeavesATenthOfTheCoinsInOneSave) {
    struct Case {
        int32_t coins;
        bool owned;
        int32_t left;
        bool given;
    } cases[] = {{19, false, 1, true}, {9, false, 0, true}, {5000, true, 5000, false}, {0, false, 0, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.coins);
        record().setMoney(c.coins);
        record().setUnlocked_silenced(c.owned);
        record().save();
        EXPECT_EQ(C::giveWeaponAsGiftReducingMoney("GUN_SILENCED"), c.given);
        EXPECT_EQ(record().money(), c.left);
        EXPECT_TRUE(record().unlocked_silenced());
        // Saved: a fresh launch reads the same.
        EXPECT_EQ(relaunch().money(), c.left);
        EXPECT_TRUE(record().unlocked_silenced());
    }
    // A text that names no gun takes nothing.
    record().setMoney(500);
    EXPECT_FALSE(C::giveWeaponAsGiftReducingMoney("GUN_SILENCE"));
    EXPECT_EQ(record().money(), 500);
}

TEST_F(WeaponCatalogueTest, EnoughMoneyMeansAtLeastThePrice) {
    record().setPriceMultiplyFactor(1.0f);
    record().setMoney(3999);
    EXPECT_FALSE(C::hasEnoughMoneyForWeapon("GUN_SILENCED"));
    record().setMoney(4000);
    EXPECT_TRUE(C::hasEnoughMoneyForWeapon("GUN_SILENCED"));
}

}  // namespace
}  // namespace qm
