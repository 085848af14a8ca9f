#pragma once
#include <memory>
#include <optional>
#include <string>

#include "game/screens/common/OverlayScreen.h"
#include "game/shop/ShopEventListener.h"
#include "ui/AlertViewDelegate.h"

namespace qm {

class Button;
class ImageView;
class Label;
class ScrollView;
class View;

// The one-time weapon shop after the bonus-round wheel: the Gauss, Magic and
// Psycho guns at the won discount (40 or 50 %), the full price crossed out
// beside it. Leaving while a gun is still unowned asks first; leaving closes
// the wheel too. Let go when removed.
class BonusRoundShopViewController : public SharedOverlay<BonusRoundShopViewController, OverlayLife::Disposable, true>,
                                     public ShopEventListener,
                                     public AlertViewDelegate {
public:
    BonusRoundShopViewController() : SharedOverlay("BonusRoundShopViewController") {}
    static BonusRoundShopViewController& sharedBonusRoundShopViewController() { return *sharedOverlay(); }
    static void removeBonusRoundShopViewController() { removeSharedOverlay(); }
    static void reset() { resetSharedOverlay(); }  // tests

    const LayoutBindings& layoutBindings() const override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    bool pressBack() override {
        done();
        return true;
    }

    void goBonusRoundShopViewAnimated(bool animated);
    void removeWeaponsViewAnimated(bool animated);
    // The discount won on the wheel, in percent (40 or 50).
    void setDiscount(int discount) { discount_ = discount; }
    int discount() const { return discount_; }

    void updateView();
    void clicked_gauss(View* sender = nullptr);
    void clicked_magic(View* sender = nullptr);
    void clicked_psycho(View* sender = nullptr);
    void done(View* sender = nullptr);
    void alertViewClickedButtonAtIndex(AlertView& alert, int buttonIndex) override;
    void handleOnShopTransactionCompleted(const std::string& productId) override;
    void handleOnShopTransactionFailed(const std::string& productId) override;
    // The weapon screens' operations this shop carries: equipping only equips (the shop
    // never starts a chapter), going on leaves for the next mission, and a price of the
    // identifier "(null)" or "null" is none.
    void equip(int32_t aim);
    void goNext();
    static std::optional<std::string> priceString(const std::string& productId);
    void enterWaitingState();
    void finishWaitingState();

    std::shared_ptr<Button> bt_gauss, bt_magic, bt_psycho, bt_done, bt_back_gauss, bt_back_magic, bt_back_psycho;
    std::shared_ptr<View> vi_gauss, vi_magic, vi_psycho;
    std::shared_ptr<Label> lb_description_gauss, lb_description_magic, lb_description_psycho;
    std::shared_ptr<Label> lb_price_gauss, lb_price_magic, lb_price_psycho;
    std::shared_ptr<Label> lb_price_off_gauss, lb_price_off_magic, lb_price_off_psycho;
    std::shared_ptr<View> vi_price_gauss, vi_price_magic, vi_price_psycho, vi_loading, vi_blockerContainer;
    std::shared_ptr<ScrollView> vi_scroller;
    std::shared_ptr<ImageView> img_discount;

private:
    void buy(const std::string& word, bool owned);
    void leave();
    int discount_ = 0;
};

}  // namespace qm
