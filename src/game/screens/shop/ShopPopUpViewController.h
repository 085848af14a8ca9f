#pragma once
#include <array>
#include <memory>
#include <string>

#include "game/screens/common/OverlayScreen.h"
#include "game/shop/ShopEventListener.h"

namespace qm {

class Button;
class Label;
class ScrollView;
class ShopPopUpDelegate;
class View;

// The currency shop laid over the screen that opens it: four coin packs, four
// bucks packs (their amounts follow the player's gear) and five diamond packs,
// sold through the shop, with the three balances and the store's prices. It
// credits nothing itself; it refreshes when a purchase ends. A fresh instance
// (layout included) at every opening; only `back` closes it and tells the
// opener. The two-player screens open its multiplayer form, with their own
// panel laid over the content.
class ShopPopUpViewController : public SharedOverlay<ShopPopUpViewController, OverlayLife::Disposable, true>,
                                public ShopEventListener {
public:
    static constexpr int kPacks = 13;
    struct Pack {
        const char* action;  // the button's action; its outlet is "bt_" + the action's suffix
        const char* word;    // the product word
        void (ShopPopUpViewController::*handler)(View*);
    };
    // The packs in the order of their buttons: coins A to D, bucks A to D, diamonds A to E.
    static const std::array<Pack, kPacks>& packs();
    // What each pack credits, as its amount label shows it (the bucks at the gear's factor).
    static int32_t amountOfPack(int index);

    explicit ShopPopUpViewController(ViewController* parent = nullptr);
    ~ShopPopUpViewController() override;
    static std::shared_ptr<ShopPopUpViewController> sharedShopPopUpViewController() { return sharedOverlay(); }
    static void removeShopPopUpViewController() { removeSharedOverlay(); }
    static void resetShared() { resetSharedOverlay(); }  // tests
    // The form last opened, for the whole process: YES for the multiplayer form.
    static bool isMultiplayer();

    const LayoutBindings& layoutBindings() const override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    bool pressBack() override;

    // The opener: a screen that also answers ShopPopUpDelegate (it hears of the closing).
    void goShopPopUpViewAnimatedWithParent(bool animated, ViewController* parent);
    void goMultiplayerShopPopUpViewAnimatedWithParent(bool animated, ViewController* parent);
    void goShopPopUpViewAnimated(bool animated);
    void goMultiplayerShopPopUpViewAnimated(bool animated);
    void removeShopPopUpViewAnimated(bool animated);
    // The bucks packs into view (the lobby's bucks button), animated.
    void scrollViewPointingToBucks();

    void updateView();
    void buy(const std::string& productId);
    void buyPack(int index);
    // The thirteen buttons, in pack order.
    void buy_moneyAmount_A(View* = nullptr) { buyPack(0); }
    void buy_moneyAmount_B(View* = nullptr) { buyPack(1); }
    void buy_moneyAmount_C(View* = nullptr) { buyPack(2); }
    void buy_moneyAmount_D(View* = nullptr) { buyPack(3); }
    void buy_multiplayerMoneyAmount_A(View* = nullptr) { buyPack(4); }
    void buy_multiplayerMoneyAmount_B(View* = nullptr) { buyPack(5); }
    void buy_multiplayerMoneyAmount_C(View* = nullptr) { buyPack(6); }
    void buy_multiplayerMoneyAmount_D(View* = nullptr) { buyPack(7); }
    void buy_diamondAmount_A(View* = nullptr) { buyPack(8); }
    void buy_diamondAmount_B(View* = nullptr) { buyPack(9); }
    void buy_diamondAmount_C(View* = nullptr) { buyPack(10); }
    void buy_diamondAmount_D(View* = nullptr) { buyPack(11); }
    void buy_diamondAmount_E(View* = nullptr) { buyPack(12); }
    void back(View* sender = nullptr);
    void enterWaitingState();
    void finishWaitingState();

    void handleOnShopTransactionCompleted(const std::string& productId) override;
    void handleOnShopTransactionFailed(const std::string& productId) override;

    // Outlets.
    std::shared_ptr<Label> lb_money, lb_multiplayerMoney, lb_diamond;
    std::array<std::shared_ptr<Label>, kPacks> lb_amount{}, lb_price{};  // in pack order
    std::array<std::shared_ptr<Button>, kPacks> bt_pack{};
    std::shared_ptr<View> vi_loading, vi_loading_multi, viewMultiplayerShop;
    std::shared_ptr<ScrollView> vi_scroller, vi_multiplayer_scroller, vi_scroller_multiplayer;
    std::shared_ptr<Button> bt_back;

private:
    void observeCredits();
    ShopPopUpDelegate* delegate() const;

    bool closed_ = false;
};

}  // namespace qm
