#pragma once
#include <memory>

#include "game/screens/OverlayScreen.h"

namespace qm {

class BannerContainerView;
class Button;
class Label;
class View;

// The end-of-mission result screen over the game screen. For now a plain one:
// the win or loss panel with the mission's comment and the result code, and
// the retry and menu buttons. One shared screen, kept for the whole run.
class FimDaFaseViewController : public SharedOverlay<FimDaFaseViewController, OverlayLife::Persistent, true> {
public:
    FimDaFaseViewController();
    static FimDaFaseViewController& sharedFimDaFaseViewController() { return *sharedOverlay(); }
    // Does nothing: the screen is kept.
    static void removeFimDaFaseViewController() { removeSharedOverlay(); }
    static void reset() { resetSharedOverlay(); }  // tests

    const LayoutBindings& layoutBindings() const override;
    void loadView() override;
    void viewDidLoad() override;
    // The banner place shows for the free edition's non-paying banner test group.
    void viewWillAppear(bool animated) override;

    int result() const { return result_; }

    // Lays the screen over the whole parent with the panel of the result code
    // (1 a win, any other a loss); animated, its content fades in.
    void goFimDaFaseViewAnimatedGameResult(bool animated, int result);
    void removeFimDaFaseViewAnimated(bool animated);
    void showSpecialRatingPopup();
    void closeSpecialRatingPopup();

    // Buttons: the same mission again, or back to the menu.
    void retry(View* sender = nullptr);
    void goMenu(View* sender = nullptr);

    std::shared_ptr<View> vi_main, vi_win, vi_lose;
    std::shared_ptr<Label> lb_winTitle, lb_winComment, lb_loseTitle, lb_tip, lb_resultCode;
    std::shared_ptr<Button> bt_menu, bt_retrySuccess, bt_menuFailed, bt_retry;
    std::shared_ptr<BannerContainerView> bannerViewWin;

private:
    int result_ = 0;
};

}  // namespace qm
