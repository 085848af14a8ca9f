#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "core/RunLoop.h"
#include "game/screens/shop/WeaponScreenPolicy.h"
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
// The weapon choice before a chapter and the story screen also carry the offer
// panels around their list: the rocket launcher's timed offer at its head, the
// owned rocket and the hidden-rocket teaser at its foot, the gift cards with
// their badge, panel, countdown and prices, and the packs (kept hidden).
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
    // The list's content size; the screens with a scrolled list set it.
    virtual void updateScrollersSizes() {}

    // The rocket launcher's timed offer at the head of the list.
    void setTimerOfferRocket();
    void checkOfferRocket();
    // How many more achievements the rocket discount needs; goes negative once the
    // player has more than required.
    int32_t achievementsRemaining() const;
    // The gift cards: their countdown, the single or double card view and the prices.
    void setTimerOfferGiftCard();
    void checkOfferGiftCard();
    void updateGiftCardView();
    void showGiftCard(View* sender = nullptr);
    void closeGiftCard(View* sender = nullptr);
    bool isGiftCardShown() const;
    void updatePricesWithGiftCard();
    // The packs: these screens sell none, but their controls answer.
    void clicked_anniversaryPack(View* sender = nullptr);
    void clicked_specialPack(View* sender = nullptr);
    void clicked_startersPack(View* = nullptr) {}
    // The card pictures by the store's currency.
    static std::string giftCard5Picture();
    static std::string giftCard10Picture();
    // Whether the offer panels are due now (by the offer rules, and only where the layout has them).
    bool isRocketOfferDue() const;
    bool isRocketTeaserDue() const;
    bool isOwnedRocketShown() const;
    bool isCountdownRunning() const { return timerRocketOffer != 0 || timerGiftCard != 0; }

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
    // The offer panels.
    std::shared_ptr<View> vi_rocketOffer, vi_rocketOffer_price, vi_rocketOffer_priceWith50off, vi_rocketAvailable,
        vi_rocketHidden;
    std::shared_ptr<Label> lb_rocketOffer_timer, lb_rocketOffer_description, lb_rocketOffer_expires, lb_rocketOffer_50off,
        lb_rocketOffer_achievementsObjective, lb_rocketOffer_achievementsRemaining, lb_price_rocketWithSlash,
        lb_price_rocketWith50off, lb_rocketHidden_description;
    std::shared_ptr<Button> bt_rocketOffer, bt_gift_badge, bt_gift_close;
    std::shared_ptr<View> vi_gift_badge, vi_gift, vi_gift_single, vi_gift_double;
    std::shared_ptr<ImageView> img_gift_badge, img_gift_notification, img_gift_single, img_gift_double_top,
        img_gift_double_bottom;
    std::shared_ptr<Label> lb_gift_single_timer, lb_gift_double_top_timer, lb_gift_double_bottom_timer;
    // A store gun's gift-card price: the struck-out store price, the card's price and its picture.
    struct GiftPrice {
        std::shared_ptr<View> vi;
        std::shared_ptr<Label> lb_slash, lb_gift;
        std::shared_ptr<ImageView> img;
    };
    GiftPrice giftPsycho, giftMagic, giftGauss;
    std::shared_ptr<View> vi_startersPack, vi_anniversaryPack, vi_specialPack, vi_offerMagic, vi_offerPsycho;
    // The six countdowns; only the rocket's and the gift card's are ever started here.
    TimerId timerStartersPack = 0, timerAnniversaryPack = 0, timerSpecialPack = 0, timerOfferAfterIAP = 0,
            timerRocketOffer = 0, timerGiftCard = 0;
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

    // The load step both offer screens share: the list's size, the pop-up and the
    // waiting cover closed, the fonts, the teaser's text, no chapter nor mission
    // yet, the requirement line and the blocker hidden.
    void loadWeaponScreen();
    // Appearing: the countdowns that are due (the story screen opens its gift
    // card panel by itself); disappearing: every countdown stopped and forgotten.
    void startCountdowns(bool openGiftCardPanel);
    void stopCountdowns();
    // The refresh's offer steps. The packs hidden; the rocket offer at the head of
    // the list, answering the head offset (0 without it); the owned rocket and the
    // teaser at y; the gift-card badge.
    void hidePacks();
    float placeRocketOffer();
    void placeFootOfList(float y);
    void updateGiftBadge();
    // The content height the foot's panels add: their heights, each less `less`.
    float footHeight(float less) const;
    float rocketOfferHeight() const;

private:
    void clickedCoinGun(int32_t aim);
    void clickedStoreGun(int32_t aim);
    void cancelCountdown(TimerId& timer);
    void scheduleCountdown(TimerId& timer, void (WeaponScreenFamily::*tick)());
    void centreInScroller(View& panel, float y);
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
        .template action<W>("zeroMoney", &W::zeroMoney)
        .optionalOutlet("vi_rocketOffer", &W::vi_rocketOffer)
        .optionalOutlet("vi_rocketOffer_price", &W::vi_rocketOffer_price)
        .optionalOutlet("vi_rocketOffer_priceWith50off", &W::vi_rocketOffer_priceWith50off)
        .optionalOutlet("vi_rocketAvailable", &W::vi_rocketAvailable)
        .optionalOutlet("vi_rocketHidden", &W::vi_rocketHidden)
        .optionalOutlet("lb_rocketOffer_timer", &W::lb_rocketOffer_timer)
        .optionalOutlet("lb_rocketOffer_description", &W::lb_rocketOffer_description)
        .optionalOutlet("lb_rocketOffer_expires", &W::lb_rocketOffer_expires)
        .optionalOutlet("lb_rocketOffer_50off", &W::lb_rocketOffer_50off)
        .optionalOutlet("lb_rocketOffer_achievementsObjective", &W::lb_rocketOffer_achievementsObjective)
        .optionalOutlet("lb_rocketOffer_achievementsRemaining", &W::lb_rocketOffer_achievementsRemaining)
        .optionalOutlet("lb_price_rocketWithSlash", &W::lb_price_rocketWithSlash)
        .optionalOutlet("lb_price_rocketWith50off", &W::lb_price_rocketWith50off)
        .optionalOutlet("lb_rocketHidden_description", &W::lb_rocketHidden_description)
        .optionalOutlet("bt_rocketOffer", &W::bt_rocketOffer)
        .optionalOutlet("bt_gift_badge", &W::bt_gift_badge)
        .optionalOutlet("bt_gift_close", &W::bt_gift_close)
        .optionalOutlet("vi_gift_badge", &W::vi_gift_badge)
        .optionalOutlet("img_gift_badge", &W::img_gift_badge)
        .optionalOutlet("img_gift_notification", &W::img_gift_notification)
        .optionalOutlet("vi_gift", &W::vi_gift)
        .optionalOutlet("vi_gift_single", &W::vi_gift_single)
        .optionalOutlet("img_gift_single", &W::img_gift_single)
        .optionalOutlet("lb_gift_single_timer", &W::lb_gift_single_timer)
        .optionalOutlet("vi_gift_double", &W::vi_gift_double)
        .optionalOutlet("img_gift_double_top", &W::img_gift_double_top)
        .optionalOutlet("lb_gift_double_top_timer", &W::lb_gift_double_top_timer)
        .optionalOutlet("img_gift_double_bottom", &W::img_gift_double_bottom)
        .optionalOutlet("lb_gift_double_bottom_timer", &W::lb_gift_double_bottom_timer)
        .optionalOutlet("vi_startersPack", &W::vi_startersPack)
        .optionalOutlet("vi_anniversaryPack", &W::vi_anniversaryPack)
        .optionalOutlet("vi_specialPack", &W::vi_specialPack)
        .optionalOutlet("vi_offerMagic", &W::vi_offerMagic)
        .optionalOutlet("vi_offerPsycho", &W::vi_offerPsycho)
        .template action<W>("showGiftCard", &W::showGiftCard)
        .template action<W>("closeGiftCard", &W::closeGiftCard)
        .template action<W>("clicked_anniversaryPack", &W::clicked_anniversaryPack)
        .template action<W>("clicked_specialPack", &W::clicked_specialPack)
        .template action<W>("clicked_startersPack", &W::clicked_startersPack);
    auto giftPrice = [&b](const std::string& name, GiftPrice W::*price) {
        b.outletIn<W, View>("vi_gift_" + name, [price](W& w) -> std::shared_ptr<View>& { return (w.*price).vi; }, false);
        b.outletIn<W, Label>("lb_price_slash_" + name,
                             [price](W& w) -> std::shared_ptr<Label>& { return (w.*price).lb_slash; }, false);
        b.outletIn<W, Label>("lb_price_gift_" + name,
                             [price](W& w) -> std::shared_ptr<Label>& { return (w.*price).lb_gift; }, false);
        b.outletIn<W, ImageView>("img_price_gift_" + name,
                                 [price](W& w) -> std::shared_ptr<ImageView>& { return (w.*price).img; }, false);
    };
    giftPrice("psycho", &W::giftPsycho);
    giftPrice("magic", &W::giftMagic);
    giftPrice("gauss", &W::giftGauss);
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
