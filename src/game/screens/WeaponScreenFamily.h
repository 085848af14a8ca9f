#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "game/screens/WeaponScreenPolicy.h"
#include "game/shop/ShopEventListener.h"
#include "game/shop/ShopPopUpDelegate.h"
#include "game/shop/WeaponCatalogue.h"
#include "ui/LayoutBindings.h"

namespace qm {

class Button;
class Chapter;
class ImageView;
class Label;
class ScrollView;
class View;
class ViewController;

// What every weapon screen does the same way, over the weapon catalogue: the
// coin purchase, the store purchase, equipping and going on into a chapter or
// a mission, the check of a chapter's weapons with the free-gun gift, the
// not-enough-money pop-up and the refresh of each weapon's button and price.
// Each member screen derives from it with its policy and its own refresh.
class WeaponScreenFamily : public ShopEventListener, public ShopPopUpDelegate {
public:
    static constexpr float kEquipDelay = 0.3f;
    explicit WeaponScreenFamily(const WeaponScreenPolicy& policy) : policy_(policy) {}
    ~WeaponScreenFamily() override;
    const WeaponScreenPolicy& policy() const { return policy_; }

    // The catalogue, as each screen asks it.
    bool isWeaponToBuyWithVirtualCurrentyUnlockedByKey(const std::string& key) const;
    void unlockWeaponToBuyWithVirtualCurrencyByKey(const std::string& key);
    int32_t priceForWeaponToBuyWithVirtualCurrencyByKey(const std::string& key) const;
    bool canBuyGunForWeaponKey(const std::string& key) const;
    std::string getPriceForGunWithKey(const std::string& key) const;
    bool hasEnoughMoneyForWeapon(const std::string& key) const;
    // Unless owned: the gun unlocked, the coins cut to a tenth, the screen refreshed, saved.
    void giveWeaponAsGiftReducingMoney(const std::string& key);

    // A weapon's button: the starting rifle, the coin-priced guns, the store guns.
    void clicked_normal(View* sender = nullptr);
    void clicked_fastReload(View* = nullptr) { clickedCoinGun(1); }
    void clicked_windAndDistance(View* = nullptr) { clickedCoinGun(2); }
    void clicked_silenced(View* = nullptr) { clickedCoinGun(3); }
    void clicked_carbine(View* = nullptr) { clickedCoinGun(7); }
    void clicked_chapter8(View* = nullptr) { clickedCoinGun(8); }
    void clicked_chapter9(View* = nullptr) { clickedCoinGun(9); }
    void clicked_nightVision(View* = nullptr) { clickedCoinGun(11); }
    void clicked_nightVision2(View* = nullptr) { clickedCoinGun(12); }
    void clicked_nightVision3(View* = nullptr) { clickedCoinGun(13); }
    void clicked_magic(View* = nullptr) { clickedStoreGun(4); }
    void clicked_psycho(View* = nullptr) { clickedStoreGun(5); }
    void clicked_gauss(View* = nullptr) { clickedStoreGun(6); }
    void clicked_rocket(View* = nullptr) { clickedStoreGun(10); }
    void clickedWeaponToBuyWithVirtualMoneyWithGunKeyPriceAimType(const std::string& key, int32_t price, int32_t aim);
    // The store word a store gun is bought with now (gift cards and offers where the screen has them).
    std::string storeWordForWeapon(int32_t aim) const;
    void buyProductWithUnlocked(const std::string& productId, bool owned);
    void clicked_noAds(View* sender = nullptr);
    void restoreAllTransaction(View* sender = nullptr);
    void handleOnShopTransactionCompleted(const std::string& productId) override;
    void handleOnShopTransactionFailed(const std::string& productId) override;
    void enterWaitingState();
    void finishWaitingState();

    // Equipping, and going on into the chapter or mission the screen was opened for.
    void equip(int32_t aim);
    void goLoadingViewAnimated(bool animated);
    void goChapterIndeed();
    void goLevelIndeed();
    void goNext();

    // The weapons a chapter or a mission accepts.
    void showPossibleWeaponsForChapterByChapter(int32_t chapterNumber, const Chapter& chapter);
    void showPossibleWeaponsForLevel(int32_t mission);
    static int32_t getAimToUseForChapter(const Chapter& chapter);
    void goToPreviousChapter(View* sender = nullptr);
    // The text of the requirement line for a chapter.
    static std::string requirementTextForChapter(int32_t chapterNumber);
    // The cheapest coin-priced gun the chapter check found missing, if any (the gift's gun).
    const std::optional<std::string>& consideredForGift() const { return consideredForGift_; }

    // The not-enough-money pop-up, the way back and the currency shop.
    void goMoneyPopUp();
    void closeNoMoneyPopUp(View* sender = nullptr);
    bool isNoMoneyPopUpShown() const;
    void backToMenu(View* sender = nullptr);
    void back(View* sender = nullptr);
    void goShopPopUp(View* sender = nullptr);
    void handleShopPopUpWasClosed() override { updateView(); }
    void zeroMoney(View* sender = nullptr);

    // One weapon's button and price, as this screen shows them.
    void updateBackButtonEquippedLabelUnlockAimType(Button* button, Button* background, Label* equipped, bool owned,
                                                    int32_t aim);
    void updatePriceLabelPriceImageUnlockForPrice(Label* price, ImageView* coin, bool owned,
                                                  const std::optional<std::string>& text);
    // The weapon shown as equipped: the record's, or the starting rifle when that is none of ours.
    static int32_t equippedAimShown();
    // Nothing for "(null)", "null" or a product the store has not described.
    static std::optional<std::string> priceString(const std::string& productId);

    // The screen's own refresh and removal.
    virtual void updateView() = 0;
    virtual void removeWeaponsViewAnimated(bool animated) = 0;

    // Outlets.
    std::array<WeaponPanel, WeaponCatalogue::kWeapons> panels{};  // by scope id
    std::shared_ptr<Label> lb_money, lb_requiredWeapons;
    std::shared_ptr<ScrollView> vi_scroller;
    std::shared_ptr<View> vi_blockerContainer, vi_blocker, vi_loading, vi_popUpNotEnoughMoney,
        viewWithBuyMoreAndPlayButtons, viewWithBuyMoreButton, vi_restore;
    std::shared_ptr<Button> bt_zeroMoney;
    // The controls the layouts name: back, the shop, the pop-up's buttons and the restore.
    std::shared_ptr<Button> bt_back, bt_shop, bt_closeNoMoney, bt_buyMoreAndPlay, bt_playPrevious, bt_backToMenu, bt_buyMore,
        bt_restore;
    int32_t chapterToGo = -1, levelToGo = -1;

protected:
    // The view controller this family is part of.
    virtual ViewController& weaponScreen() = 0;
    // Binds the family's outlets and actions on member class W (a weapon screen
    // whose layout holds the panels of the given scope ids).
    template <class W>
    static void bindFamily(LayoutBindings& b);
    // The family's share of the refresh: the balance, the buttons of the panels in
    // their order (the rocket's when the screen has it), the coin prices, the
    // store prices and the test control.
    void refreshWeaponList();
    // The store price of a store gun's panel (the story screen may show gift-card prices instead).
    virtual void updateStorePrice(int32_t aim);
    // The fonts of the panels and the balance, phone / tablet.
    void setFamilyFonts();
    void bringPanelToFront(int32_t aim);
    // Whether the store gun's offer panel shows (the story screen's, with its offers).
    virtual bool isOfferShownFor(int32_t) const { return false; }
    // A shared handle on the screen, to keep it alive until a delayed step ran.
    std::shared_ptr<ViewController> keepAlive();

private:
    void clickedCoinGun(int32_t aim);
    void clickedStoreGun(int32_t aim);
    const WeaponScreenPolicy& policy_;
    std::optional<std::string> consideredForGift_;
};

// ---- bindings -------------------------------------------------------------------

template <class W>
void WeaponScreenFamily::bindFamily(LayoutBindings& b) {
    b.outlet("lb_money", &W::lb_money)
        .optionalOutlet("lb_requiredWeapons", &W::lb_requiredWeapons)
        .outlet("vi_scroller", &W::vi_scroller)
        .optionalOutlet("vi_blockerContainer", &W::vi_blockerContainer)
        .optionalOutlet("vi_blocker", &W::vi_blocker)
        .optionalOutlet("vi_loading", &W::vi_loading)
        .optionalOutlet("vi_popUpNotEnoughMoney", &W::vi_popUpNotEnoughMoney)
        .optionalOutlet("viewWithBuyMoreAndPlayButtons", &W::viewWithBuyMoreAndPlayButtons)
        .optionalOutlet("viewWithBuyMoreButton", &W::viewWithBuyMoreButton)
        .optionalOutlet("vi_restore", &W::vi_restore)
        .optionalOutlet("bt_zeroMoney", &W::bt_zeroMoney)
        .optionalOutlet("bt_back", &W::bt_back)
        .optionalOutlet("bt_shop", &W::bt_shop)
        .optionalOutlet("bt_closeNoMoney", &W::bt_closeNoMoney)
        .optionalOutlet("bt_buyMoreAndPlay", &W::bt_buyMoreAndPlay)
        .optionalOutlet("bt_playPrevious", &W::bt_playPrevious)
        .optionalOutlet("bt_backToMenu", &W::bt_backToMenu)
        .optionalOutlet("bt_buyMore", &W::bt_buyMore)
        .optionalOutlet("bt_restore", &W::bt_restore)
        .template action<W>("clicked_normal", &W::clicked_normal)
        .template action<W>("clicked_fastReload", &W::clicked_fastReload)
        .template action<W>("clicked_windAndDistance", &W::clicked_windAndDistance)
        .template action<W>("clicked_silenced", &W::clicked_silenced)
        .template action<W>("clicked_carbine", &W::clicked_carbine)
        .template action<W>("clicked_chapter8", &W::clicked_chapter8)
        .template action<W>("clicked_chapter9", &W::clicked_chapter9)
        .template action<W>("clicked_nightVision", &W::clicked_nightVision)
        .template action<W>("clicked_nightVision2", &W::clicked_nightVision2)
        .template action<W>("clicked_nightVision3", &W::clicked_nightVision3)
        .template action<W>("clicked_magic", &W::clicked_magic)
        .template action<W>("clicked_psycho", &W::clicked_psycho)
        .template action<W>("clicked_gauss", &W::clicked_gauss)
        .template action<W>("clicked_rocket", &W::clicked_rocket)
        .template action<W>("clicked_noAds", &W::clicked_noAds)
        .template action<W>("restoreAllTransaction", &W::restoreAllTransaction)
        .template action<W>("goToPreviousChapter", &W::goToPreviousChapter)
        .template action<W>("closeNoMoneyPopUp", &W::closeNoMoneyPopUp)
        .template action<W>("backToMenu", &W::backToMenu)
        .template action<W>("back", &W::back)
        .template action<W>("goShopPopUp", &W::goShopPopUp)
        .template action<W>("zeroMoney", &W::zeroMoney);
    for (const WeaponEntry& weapon : WeaponCatalogue::weapons()) {
        const size_t i = size_t(weapon.aim);
        const std::string name = weapon.panel;
        b.outletIn<W, View>("vi_" + name, [i](W& w) -> std::shared_ptr<View>& { return w.panels[i].vi; }, false);
        b.outletIn<W, Button>("bt_" + name, [i](W& w) -> std::shared_ptr<Button>& { return w.panels[i].bt; }, false);
        b.outletIn<W, Button>("bt_back_" + name, [i](W& w) -> std::shared_ptr<Button>& { return w.panels[i].bt_back; },
                              false);
        b.outletIn<W, Label>("lb_equipped_" + name,
                             [i](W& w) -> std::shared_ptr<Label>& { return w.panels[i].lb_equipped; }, false);
        b.outletIn<W, Label>("lb_description_" + name,
                             [i](W& w) -> std::shared_ptr<Label>& { return w.panels[i].lb_description; }, false);
        b.outletIn<W, Label>("lb_price_" + name, [i](W& w) -> std::shared_ptr<Label>& { return w.panels[i].lb_price; },
                             false);
        b.outletIn<W, ImageView>("im_price_" + name,
                                 [i](W& w) -> std::shared_ptr<ImageView>& { return w.panels[i].im_price; }, false);
    }
}

}  // namespace qm
