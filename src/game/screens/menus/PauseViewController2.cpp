/*
 * Runs the pause overlay over a mission: it picks the buttons that suit the kind of mission,
 * carries out their actions and sells lives. Showing goes through goPauseViewAnimated, and the
 * ways out end in close, which removes the view without an animation. The life purchases share the
 * player record's IAPmode with the shop: buy raises it and shows the loading view, and the shop's
 * answer comes back through the listener methods, which undo both. A completed purchase goes
 * straight on to retryUsingLife.
 */
#include "game/screens/menus/PauseViewController2.h"

#include <cstdio>

#include "core/Clock.h"
#include "game/config/ABTestManagerSniper.h"
#include "game/engine/GameLogic.h"
#include "game/engine/GameScreen.h"
#include "game/engine/Level.h"
#include "game/engine/LevelManager.h"
#include "game/multiplayer/Level_Multiplayer.h"
#include "game/records/Chapter.h"
#include "game/records/ChapterKinds.h"
#include "game/records/RecordsManager.h"
#include "game/screens/map/WorldViewController.h"
#include "game/shop/ShopManager.h"
#include "game/support/Edition.h"
#include "game/support/SoundManager.h"
#include "game/support/Utils.h"
#include "libs/ads/BannerContainerView.h"
#include "platform/Device.h"
#include "platform/Platform.h"
#include "ui/AlertView.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/LayoutBindings.h"
#include "ui/LayoutLoader.h"
#include "ui/ViewAnimation.h"

namespace qm {
namespace {

void leaveClick() { SoundManager::playSoundFileFormatInLoop("loading_8", "wav", false); }
void closeClick() { SoundManager::playSoundFileFormatInLoop("loading_2", "wav", false); }

RecordsManager& theRecord() { return RecordsManager::sharedRecordsManager(); }
LevelManager& levels() { return LevelManager::sharedLevelManager(); }

bool isTablet() {
    Device* device = Platform::shared().device.get();
    return device && device->idiom() == Idiom::Tablet;
}

bool inDuel() {
    auto level = levels().curLevel();
    return level && level->isMultiplayer();
}

std::string getCaption(int lives) {
    // Large enough for any int: "GET " takes 4 characters, the number at most 11 and the end mark
    // 1.
    char text[32];
    std::snprintf(text, sizeof text, "GET %d", lives);
    return text;
}

// One pack of the pop-up: its price, and the caption above the price or, without one, centred.
void showPack(Label& price, Label& top, Label& center, const std::string& productId, int lives) {
    // No value means that there is no price to show. The price label is then emptied and the
    // centred caption shown; with a price the caption above it is shown instead, so exactly one of
    // the two captions is visible.
    const std::optional<std::string> text = ShopManager::sharedShopManager().priceStringForProductID(productId);
    price.setText(text ? *text : "");
    top.setText(getCaption(lives));
    center.setText(getCaption(lives));
    top.setHidden(!text);
    center.setHidden(bool(text));
}

}  // namespace

PauseViewController2::PauseViewController2() : SharedOverlay("PauseViewController2") {}

std::string PauseViewController2::smallPackProductId() {
    return Edition::isPaid() ? "quietmeridianpro.kelptide.extralifesmall" : "quietmeridian.kelptide.extralifesmall";
}

std::string PauseViewController2::bigPackProductId() {
    return Edition::isPaid() ? "quietmeridianpro.kelptide.extralifebig" : "quietmeridian.kelptide.extralifebig";
}

const LayoutBindings& PauseViewController2::layoutBindings() const {
    using P = PauseViewController2;
    // Built on the first call and shared afterwards. It holds pointers to members, not to an
    // object, so it does not depend on the instance that asked first.
    static const LayoutBindings bindings = LayoutBindings()
                                               .outlet("buttonMenu", &P::buttonMenu)
                                               .outlet("buttonRetry", &P::buttonRetry)
                                               .outlet("buttonResign", &P::buttonResign)
                                               .outlet("bt_controlMode", &P::bt_controlMode)
                                               .outlet("bt_gameMode", &P::bt_gameMode)
                                               .outlet("bt_retryUsingLife", &P::bt_retryUsingLife)
                                               .outlet("vi_lives", &P::vi_lives)
                                               .outlet("vi_loading", &P::vi_loading)
                                               .outlet("vi_popup_life", &P::vi_popup_life)
                                               .outlet("vi_blocker", &P::vi_blocker)
                                               .outlet("lb_popup_text", &P::lb_popup_text)
                                               .outlet("lb_popup_lives", &P::lb_popup_lives)
                                               .outlet("lb_price_small", &P::lb_price_small)
                                               .outlet("lb_popup_small_top", &P::lb_popup_small_top)
                                               .outlet("lb_popup_small_center", &P::lb_popup_small_center)
                                               .outlet("lb_price_big", &P::lb_price_big)
                                               .outlet("lb_popup_big_top", &P::lb_popup_big_top)
                                               .outlet("lb_popup_big_center", &P::lb_popup_big_center)
                                               .outlet("lb_livesToRetry", &P::lb_livesToRetry)
                                               .outlet("bannerView", &P::bannerView)
                                               .action("back", &P::back)
                                               .action("menu", &P::menu)
                                               .action("goMenu", &P::goMenu)
                                               .action("goMenuFailed", &P::goMenuFailed)
                                               .action("resign", &P::resign)
                                               .action("retry", &P::retry)
                                               .action("zeroAttitude", &P::zeroAttitude)
                                               .action("changeControlMode", &P::changeControlMode)
                                               .action("changeGameMode", &P::changeGameMode)
                                               .action("showPopupLives", &P::showPopupLives)
                                               .action("clicked_closePopup", &P::clicked_closePopup)
                                               .action("clicked_shop2", &P::clicked_shop2)
                                               .action("clicked_shop10", &P::clicked_shop10)
                                               .action("retryUsingLife", &P::retryUsingLife)
                                               .closing({"clicked_closePopup"});
    return bindings;
}

void PauseViewController2::loadView() {
    // The layout holds a view of this class, so the class has to be registered before the base
    // method loads the layout.
    BannerContainerView::registerLayoutClass();
    ViewController::loadView();
}

void PauseViewController2::viewDidLoad() {
    bannerView->setViewController(this);  // the screen holds the slot of the banners
    updateView();
}

void PauseViewController2::viewWillAppear(bool) {
    // Banners need all four conditions at once; a single failing one hides the view, and then
    // setupAllBanners is not called at all.
    const bool banners = ABTestManagerSniper::sharedABTestManager().getTestForTestKey("kABTest_sniperBanners") == 1 &&
                         !Edition::isPaid() && !theRecord().primeiraCompra() && !Utils::isUsingSystemPreiOS7();
    if (banners) {
        bannerView->setupAllBanners();
        bannerView->setHidden(false);
    } else {
        bannerView->setHidden(true);
    }
}

void PauseViewController2::viewDidUnload() { bannerView.reset(); }

// ---- opening and closing --------------------------------------------------

void PauseViewController2::goPauseViewAnimated(bool animated) {
    if (!parent_) return;
    // Comes before the lines below because they use outlets, which are null until the layout is
    // loaded.
    showSlidingInFromTheLeft(animated);

    vi_loading->setHidden(true);
    vi_popup_life->setHidden(true);

    // No current chapter counts as not being the fast track. The chapter number is looked up from
    // the class, so a change in the order of chapters needs no change here.
    const bool fastTrack = [] {
        auto chapter = levels().curChapter();
        return chapter && chapter->number() == Chapter::getChapterNumberBasedOnChapterClassType(typeid(Chapter_FastTrack));
    }();
    // The duel is tested first and leaves just Resign. The fast track gets none of the three
    // buttons, and other missions get Menu and Retry. Each branch sets all three, since the one
    // instance is reused and would otherwise keep the choice of the last mission.
    if (inDuel()) {
        buttonMenu->setHidden(true);
        buttonResign->setHidden(false);
        buttonRetry->setHidden(true);
    } else if (fastTrack) {
        buttonMenu->setHidden(true);
        buttonResign->setHidden(true);
        buttonRetry->setHidden(true);
    } else {
        buttonMenu->setHidden(false);
        buttonResign->setHidden(true);
        buttonRetry->setHidden(false);
    }
    bt_retryUsingLife->setHidden(true);
    vi_lives->setHidden(true);
}

void PauseViewController2::removePauseViewAnimated(bool) {
    // isViewLoaded is asked first so that closing a screen that was never shown does not load its
    // layout. The second test makes a repeated close harmless. The animated argument has no
    // effect.
    if (!isViewLoaded() || !view()->superview()) return;
    removePlainly();
}

void PauseViewController2::close(bool animated) { removePauseViewAnimated(animated); }

// ---- buttons --------------------------------------------------------------

void PauseViewController2::back() {
    GameLogic::gameScreen().startAnimation();
    close(true);
    closeClick();
}

void PauseViewController2::menu() {
    leaveClick();
    levels().menu();
    close(true);
}

void PauseViewController2::goMenuFailed(View*) {
    AlertView::create("Are you sure?",
                      "If you go back to the main screen you will lose your progress in this chapter.", this,
                      "No, keep playing", {"Yes, lose progress"})
        ->show();
}

void PauseViewController2::resign() {
    AlertView::create("Resign", "It will count as a defeat. Are you sure?", this, "No, keep playing", {"Yes, resign"})
        ->show();
}

void PauseViewController2::alertViewClickedButtonAtIndex(AlertView&, int buttonIndex) {
    // Index 0 is the button that keeps playing and 1 the one entry of the list. Both questions can
    // share this answer because goMenu finds out for itself whether a duel is on.
    if (buttonIndex == 1) goMenu();
}

void PauseViewController2::goMenu(View*) {
    if (inDuel()) {
        // The duel runs on for the frame that ends it with the resignation.
        GameLogic::unpause();
        GameLogic::gameScreen().startAnimation();
        close(false);
        leaveClick();
        // The resignation comes after the game has been set running and the overlay is gone. A
        // level that is not a Level_Multiplayer gives null here and nothing is sent;
        // levels().menu() is not called on this path.
        if (auto duel = std::dynamic_pointer_cast<Level_Multiplayer>(levels().curLevel())) duel->handlePlayerResign();
        return;
    }
    close(false);
    levels().menu();
    leaveClick();
}

void PauseViewController2::retry() {
    // Giving up the attempt counts as a loss of the current mission, noted before the game screen
    // starts it again.
    if (auto chapter = levels().curChapter()) chapter->incrementLossesForLevel(levels().level());
    close(true);
    GameLogic::gameScreen().retry();
}

void PauseViewController2::zeroAttitude(View*) {
    leaveClick();
    // The attitude is zeroed and the aim centred while the overlay is still up; back() then starts
    // the game's animation again and closes.
    GameLogic::zeroAttitude();
    GameLogic::centerAim();
    back();
}

void PauseViewController2::changeControlMode(View*) {
    GameLogic::changeControlMode();
    updateView();
}

void PauseViewController2::changeGameMode(View*) {
    GameLogic::changeGameMode();
    updateView();
    // The mission starts again after a change of mode, but unlike retry() this adds no loss to the
    // chapter and leaves the overlay up.
    GameLogic::gameScreen().retry();
}

void PauseViewController2::updateView() {
    // Both mode buttons stay hidden, whatever the mode; the layout's own setting for them is
    // overruled on each call.
    bt_controlMode->setHidden(true);
    bt_gameMode->setHidden(true);
}

// ---- lives ----------------------------------------------------------------

void PauseViewController2::showPopupLives() {
    const int lives = theRecord().livesRemaining();
    auto chapter = levels().curChapter();
    const int price = chapter ? chapter->livesToRetry() : 0;

    vi_popup_life->setHidden(false);
    // With a price of 3, no lives gives the first text, 2 lives the second and 5 lives the third.
    // Without a chapter the price is 0 and the second text cannot appear.
    lb_popup_text->setText(lives < 1 ? "No lives left!" : lives < price ? "Not enough lives left!" : "Get more lives!");
    lb_popup_lives->setText(std::to_string(lives));
    showPack(*lb_price_small, *lb_popup_small_top, *lb_popup_small_center, smallPackProductId(), kSmallPackLives);
    showPack(*lb_price_big, *lb_popup_big_top, *lb_popup_big_center, bigPackProductId(), kBigPackLives);

    const bool tablet = isTablet();
    lb_popup_text->setFont(Font::named("Arvo-BoldItalic", tablet ? 36 : 19));
    lb_popup_text->setTextColor(Color{1, 1, 1, 1});
    lb_popup_lives->setFont(Font::named("Arvo-BoldItalic", tablet ? 50 : 27));
    for (Label* label : {lb_price_small.get(), lb_price_big.get()}) label->setFont(Font::named("Arvo-Bold", tablet ? 20 : 11));
    for (Label* label : {lb_popup_small_top.get(), lb_popup_big_top.get()})
        label->setFont(Font::named("Arvo-Bold", tablet ? 26 : 14));
    for (Label* label : {lb_popup_small_center.get(), lb_popup_big_center.get()})
        label->setFont(Font::named("Arvo-Bold", tablet ? 32 : 17));

    // Hidden as soon as the small pack would cover the price. With 1 life, a price of 4 hides it
    // (1 + 3 = 4) and a price of 5 shows it.
    vi_blocker->setHidden(lives + kSmallPackLives >= price);
}

void PauseViewController2::clicked_closePopup() {
    vi_popup_life->setHidden(true);
    closeClick();
}

// Buys the small pack, which is 3 lives whatever the number in the method's name.
void PauseViewController2::clicked_shop2() { buy(smallPackProductId()); }

void PauseViewController2::clicked_shop10() { buy(bigPackProductId()); }

void PauseViewController2::buy(const std::string& productId) {
    // 0 becomes 6 and 2 becomes 8. Other values are left alone, so a second tap during a purchase
    // does not add 6 twice.
    RecordsManager& record = theRecord();
    // Purchases from this pop-up are told apart by 6 more while they run.
    if (record.IAPmode() == 0 || record.IAPmode() == 2) record.setIAPmode(record.IAPmode() + 6);
    // The loading view goes up before the shop is called, so an answer that came at once would
    // still find it there to take down.
    enterWaitingState();
    closeClick();
    // shared_from_this needs the instance to be owned by a shared_ptr, as the shared overlay is.
    // The cast is needed because it returns a pointer to a base that is not the listener.
    ShopManager::sharedShopManager().buyProductFromExternalSourceWithListener(
        productId, std::dynamic_pointer_cast<ShopEventListener>(shared_from_this()));
}

void PauseViewController2::enterWaitingState() { vi_loading->setHidden(false); }

void PauseViewController2::finishWaitingState() {
    RecordsManager& record = theRecord();
    // Brings the mode back to its resting value: 1 and 6 give 0, 3 and 8 give 2. The first line
    // can only yield 0 or 2, so the second never acts on its result.
    if (record.IAPmode() == 1 || record.IAPmode() == 3) record.setIAPmode(record.IAPmode() - 1);
    if (record.IAPmode() == 6 || record.IAPmode() == 8) record.setIAPmode(record.IAPmode() - 6);
    vi_loading->setHidden(true);
}

// The pop-up itself stays open, so the player can try again or close it.
void PauseViewController2::handleOnShopTransactionFailed(const std::string&) { finishWaitingState(); }

// The shop has credited and saved the lives already; the overlay only moves on.
void PauseViewController2::handleOnShopTransactionCompleted(const std::string&) {
    // The mode and the loading view are put back first, because the retry that follows saves the
    // record and closes the overlay.
    finishWaitingState();
    retryUsingLife();
    vi_popup_life->setHidden(true);
    ShopManager::sharedShopManager().scheduleFutureOffer();
}

void PauseViewController2::retryUsingLife() {
    RecordsManager& record = theRecord();
    auto chapter = levels().curChapter();
    const int lives = record.livesRemaining();
    // Without a chapter the retry costs nothing: the test below passes, no life is taken and the
    // mission still starts again.
    const int price = chapter ? chapter->livesToRetry() : 0;
    const int maxLives = record.getMaxLives();
    // Too few lives buy no retry: the pop-up offers more instead.
    if (lives < price) {
        showPopupLives();
        return;
    }
    // The clock starts only when this payment takes the stock from full to below full. With a
    // maximum of 5 and a price of 1, going from 5 to 4 starts it; from 4 to 3 it is running
    // already, and from 8 to 7 the stock is still full.
    if (lives >= maxLives && lives - price < maxLives) {
        // The refill clock starts on server time when it is known.
        const double offset = WorldViewController::getNtpOffset_retrieved() ? WorldViewController::getNtpOffset() : 0;
        record.setFirstLifeUsedTime(Clock::shared().now() + offset);
    }
    record.setLivesRemaining(lives - price >= 1 ? lives - price : 0);
    // Free lives pay first and the bought ones cover the rest. With 2 free, 5 bought and a price
    // of 3, freeLeft is -1, so free becomes 0 and bought 4.
    const int freeLeft = record.livesFreeRemaining() - price;
    if (freeLeft >= 0) {
        record.setLivesFreeRemaining(freeLeft);
    } else {
        record.setLivesFreeRemaining(0);
        const int boughtLeft = freeLeft + record.livesBoughtRemaining();
        record.setLivesBoughtRemaining(boughtLeft >= 1 ? boughtLeft : 0);
    }
    // Saved before the mission starts again, so that the lives paid are not handed back if the
    // game ends during the retry.
    record.save();
    if (chapter) chapter->incrementLossesForLevel(levels().level());
    close(true);
    GameLogic::gameScreen().retry();
}

}  // namespace qm
