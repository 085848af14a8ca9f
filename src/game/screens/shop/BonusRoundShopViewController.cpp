/*
 * Sells the three guns at the discount held in discount_, which updateView turns into pictures and
 * prices and buy turns into a product identifier. A purchase goes to ShopManager with this screen
 * as its listener, and the completed or failed callback ends the waiting state. Ownership is not
 * kept here: each redraw and each tap reads it afresh from the records. The way out runs from
 * done, through the alert while a gun is still unowned, to leave, which may destroy the instance,
 * so nothing there may touch a member after the removal.
 */
#include "game/screens/shop/BonusRoundShopViewController.h"

#include "core/Log.h"
#include "game/engine/GameScreen.h"
#include "game/engine/LevelManager.h"
#include "game/records/RecordsManager.h"
#include "game/screens/result/FimDaFaseViewController.h"
#include "game/shop/ShopManager.h"
#include "game/support/SoundManager.h"
#include "game/support/Utils.h"
#include "libs/analytics/GameAnalytics.h"
#include "ui/AlertView.h"
#include "ui/Button.h"
#include "ui/ImageAsset.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/LayoutBindings.h"
#include "ui/ScrollView.h"
#include "ui/View.h"

namespace qm {
namespace {

RecordsManager& record() { return RecordsManager::sharedRecordsManager(); }
void play(const char* sound) { SoundManager::playSoundFileFormatInLoop(sound, "wav", false); }
// Goes through priceString, so a word whose product identifier comes back as "(null)" or "null"
// counts as having no price.
std::optional<std::string> price(const std::string& word) {
    return BonusRoundShopViewController::priceString(ShopManager::productIdForWord(word));
}

}  // namespace

const LayoutBindings& BonusRoundShopViewController::layoutBindings() const {
    using B = BonusRoundShopViewController;
    // Built on the first call and reused by later instances of the screen, which works because it
    // holds pointers to members, not to objects. The strings have to match the names used in the
    // layout.
    static const LayoutBindings bindings = LayoutBindings()
                                               .outlet("bt_gauss", &B::bt_gauss)
                                               .outlet("bt_magic", &B::bt_magic)
                                               .outlet("bt_psycho", &B::bt_psycho)
                                               .outlet("bt_done", &B::bt_done)
                                               .outlet("bt_back_gauss", &B::bt_back_gauss)
                                               .outlet("bt_back_magic", &B::bt_back_magic)
                                               .outlet("bt_back_psycho", &B::bt_back_psycho)
                                               .outlet("vi_gauss", &B::vi_gauss)
                                               .outlet("vi_magic", &B::vi_magic)
                                               .outlet("vi_psycho", &B::vi_psycho)
                                               .outlet("lb_description_gauss", &B::lb_description_gauss)
                                               .outlet("lb_description_magic", &B::lb_description_magic)
                                               .outlet("lb_description_psycho", &B::lb_description_psycho)
                                               .outlet("lb_price_gauss", &B::lb_price_gauss)
                                               .outlet("lb_price_magic", &B::lb_price_magic)
                                               .outlet("lb_price_psycho", &B::lb_price_psycho)
                                               .outlet("lb_price_off_gauss", &B::lb_price_off_gauss)
                                               .outlet("lb_price_off_magic", &B::lb_price_off_magic)
                                               .outlet("lb_price_off_psycho", &B::lb_price_off_psycho)
                                               .outlet("vi_price_gauss", &B::vi_price_gauss)
                                               .outlet("vi_price_magic", &B::vi_price_magic)
                                               .outlet("vi_price_psycho", &B::vi_price_psycho)
                                               .outlet("vi_loading", &B::vi_loading)
                                               .outlet("vi_blockerContainer", &B::vi_blockerContainer)
                                               .outlet("vi_scroller", &B::vi_scroller)
                                               .outlet("img_discount", &B::img_discount)
                                               .action("clicked_gauss", &B::clicked_gauss)
                                               .action("clicked_magic", &B::clicked_magic)
                                               .action("clicked_psycho", &B::clicked_psycho)
                                               .action("done", &B::done);
    return bindings;
}

void BonusRoundShopViewController::viewDidLoad() {
    const bool tablet = overlayIsOnTablet();
    vi_scroller->setContentSize(tablet ? Size{1024, 725} : Size{480, 384});
    vi_loading->setHidden(true);
    for (const auto& label : {lb_description_gauss, lb_description_magic, lb_description_psycho})
        label->setFont(Font{"Arvo", tablet ? 22.0f : 12.0f});
    for (const auto& label : {lb_price_gauss, lb_price_magic, lb_price_psycho})
        label->setFont(Font{"Arvo-BoldItalic", tablet ? 30.0f : 18.0f});
    // In spite of their name, the lb_price_off labels carry the full price; the discounted one
    // goes in the lb_price labels set above.
    for (const auto& label : {lb_price_off_gauss, lb_price_off_magic, lb_price_off_psycho})
        label->setFont(Font{"Arvo-BoldItalic", tablet ? 22.0f : 13.0f});
    updateView();
}

// Redraws on every appearance, so a discount set after the view had loaded still reaches the
// picture and the prices.
void BonusRoundShopViewController::viewWillAppear(bool) { updateView(); }

// Does nothing without a parent. The frame is set to the whole screen before the view is shown.
void BonusRoundShopViewController::goBonusRoundShopViewAnimated(bool) {
    if (!parent_) return;
    view()->setFrame({{0, 0}, {Utils::getScreenWidth(), Utils::getScreenHeight()}});
    showCentredFullScreen();
}

// Takes the view off its parent first, then drops the shared instance. That can be the last
// reference, so callers must not use members afterwards unless they hold one of their own.
void BonusRoundShopViewController::removeWeaponsViewAnimated(bool) {
    takeOffParent();
    removeBonusRoundShopViewController();
}

// Safe to repeat: it rebuilds the whole state from the records, the shop prices and discount_,
// which is how a gun just bought loses its button and price.
void BonusRoundShopViewController::updateView() {
    if (vi_blockerContainer) {
        Rect frame = vi_blockerContainer->frame();
        frame.origin.y = 0;
        vi_blockerContainer->setFrame(frame);
    }
    // Any value but 40 is treated as 50, here, in the price below and in buy, so the picture, the
    // price and the product bought agree.
    img_discount->setImageNamed(discount_ == 40 ? "bonus_40.png" : "bonus_50.png");
    struct Gun {
        const char* word;
        bool owned;
        std::shared_ptr<Button> buy;
        std::shared_ptr<View> area;
        std::shared_ptr<Label> price, full;
    } guns[] = {{"gausssniper", record().unlocked_gauss(), bt_gauss, vi_price_gauss, lb_price_gauss, lb_price_off_gauss},
                {"magicsniper", record().unlocked_magic(), bt_magic, vi_price_magic, lb_price_magic, lb_price_off_magic},
                {"psychosniper", record().unlocked_psycho(), bt_psycho, vi_price_psycho, lb_price_psycho,
                 lb_price_off_psycho}};
    for (const Gun& gun : guns) {
        gun.buy->setHidden(gun.owned);
        if (!gun.owned) gun.buy->setBackgroundImageForState(ImageAsset::named("popupGUN_btn_BUY.png"), 0);
        // At 40 % the Gauss row looks up "gausssniper", "gausssniper40" and "gausssniper50", then
        // shows the first as the full price and the second as the offer.
        const auto full = price(gun.word), p40 = price(std::string(gun.word) + "40"),
                   p50 = price(std::string(gun.word) + "50");
        // All three prices must be known, even the discounted one not on show; if one is missing
        // the whole price area is hidden, while the buy button of an unowned gun stays.
        const bool shown = full && p40 && p50 && !gun.owned;
        gun.area->setHidden(!shown);
        if (!shown) continue;
        gun.full->setHidden(false);
        gun.price->setHidden(false);
        gun.full->setText(*full);
        gun.price->setText(discount_ == 40 ? *p40 : *p50);
    }
}

// The word and the discount make the product: "magicsniper" at 40 becomes the word
// "magicsniper40", which ShopManager maps to an identifier. An owned gun ends with a sound and no
// purchase.
void BonusRoundShopViewController::buy(const std::string& word, bool owned) {
    play("loading_8");
    const std::string productId = ShopManager::productIdForWord(word + (discount_ == 40 ? "40" : "50"));
    if (owned) {
        play("loading_2");
        return;
    }
    // The loading view goes up before the request, so that even a callback arriving during the
    // call would find it there to hide.
    enterWaitingState();
    ShopManager::sharedShopManager().buyProductFromExternalSourceWithListener(
        productId, std::dynamic_pointer_cast<BonusRoundShopViewController>(shared_from_this()));
    play("loading_8");
}

void BonusRoundShopViewController::clicked_gauss(View*) { buy("gausssniper", record().unlocked_gauss()); }
void BonusRoundShopViewController::clicked_magic(View*) { buy("magicsniper", record().unlocked_magic()); }
void BonusRoundShopViewController::clicked_psycho(View*) { buy("psychosniper", record().unlocked_psycho()); }

// The parent is copied first because parent_ cannot be read once the instance may be gone. With no
// parent, or one that is not a GameScreen, the cast gives null and only the shop closes.
void BonusRoundShopViewController::leave() {
    ViewController* parent = parent_;
    removeWeaponsViewAnimated(true);  // this instance may go here
    if (auto* game = dynamic_cast<GameScreen*>(parent)) game->leaveBonusRoundViewAnimated(true);
}

// Also serves the back button through pressBack. With all three guns owned there is no offer left
// to lose, so it leaves without asking.
void BonusRoundShopViewController::done(View*) {
    play("loading_2");
    if (record().unlocked_gauss() && record().unlocked_magic() && record().unlocked_psycho()) {
        leave();
        return;
    }
    AlertView::create("One-time offer!", "If you leave this screen, the offer won't be valid anymore!", this,
                      "Back to offer", {"Leave screen"})
        ->show();
    GameAnalytics::sendEvent("BONUS_ROUND: Mostrou popup de One-time offer");
}

// Index 1 is "Leave screen"; any other index, such as that of "Back to offer", only sends the
// event and keeps the shop open.
void BonusRoundShopViewController::alertViewClickedButtonAtIndex(AlertView& alert, int buttonIndex) {
    if (buttonIndex == 1) {
        // Leaving drops this screen: the alert, still closing, must not call back into it.
        alert.setDelegate(nullptr);
        auto keep = shared_from_this();  // alive until this returns
        play("loading_2");
        GameAnalytics::sendEvent("BONUS_ROUND: Confirmou saida");
        leave();
        return;
    }
    GameAnalytics::sendEvent("BONUS_ROUND: Desistiu de sair");
}

// The product identifier is not looked at: the redraw reads ownership from the records, so the gun
// must be recorded there before this call for its button to vanish. The shop stays open for the
// other guns.
void BonusRoundShopViewController::handleOnShopTransactionCompleted(const std::string&) {
    play("dinheiro");
    finishWaitingState();
    updateView();
    ShopManager::sharedShopManager().scheduleFutureOffer();
}

// Only the loading view goes; the buttons and prices are as before, so the player can try again.
void BonusRoundShopViewController::handleOnShopTransactionFailed(const std::string&) { finishWaitingState(); }

// A failed save is only logged; the new aim is not undone in the records.
void BonusRoundShopViewController::equip(int32_t aim) {
    record().setAim(aim);
    if (!record().save()) QM_LOG_ERROR("bonus-round shop: the equipped weapon %d could not be saved", int(aim));
    updateView();
}

// Does not pass through leave, so the game screen gets no leaveBonusRoundViewAnimated call. After
// the first line only shared objects are used, since this instance may already be gone.
void BonusRoundShopViewController::goNext() {
    removeWeaponsViewAnimated(false);
    FimDaFaseViewController::sharedFimDaFaseViewController().removeFimDaFaseViewAnimated(false);
    LevelManager::sharedLevelManager().next();
}

std::optional<std::string> BonusRoundShopViewController::priceString(const std::string& productId) {
    if (productId == "(null)" || productId == "null") return std::nullopt;
    return ShopManager::sharedShopManager().priceStringForProductID(productId);
}

// The waiting state is nothing but the visibility of vi_loading, with no count kept: one finish
// ends it however many times it was entered.
void BonusRoundShopViewController::enterWaitingState() { vi_loading->setHidden(false); }
void BonusRoundShopViewController::finishWaitingState() { vi_loading->setHidden(true); }

}  // namespace qm
