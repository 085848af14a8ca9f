/*
 * Puts the end-of-mission panel over the parent's view and passes the player's choice on to the
 * game screen. goFimDaFaseViewAnimatedGameResult() turns the result code into a win or loss panel
 * and fills it with the current level's comment. The instance is shared and reused, so whatever
 * one showing changes, such as the alpha of vi_main, carries over to the next.
 */
#include "game/screens/FimDaFaseViewController.h"

#include <cstdio>

#include "game/config/ABTestManagerSniper.h"
#include "game/engine/GameLogic.h"
#include "game/engine/GameScreen.h"
#include "game/engine/Level.h"
#include "game/engine/LevelManager.h"
#include "game/records/RecordsManager.h"
#include "game/screens/OverlayStandIn.h"
#include "game/support/Edition.h"
#include "game/support/Utils.h"
#include "libs/ads/BannerContainerView.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/LayoutBindings.h"
#include "ui/View.h"
#include "ui/ViewAnimation.h"

namespace qm {
FimDaFaseViewController::FimDaFaseViewController() : SharedOverlay("FimDaFaseViewController") {}

const LayoutBindings& FimDaFaseViewController::layoutBindings() const {
    using F = FimDaFaseViewController;
    static const LayoutBindings bindings = LayoutBindings()
                                               .outlet("vi_main", &F::vi_main)
                                               .outlet("vi_win", &F::vi_win)
                                               .outlet("vi_lose", &F::vi_lose)
                                               .outlet("lb_winTitle", &F::lb_winTitle)
                                               .outlet("lb_winComment", &F::lb_winComment)
                                               .outlet("lb_loseTitle", &F::lb_loseTitle)
                                               .outlet("lb_tip", &F::lb_tip)
                                               .outlet("lb_resultCode", &F::lb_resultCode)
                                               .outlet("bt_menu", &F::bt_menu)
                                               .outlet("bt_retrySuccess", &F::bt_retrySuccess)
                                               .outlet("bt_menuFailed", &F::bt_menuFailed)
                                               .outlet("bt_retry", &F::bt_retry)
                                               .optionalOutlet("bannerViewWin", &F::bannerViewWin)
                                               .action("retry", &F::retry)
                                               .action("goMenu", &F::goMenu);
    return bindings;
}

void FimDaFaseViewController::loadView() {
    // Must come before the base call, which loads the layout, so that the banner's class is known
    // when the layout names it.
    BannerContainerView::registerLayoutClass();
    ViewController::loadView();
}

void FimDaFaseViewController::viewDidLoad() {
    if (bannerViewWin) bannerViewWin->setViewController(this);
}

void FimDaFaseViewController::viewWillAppear(bool) {
    if (!bannerViewWin) return;
    // All four conditions must hold, so a single failing one, such as test group 0, hides the
    // banner and skips its setup.
    const bool banners = ABTestManagerSniper::sharedABTestManager().getTestForTestKey(kABTest_sniperBanners) == 1 &&
                         !Edition::isPaid() && !RecordsManager::sharedRecordsManager().primeiraCompra() &&
                         !Utils::isUsingSystemPreiOS7();
    if (banners) bannerViewWin->setupAllBanners();
    bannerViewWin->setHidden(!banners);
}

void FimDaFaseViewController::goFimDaFaseViewAnimatedGameResult(bool animated, int result) {
    if (!parent_) return;
    result_ = result;
    // Only 1 is a win; 0, 2 or a negative code shows the loss panel, and the code itself still
    // appears in lb_resultCode.
    const bool won = result == 1;
    vi_win->setHidden(!won);
    vi_lose->setHidden(won);
    auto level = LevelManager::sharedLevelManager().curLevel();
    // The mission's own words for how it ended.
    const std::string comment = level ? level->comment().value_or("") : "";
    (won ? lb_winComment : lb_tip)->setText(comment);
    char code[32];
    // Twelve characters of text, up to 11 for a 32-bit int and the terminator make 24, so nothing
    // is cut.
    std::snprintf(code, sizeof code, "RESULT CODE %d", result);
    lb_resultCode->setText(code);

    const std::shared_ptr<View>& parentView = parent_->view();
    const std::shared_ptr<View>& screen = view();
    screen->setFrame({{0, 0}, {Utils::getScreenWidth(), Utils::getScreenHeight()}});
    // The shared screen may still be attached from an earlier call; it is added just once and then
    // raised above its siblings.
    if (!parentView->containsSubview(screen.get())) parentView->addSubview(screen);
    parentView->bringSubviewToFront(screen.get());
    if (!animated) return;
    vi_main->setAlpha(0);
    // The lambda holds its own shared_ptr to vi_main, so the view lives through the half-second
    // fade even if the screen is let go.
    ViewAnimation::animate(0.5, [main = vi_main] { main->setAlpha(1); });
}

void FimDaFaseViewController::removeFimDaFaseViewAnimated(bool) {
    if (!isViewLoaded()) return;
    // Restores full opacity in case removal cuts the fade short; a later showing without animation
    // doesn't set the alpha itself.
    vi_main->setAlpha(1);
    removePlainly();
}

void FimDaFaseViewController::showSpecialRatingPopup() { logOverlayStandIn("result screen", "showSpecialRatingPopup"); }

void FimDaFaseViewController::closeSpecialRatingPopup() {
    logOverlayStandIn("result screen", "closeSpecialRatingPopup");
}

void FimDaFaseViewController::retry(View*) {
    // Taken off first, so the result screen doesn't stay above the restarted mission.
    removeFimDaFaseViewAnimated(false);
    GameLogic::gameScreen().retry();
}

void FimDaFaseViewController::goMenu(View*) {
    removeFimDaFaseViewAnimated(false);
    GameLogic::gameScreen().menu();
}

}  // namespace qm
