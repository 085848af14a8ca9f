/*
 * Shows the spin balance held by RecordsManager, offers a rewarded video when the balance is below
 * the price of a round, and credits the spins once the video has been watched. Each change goes to
 * the records first and then through updateSpins(), so the labels hold no state of their own.
 * Showing the screen swaps the menu music for the bonus music, and removing it swaps them back.
 */
#include "game/screens/BonusDailyViewController.h"

#include "core/Log.h"
#include "game/records/RecordsManager.h"
#include "game/screens/OverlayStandIn.h"
#include "game/support/SoundManager.h"
#include "game/support/Utils.h"
#include "libs/ads/AdsControllerRewardedVideo.h"
#include "ui/AlertView.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/LayoutBindings.h"
#include "ui/View.h"

namespace qm {
namespace {

RecordsManager& record() { return RecordsManager::sharedRecordsManager(); }

// The pattern must take exactly one int. Output longer than 95 characters is cut, since snprintf
// keeps the last byte for the terminator.
std::string format(const char* pattern, int value) {
    char text[96];
    std::snprintf(text, sizeof text, pattern, value);
    return text;
}

}  // namespace

BonusDailyViewController::BonusDailyViewController(ViewController* parent)
    : SharedOverlay("BonusDailyViewController", parent) {}

BonusDailyViewController::~BonusDailyViewController() {
    // Passes the plain pointer because shared_from_this() can't be used once destruction has
    // begun.
    AdsControllerRewardedVideo::instance().removeRewardedVideoDelegate(this);
}

const LayoutBindings& BonusDailyViewController::layoutBindings() const {
    using B = BonusDailyViewController;
    static const LayoutBindings bindings = LayoutBindings()
                                               .outlet("lb_spinsRemaining", &B::lb_spinsRemaining)
                                               .outlet("lb_spinsPerRound", &B::lb_spinsPerRound)
                                               .outlet("vi_popup", &B::vi_popup)
                                               .outlet("lb_video", &B::lb_video)
                                               .outlet("lb_wait", &B::lb_wait)
                                               .outlet("bt_spin", &B::bt_spin)
                                               .outlet("bt_exit", &B::bt_exit)
                                               .outlet("bt_popupVideo", &B::bt_popupVideo)
                                               .outlet("bt_closePopup", &B::bt_closePopup)
                                               .action("clickedExit", &B::clickedExit)
                                               .action("clickedSpin", &B::clickedSpin)
                                               .action("clickedClosePopup", &B::clickedClosePopup)
                                               .action("clickedPopupVideo", &B::clickedPopupVideo)
                                               .action("clickedPopupWait", &B::clickedPopupWait);
    return bindings;
}

void BonusDailyViewController::viewDidLoad() {
    // Keeps a second load of the view from registering the listener again.
    if (listening_) return;
    listening_ = true;
    // Needs the instance to be owned by a shared_ptr already, so this can't move into the
    // constructor.
    auto self = std::dynamic_pointer_cast<BonusDailyViewController>(shared_from_this());
    AdsControllerRewardedVideo::instance().addRewardedVideoDelegate(self);
}

void BonusDailyViewController::viewWillAppear(bool) {
    vi_popup->setHidden(true);
    updateSpins();
    SoundManager::stopMusic_Menu();
    SoundManager::playMusic_Bonus();
}

bool BonusDailyViewController::pressBack() {
    // Back closes the pop-up first if it is open; a second press then leaves the screen.
    if (!vi_popup->isHidden()) clickedClosePopup();
    else clickedExit();
    return true;
}

void BonusDailyViewController::goBonusDailyViewAnimated(bool animated) {
    if (!parent_) return;
    view()->setFrame({{0, 0}, {Utils::getScreenWidth(), Utils::getScreenHeight()}});
    if (animated) showCentredFullScreen();
    else showCentredFullScreen();  // the whole screen either way: centring moves nothing
}

void BonusDailyViewController::removeBonusDailyViewAnimated(bool) {
    takeOffParent();
    SoundManager::stopMusic_Bonus();
    SoundManager::playMusic_Menu();
}

void BonusDailyViewController::clickedExit(View*) {
    SoundManager::playSoundFileFormatInLoop("loading_2", "wav", false);
    finishBonusDaily();
}

void BonusDailyViewController::clickedSpin(View*) {
    // With a round priced at 3, a balance of 2 opens the video offer and a balance of 3 goes past
    // it.
    if (record().spins() < kSpinsPerRound) {
        showPopup();
        return;
    }
    logOverlayStandIn("daily-bonus wheel", "clickedSpin");
}

void BonusDailyViewController::showPopup() {
    lb_video->setText(format("Watch a video and get %d coin", kSpinsPerVideo));
    vi_popup->setHidden(false);
}

void BonusDailyViewController::clickedClosePopup(View*) { vi_popup->setHidden(true); }

void BonusDailyViewController::clickedPopupWait(View*) { vi_popup->setHidden(true); }

void BonusDailyViewController::clickedPopupVideo(View*) {
    // On true the bonus music stops, and watchedFullVideo() can start it again. On false the music
    // plays on and the pop-up stays open behind the alert.
    if (AdsControllerRewardedVideo::instance().showOneVideoOnTopOfController(this)) {
        SoundManager::stopMusic_Bonus();
        return;
    }
    AlertView::create("No videos available", "It is not possible to show a video right now. Please try again later.",
                      nullptr, "OK")
        ->show();
}

// Pays the reward: a balance of 2 becomes 3, enough for a round. The labels exist by now because
// the listener is registered only in viewDidLoad().
void BonusDailyViewController::watchedFullVideo() {
    record().setSpins(record().spins() + kSpinsPerVideo);
    updateSpins();
    record().save();
    QM_LOG_INFO("daily bonus: a watched video pays %d coin; %d now", kSpinsPerVideo, record().spins());
    // The listener stays registered while the screen is off its parent. The spins are still paid
    // then, but the bonus music must not start over another screen.
    if (isOnTopOfParent()) SoundManager::playMusic_Bonus();
}

void BonusDailyViewController::updateSpins() {
    lb_spinsPerRound->setText(format("-%d", kSpinsPerRound));
    lb_spinsRemaining->setText(format("%d", record().spins()));
}

}  // namespace qm
