/*
 * Runs the title screen and sends the player on to the map, the options, the shop or two-player
 * mode. One map controller is made with the menu and reused, and the configuration and profile
 * given to the menu are handed on to it. Offers and badges are set again at each appearance. Four
 * timer slots can drive checks once a second; they are emptied when the screen goes away and when
 * the menu is destroyed.
 */
#include "game/screens/menus/MainMenuViewController.h"

#include "core/Log.h"
#include "game/config/ABTestManagerSniper.h"
#include "game/engine/LevelManager.h"
#include "game/records/Chapter.h"
#include "game/records/RecordsManager.h"
#include "game/screens/shop/BonusSessionViewController.h"
#include "game/screens/menus/OptionsViewController.h"
#include "game/screens/menus/TwoPlayerEntrance.h"
#include "game/screens/shop/WeaponsViewController2.h"
#include "game/screens/map/WorldViewController.h"
#include "game/services/ConfigController.h"
#include "game/services/OfferTimers.h"
#include "game/shop/WeaponUpgradeParameters.h"
#include "game/support/LocalNotification.h"
#include "game/support/SoundManager.h"
#include "game/support/Utils.h"
#include "libs/analytics/GameAnalytics.h"
#include "ui/AlertView.h"
#include "ui/Button.h"
#include "ui/ImageAsset.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/LayoutBindings.h"

namespace qm {
namespace {

void forwardClick() { SoundManager::playSoundFileFormatInLoop("loading_8", "wav", false); }


}  // namespace

// The map exists from the start, before it is first shown, so the setters below and
// clicked_showWeekly can reach it at once.
MainMenuViewController::MainMenuViewController()
    : ViewController("MainMenuViewController"), controladorMundo_(std::make_shared<WorldViewController>()) {}

// The timers belong to the main run loop and would go on ticking after the menu is gone, so they
// are cancelled here too, in case the screen never got its viewWillDisappear.
MainMenuViewController::~MainMenuViewController() {
    for (TimerId* timer : {&timerStartersPack, &timerAnniversaryPack, &timerBonusSession, &timerWeeklyChallenge})
        cancel(*timer);
}

const LayoutBindings& MainMenuViewController::layoutBindings() const {
    using M = MainMenuViewController;
    static const LayoutBindings bindings = LayoutBindings()
                                               .outlet("imgBackground", &M::imgBackground)
                                               .outlet("bt_play", &M::bt_play)
                                               .outlet("bt_options", &M::bt_options)
                                               .outlet("bt_twoPlayer", &M::bt_twoPlayer)
                                               .optionalOutlet("buttonMultiplayer", &M::buttonMultiplayer)
                                               .optionalOutlet("buttonSingleplayer", &M::buttonSingleplayer)
                                               .optionalOutlet("imageViewMultiplayerLock", &M::imageViewMultiplayerLock)
                                               .optionalOutlet("viewStartersPack", &M::viewStartersPack)
                                               .optionalOutlet("lb_timeShowStartersPack", &M::lb_timeShowStartersPack)
                                               .optionalOutlet("viewAnniversaryPack", &M::viewAnniversaryPack)
                                               .optionalOutlet("lb_timeShowAnniversaryPack", &M::lb_timeShowAnniversaryPack)
                                               .optionalOutlet("viewBonusSession", &M::viewBonusSession)
                                               .optionalOutlet("lb_timeShowBonusSession", &M::lb_timeShowBonusSession)
                                               .optionalOutlet("vi_weekly_badge", &M::vi_weekly_badge)
                                               .optionalOutlet("img_weekly_badge", &M::img_weekly_badge)
                                               .optionalOutlet("lb_weekly_badge_timeRemaining",
                                                               &M::lb_weekly_badge_timeRemaining)
                                               .action("goPlayMenu", &M::goPlayMenu)
                                               .action("goMultiplayer", &M::goMultiplayer)
                                               .action("goOptions", &M::goOptions)
                                               .action("goStartersPack", &M::goStartersPack)
                                               .action("goAnniversaryPack", &M::goAnniversaryPack)
                                               .action("goBonusSession", &M::goBonusSession)
                                               .action("goChapter", &M::goChapter)
                                               .action("clicked_showWeekly", &M::clicked_showWeekly);
    return bindings;
}

void MainMenuViewController::setConfigController(std::shared_ptr<ConfigController> config) {
    configController_ = std::move(config);
    // Passes on the member, not the parameter, which the move above has left empty. The map thus
    // shares the same configuration object as the menu.
    if (controladorMundo_) controladorMundo_->setConfigController(configController_);
}

void MainMenuViewController::setControladorProfile(std::shared_ptr<ViewController> profile) {
    controladorProfile_ = std::move(profile);
    if (controladorMundo_) controladorMundo_->setControladorProfile(controladorProfile_);
}

// ---- appearance ---------------------------------------------------------------

void MainMenuViewController::viewDidLoad() {
    // The music starts with the loaded view and is released in viewDidUnload, so it is not
    // restarted at each appearance.
    SoundManager::playMusic_Menu();
    if (Utils::isFourInchDisplay()) imgBackground->setImage(ImageAsset::named("inicial_iphone5.png"));
    buttonMultiplayer->setHidden(true);
}

// Runs on each appearance, the return from another screen included, so entries are set again and
// not only once at load.
void MainMenuViewController::viewWillAppear(bool) {
    updateMultiplayerDisplay();
    updateStartersPack();
    updateAnniversaryPack();
    updateBonusSession();
    updateWeeklyChallenge();
    shouldShowWeeklyChallenge();
}

// Empties the four slots, so no check runs while the menu is off screen. Ticking resumes only
// through a new setTimer call.
void MainMenuViewController::viewWillDisappear(bool) {
    for (TimerId* timer : {&timerStartersPack, &timerAnniversaryPack, &timerBonusSession, &timerWeeklyChallenge})
        cancel(*timer);
}

void MainMenuViewController::viewDidUnload() { SoundManager::releaseMusic_Menu(); }

void MainMenuViewController::updateMultiplayerDisplay() {
    ABTestManagerSniper::sharedABTestManager().getTestForTestKey(kABTest_sniperMultiplayer);
    // Counted before the view is looked at, so calls made before loading are included.
    ++multiplayerDisplayUpdates_;
    // The old two-player and single-player entries stay hidden in every group.
    if (!isViewLoaded()) return;
    buttonMultiplayer->setHidden(true);
    buttonSingleplayer->setHidden(true);
    imageViewMultiplayerLock->setHidden(true);
}

void MainMenuViewController::updateStartersPack() { viewStartersPack->setHidden(true); }
void MainMenuViewController::updateAnniversaryPack() { viewAnniversaryPack->setHidden(true); }
void MainMenuViewController::updateBonusSession() { viewBonusSession->setHidden(true); }

void MainMenuViewController::updateWeeklyChallenge() {
    shouldShowWeeklyChallenge();
    // Comes after the call above, so the badge ends up hidden whatever that call did.
    vi_weekly_badge->setHidden(true);
}

// An id of 0 means no timer, so cancelling twice does no harm. The slot is taken by reference and
// reset, or a later call would try to cancel an id that has already ended.
void MainMenuViewController::cancel(TimerId& timer) {
    if (!timer) return;
    RunLoop::main().cancel(timer);
    timer = 0;
}

// Runs the check at once and then every second, so the display does not wait for the first tick:
// started at 0 s, it checks at 0, 1, 2 and so on. Must not be called from the constructor, where
// weak_from_this is still empty and each tick would do nothing.
void MainMenuViewController::schedule(TimerId& timer, void (MainMenuViewController::*check)()) {
    (this->*check)();
    // Clears the slot before it is filled again. Otherwise a second call would leave the earlier
    // timer running with no id left to stop it.
    cancel(timer);
    std::weak_ptr<ViewController> weak = weak_from_this();
    timer = RunLoop::main().every(1.0, [this, weak, check] {
        // The tick holds a bare this and a weak pointer: the weak one keeps the timer from
        // prolonging the menu's life and guards the call once the menu is gone.
        if (!weak.expired()) (this->*check)();
    });
}

// Each of these four pairs a slot with its own check. Two sharing a slot would cancel each other's
// timer.
void MainMenuViewController::setTimerStartersPack() { schedule(timerStartersPack, &MainMenuViewController::checkStartersPack); }
void MainMenuViewController::setTimerAnniversaryPack() { schedule(timerAnniversaryPack, &MainMenuViewController::checkAnniversaryPack); }
void MainMenuViewController::setTimerBonusSession() { schedule(timerBonusSession, &MainMenuViewController::checkBonusSession); }
void MainMenuViewController::setTimerWeeklyChallenge() { schedule(timerWeeklyChallenge, &MainMenuViewController::checkWeeklyChallenge); }

// ---- buttons ------------------------------------------------------------------

void MainMenuViewController::goPlayMenu(View*) {
    // The same map controller is presented each time, so what it holds survives a return to the
    // title.
    presentViewController(controladorMundo_, true);
    forwardClick();
}

void MainMenuViewController::goMultiplayer(View*) {
    // The check is handed over as a function, not as a result, so the configuration is read when
    // the entrance asks, not when the button is pressed.
    TwoPlayerEntrance::enter(*this, controladorProfile_, [this] { return checkIfShouldProceed(); });
}

bool MainMenuViewController::checkIfShouldProceed() { return TwoPlayerEntrance::checkIfShouldProceed(configController_.get()); }

void MainMenuViewController::goOptions(View*) {
    auto options = OptionsViewController::sharedOptionsViewController();
    // The options screen is a shared instance, so the menu names itself as parent on every
    // opening, before the view is brought in.
    options->setParent(this);
    options->goOptionsViewAnimated(true);
    forwardClick();
}

// Opens the same weapons screen as goAnniversaryPack, with this menu as parent; neither call says
// which pack was pressed.
void MainMenuViewController::goStartersPack(View*) {
    forwardClick();
    WeaponsViewController2::sharedWeaponsViewController2()->goWeaponsViewAnimatedWithParent(false, this);
}

void MainMenuViewController::goAnniversaryPack(View*) {
    forwardClick();
    WeaponsViewController2::sharedWeaponsViewController2()->goWeaponsViewAnimatedWithParent(false, this);
}

void MainMenuViewController::goBonusSession(View*) { BonusSessionViewController::openFromButton(this); }

// Goes straight to chapter 1 through LevelManager, without presenting the map from here.
void MainMenuViewController::goChapter(View*) { LevelManager::sharedLevelManager().goChapter(1); }

// Presents the map first, then passes the request on. If the map is not yet visible it only notes
// the request and opens the weekly screen once it has appeared, so the two do not compete for the
// screen.
void MainMenuViewController::clicked_showWeekly(View*) {
    goPlayMenu();
    controladorMundo_->clicked_showWeekly();
}

void MainMenuViewController::cameBackToApp() { LocalNotification::clearAllNotifications(); }

}  // namespace qm
