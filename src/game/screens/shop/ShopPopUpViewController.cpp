/*
 * Shows the shop with the player's balances and thirteen packs, and passes a tapped pack on to the
 * store. One table, packs(), drives the bindings, amounts, prices and product ids, so a pack is
 * known everywhere by its index: 0 to 3 coins, 4 to 7 bucks, 8 to 12 diamonds. A purchase shows
 * the waiting view, and the store's answer comes back through the two handleOnShopTransaction
 * methods, possibly after the shop was closed. Closing therefore drops the parent but leaves the
 * instance able to take that answer.
 */
#include "game/screens/shop/ShopPopUpViewController.h"

#include <cstdio>

#include "core/Log.h"
#include "core/NotificationCenter.h"
#include "game/records/RecordsManager.h"
#include "game/screens/shop/WeaponsViewController.h"
#include "game/shop/ShopManager.h"
#include "game/shop/ShopPopUpDelegate.h"
#include "game/shop/WeaponUpgradeParameters.h"
#include "game/support/SoundManager.h"
#include "game/support/Utils.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/LayoutBindings.h"
#include "ui/ScrollView.h"
#include "ui/View.h"

namespace qm {
namespace {

using S = ShopPopUpViewController;

// One flag for all instances, set by whichever form was opened last, not a state of a single shop.
bool& multiplayerForm() {
    static bool flag = false;
    return flag;
}

std::string format(int value) {
    char text[32];
    std::snprintf(text, sizeof text, "%i", value);
    return text;
}

// The outlet names of pack i's amount and price labels.
std::string labelName(int i, const char* what) {
    // Splits the pack index into currency and letter. Index 5 gives lb_multiplayer_amount_B, and
    // 12 gives lb_diamond_amount_E. A change in the number of packs per currency has to be made
    // here too.
    static const char* const kinds[] = {"", "multiplayer_", "diamond_"};
    const int kind = i < 4 ? 0 : i < 8 ? 1 : 2;
    const int letter = i < 4 ? i : i < 8 ? i - 4 : i - 8;
    return std::string("lb_") + kinds[kind] + what + "_" + char('A' + letter);
}

// Outlets declared optional may be absent from a layout, so code using them tests for null or sets
// a substitute. The remaining ones are used without a test.
LayoutBindings makeBindings() {
    LayoutBindings b;
    b.outlet("lb_money", &S::lb_money)
        .outlet("lb_multiplayerMoney", &S::lb_multiplayerMoney)
        .outlet("lb_diamond", &S::lb_diamond)
        .outlet("vi_loading", &S::vi_loading)
        .optionalOutlet("vi_loading_multi", &S::vi_loading_multi)
        .optionalOutlet("viewMultiplayerShop", &S::viewMultiplayerShop)
        .outlet("vi_scroller", &S::vi_scroller)
        .outlet("vi_multiplayer_scroller", &S::vi_multiplayer_scroller)
        .optionalOutlet("vi_scroller_multiplayer", &S::vi_scroller_multiplayer)
        .outlet("bt_back", &S::bt_back)
        .action("back", &S::back);
    for (int i = 0; i < S::kPacks; ++i) {
        const std::string action = S::packs()[size_t(i)].action;
        b.action(action, S::packs()[size_t(i)].handler);
        // substr(4) drops "buy_", so buy_moneyAmount_A gets the button bt_moneyAmount_A. The index
        // is captured by value because the lambdas outlive the loop.
        b.outletIn<S, Button>("bt_" + action.substr(4), [i](S& s) -> std::shared_ptr<Button>& { return s.bt_pack[size_t(i)]; });
        b.outletIn<S, Label>(labelName(i, "amount"), [i](S& s) -> std::shared_ptr<Label>& { return s.lb_amount[size_t(i)]; });
        b.outletIn<S, Label>(labelName(i, "price"), [i](S& s) -> std::shared_ptr<Label>& { return s.lb_price[size_t(i)]; });
    }
    return b;
}

void click(const char* sound) { SoundManager::playSoundFileFormatInLoop(sound, "wav", false); }

}  // namespace

// The order is fixed by labelName and amountOfPack, which work from the index alone. The second
// entry is the word ShopManager turns into a product id, the first the action name in the layout.
const std::array<S::Pack, S::kPacks>& ShopPopUpViewController::packs() {
    static const std::array<Pack, kPacks> table = {{
        {"buy_moneyAmount_A", "stuffedwallet", &S::buy_moneyAmount_A},
        {"buy_moneyAmount_B", "pileofmoney", &S::buy_moneyAmount_B},
        {"buy_moneyAmount_C", "moneypack", &S::buy_moneyAmount_C},
        {"buy_moneyAmount_D", "moneyfilledsuitcase", &S::buy_moneyAmount_D},
        {"buy_multiplayerMoneyAmount_A", "walletofbucks", &S::buy_multiplayerMoneyAmount_A},
        {"buy_multiplayerMoneyAmount_B", "pileofbucks", &S::buy_multiplayerMoneyAmount_B},
        {"buy_multiplayerMoneyAmount_C", "bagofbucks", &S::buy_multiplayerMoneyAmount_C},
        {"buy_multiplayerMoneyAmount_D", "suitcaseofbucks", &S::buy_multiplayerMoneyAmount_D},
        {"buy_diamondAmount_A", "handfulofdiamonds", &S::buy_diamondAmount_A},
        {"buy_diamondAmount_B", "pileofdiamonds", &S::buy_diamondAmount_B},
        {"buy_diamondAmount_C", "bagofdiamonds", &S::buy_diamondAmount_C},
        {"buy_diamondAmount_D", "suitcaseofdiamonds", &S::buy_diamondAmount_D},
        {"buy_diamondAmount_E", "chestofdiamonds", &S::buy_diamondAmount_E},
    }};
    return table;
}

// Same order as packs(). An index outside the table gives 0. With a gear factor of 2, pack 5 shows
// 240 instead of 120, while coins and diamonds keep their table values.
int32_t ShopPopUpViewController::amountOfPack(int index) {
    static constexpr int32_t kAmounts[kPacks] = {720, 3780, 7920, 17280, 24, 120, 480, 1512,
                                                 500, 1200, 2500, 6500, 14000};
    if (index < 0 || index >= kPacks) return 0;
    // The bucks scale with the player's gear, as the shop credits them.
    if (index >= 4 && index < 8) return kAmounts[index] * WeaponUpgradeParameters::gearPriceFactor();
    return kAmounts[index];
}

ShopPopUpViewController::ShopPopUpViewController(ViewController* parent)
    : SharedOverlay("ShopPopUpViewController", parent) {}

// The credit observer is registered under this object's address, so it has to be taken out before
// that address becomes invalid.
ShopPopUpViewController::~ShopPopUpViewController() { NotificationCenter::defaultCenter().removeObserver(this); }

bool ShopPopUpViewController::isMultiplayer() { return multiplayerForm(); }

const LayoutBindings& ShopPopUpViewController::layoutBindings() const {
    static const LayoutBindings bindings = makeBindings();
    return bindings;
}

void ShopPopUpViewController::viewDidLoad() {
    // Prices the store describes now show at the next refresh.
    ShopManager::sharedShopManager().requestProductData();
    updateView();
    const bool pad = Utils::isIPad();
    // The content height is the scroller's own height, so the strips move sideways only.
    vi_scroller->setContentSize(pad ? Size{1500, vi_scroller->bounds().size.height}
                                    : Size{700, vi_scroller->bounds().size.height});
    vi_multiplayer_scroller->setContentSize(pad ? Size{2550, vi_multiplayer_scroller->bounds().size.height}
                                                : Size{1250, vi_multiplayer_scroller->bounds().size.height});
    // The layouts keep the bucks packs on the one strip of coins and bucks.
    if (!vi_scroller_multiplayer) vi_scroller_multiplayer = vi_multiplayer_scroller;
    // Taken out of the view tree here and added back only by goMultiplayerShopPopUpViewAnimated,
    // so the plain form never shows it.
    if (viewMultiplayerShop) viewMultiplayerShop->removeFromSuperview();
    observeCredits();
}

// The callback holds a weak pointer: the notification center does not keep a closed shop alive,
// and a credit that comes after its end is ignored.
void ShopPopUpViewController::observeCredits() {
    // A purchase that ends after its screen gave up, or one delivered at launch, shows too.
    std::weak_ptr<ViewController> weak = weak_from_this();
    NotificationCenter::defaultCenter().addObserver(this, ShopManager::kShopCreditedNotification,
                                                    [weak](const Notification&) {
                                                        if (auto shop = weak.lock()) static_cast<S&>(*shop).updateView();
                                                    });
}

// Balances may have changed while the shop was away, and a waiting view left from an earlier
// purchase must not block the packs.
void ShopPopUpViewController::viewWillAppear(bool) {
    updateView();
    finishWaitingState();
}

bool ShopPopUpViewController::pressBack() {
    back();
    return true;
}

// Null both when there is no parent and when the parent does not implement the delegate, so
// callers must test it. After closing it is null as well, since parent_ is cleared.
ShopPopUpDelegate* ShopPopUpViewController::delegate() const { return dynamic_cast<ShopPopUpDelegate*>(parent_); }

void ShopPopUpViewController::goShopPopUpViewAnimatedWithParent(bool animated, ViewController* parent) {
    setParent(parent);
    goShopPopUpViewAnimated(animated);
}

void ShopPopUpViewController::goMultiplayerShopPopUpViewAnimatedWithParent(bool animated, ViewController* parent) {
    setParent(parent);
    goMultiplayerShopPopUpViewAnimated(animated);
}

// The form is recorded before the parent is checked, so it changes even when opening is refused.
void ShopPopUpViewController::goShopPopUpViewAnimated(bool animated) {
    multiplayerForm() = false;
    if (!parent_) {
        QM_LOG_ERROR("shop: opened with no screen under it");
        return;
    }
    showSlidingInFromTheLeft(animated);
}

void ShopPopUpViewController::goMultiplayerShopPopUpViewAnimated(bool) {
    multiplayerForm() = true;
    if (!parent_) {
        QM_LOG_ERROR("shop: opened with no screen under it");
        return;
    }
    // This form covers the whole screen, so both the base view and the optional multiplayer view
    // get the full screen size before being shown.
    const Rect whole{{0, 0}, {Utils::getScreenWidth(), Utils::getScreenHeight()}};
    view()->setFrame(whole);
    if (viewMultiplayerShop) {
        viewMultiplayerShop->setFrame(whole);
        view()->addSubview(viewMultiplayerShop);
    }
    showCentredFullScreen();
}

// Needs a loaded view: the scroller may only have been set by the fallback in viewDidLoad and is
// not tested here. The offsets belong to the content widths set there, 1410 within 2550 on iPad
// and 690 within 1250 otherwise.
void ShopPopUpViewController::scrollViewPointingToBucks() {
    const float x = Utils::isIPad() ? 1410 : 690;
    vi_scroller_multiplayer->setContentOffset({x, 0}, true);
    QM_LOG_INFO("shop: the bucks packs brought into view (x = %.0f)", double(x));
}

void ShopPopUpViewController::updateView() {
    // Notifications and store answers can arrive before the layout is loaded, when no label is
    // bound yet.
    if (!isViewLoaded()) return;
    const RecordsManager& record = RecordsManager::sharedRecordsManager();
    lb_money->setText(format(record.money()));
    lb_multiplayerMoney->setText(format(record.buck()));
    lb_diamond->setText(format(record.diamante()));
    for (int i = 0; i < kPacks; ++i) lb_amount[size_t(i)]->setText(format(amountOfPack(i)));
    const ShopManager& shop = ShopManager::sharedShopManager();
    for (int i = 0; i < kPacks; ++i) {
        const auto price = shop.priceStringForProductID(ShopManager::productIdForWord(packs()[size_t(i)].word));
        Label& label = *lb_price[size_t(i)];
        // A product without a known price gets its label hidden, not left with old text. The same
        // line shows it again once a later refresh finds a price.
        label.setHidden(!price);
        if (price) label.setText(*price);
    }
    const bool pad = Utils::isIPad();
    for (auto& label : lb_amount) label->setFont(Font::named("Arvo-Bold", pad ? 40 : 20));
    for (auto& label : lb_price) label->setFont(Font::named("Arvo-BoldItalic", pad ? 35 : 15));
    for (Label* label : {lb_money.get(), lb_multiplayerMoney.get(), lb_diamond.get()})
        label->setFont(Font::named("Arvo-BoldItalic", pad ? 35 : 18));
}

// The pack handlers and the product lookup meet here; an index outside the table is ignored.
void ShopPopUpViewController::buyPack(int index) {
    if (index < 0 || index >= kPacks) return;
    buy(ShopManager::productIdForWord(packs()[size_t(index)].word));
}

// The waiting view goes up first, so an answer given during the call can still take it down.
void ShopPopUpViewController::buy(const std::string& productId) {
    enterWaitingState();
    // The pack carries the purchase origin the opening screen left.
    auto self = std::static_pointer_cast<S>(shared_from_this());
    // The store gets only a weak listener and so does not own the shop. The cast goes through the
    // class itself because ViewController and ShopEventListener are separate bases.
    ShopManager::sharedShopManager().buyProductFromExternalSourceWithListener(
        productId, std::weak_ptr<ShopEventListener>(std::static_pointer_cast<ShopEventListener>(self)));
    click("loading_8");
}

// Both loading views are switched together, whichever form is showing, and either may be missing
// from the layout.
void ShopPopUpViewController::enterWaitingState() {
    if (vi_loading) vi_loading->setHidden(false);
    if (vi_loading_multi) vi_loading_multi->setHidden(false);
}

void ShopPopUpViewController::finishWaitingState() {
    if (vi_loading) vi_loading->setHidden(true);
    if (vi_loading_multi) vi_loading_multi->setHidden(true);
}

// May run after the shop was closed. The balances are refreshed before the waiting view goes, so
// the player sees the new amounts once it lifts. A future offer is scheduled only when the last
// opened form was the plain one.
void ShopPopUpViewController::handleOnShopTransactionCompleted(const std::string& productId) {
    updateView();
    finishWaitingState();
    if (!multiplayerForm()) ShopManager::sharedShopManager().scheduleFutureOffer();
    // Closed while the store was busy: the screens that show the balances hear of it as of any late credit.
    if (closed_)
        NotificationCenter::defaultCenter().post(ShopManager::kShopCreditedNotification, this, Value(productId));
}

// The balances are read again here too, and lifting the waiting view lets the player try another
// pack.
void ShopPopUpViewController::handleOnShopTransactionFailed(const std::string&) {
    updateView();
    finishWaitingState();
}

// The opener is told first, because removeShopPopUpViewAnimated clears parent_ and delegate()
// would then return null.
void ShopPopUpViewController::back(View*) {
    if (ShopPopUpDelegate* opener = delegate()) opener->handleShopPopUpWasClosed();
    removeShopPopUpViewAnimated(true);
    click("loading_2");
}

// closed_ is what makes a later completed purchase post the credit notification, so it must be set
// on closing.
void ShopPopUpViewController::removeShopPopUpViewAnimated(bool) {
    // The opener is not kept past the closing: a purchase may still end on this instance.
    closed_ = true;
    parent_ = nullptr;
    // The first weapon screen's not-enough-money pop-up goes with the shop.
    if (WeaponsViewController::hasSharedOverlay()) WeaponsViewController::sharedWeaponsViewController()->closeNoMoneyPopUp();
    removePlainly();
}

}  // namespace qm
