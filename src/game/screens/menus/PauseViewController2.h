#pragma once
#include <memory>
#include <string>

#include "game/shop/ShopEventListener.h"
#include "ui/AlertViewDelegate.h"
#include "game/screens/common/OverlayScreen.h"

namespace qm {

class BannerContainerView;
class Button;
class Label;
class View;

// Pause screen shared by all missions. It slides over the game and lets the player
// go back to the map, retry, carry on, re-level the aim, or resign a duel. The
// lives pop-up hangs off it too (retry at the cost of a life, or buy one of two
// life packs). There is one instance for the whole run: attached to its parent
// when shown and detached afterwards, but kept alive.
class PauseViewController2 : public SharedOverlay<PauseViewController2, OverlayLife::Persistent, false>,
                             public ShopEventListener,
                             public AlertViewDelegate {
public:
    // The life packs: 3 and 10 lives.
    static constexpr int kSmallPackLives = 3;
    static constexpr int kBigPackLives = 10;

    PauseViewController2();
    static PauseViewController2& sharedPauseViewController2() { return *sharedOverlay(); }
    static void reset() { resetSharedOverlay(); }  // tests
    // Does nothing: the overlay is kept.
    static void removePauseViewController2() { removeSharedOverlay(); }
    // The edition's product identifiers of the two packs.
    static std::string smallPackProductId();
    static std::string bigPackProductId();

    const LayoutBindings& layoutBindings() const override;
    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidUnload();


    void goPauseViewAnimated(bool animated);
    void removePauseViewAnimated(bool animated);

    // Buttons.
    void back();
    void menu();
    // Asks first: leaving loses the chapter's progress.
    void goMenuFailed(View* sender = nullptr);
    // Asks first: resigning counts as a defeat.
    void resign();
    void goMenu(View* sender = nullptr);
    // The second button of either question goes to the menu (or resigns).
    void alertViewClickedButtonAtIndex(AlertView& alert, int buttonIndex) override;
    void retry();
    void zeroAttitude(View* sender = nullptr);
    void changeControlMode(View* sender = nullptr);
    void changeGameMode(View* sender = nullptr);
    void updateView();

    // The lives pop-up.
    void showPopupLives();
    void clicked_closePopup();
    void clicked_shop2();
    void clicked_shop10();
    // Pays the chapter's retry price in lives (free ones first) and retries; with
    // too few lives it shows the lives pop-up instead.
    void retryUsingLife();
    void handleOnShopTransactionCompleted(const std::string& productId) override;
    void handleOnShopTransactionFailed(const std::string& productId) override;
    void enterWaitingState();
    void finishWaitingState();

    // Outlets.
    std::shared_ptr<Button> buttonMenu, buttonRetry, buttonResign;
    std::shared_ptr<Button> bt_controlMode, bt_gameMode, bt_retryUsingLife;
    std::shared_ptr<View> vi_lives, vi_loading, vi_popup_life, vi_blocker;
    std::shared_ptr<Label> lb_popup_text, lb_popup_lives;
    std::shared_ptr<Label> lb_price_small, lb_popup_small_top, lb_popup_small_center;
    std::shared_ptr<Label> lb_price_big, lb_popup_big_top, lb_popup_big_center;
    std::shared_ptr<Label> lb_livesToRetry;
    std::shared_ptr<BannerContainerView> bannerView;

private:
    void buy(const std::string& productId);
    void close(bool animated);
};

}  // namespace qm
