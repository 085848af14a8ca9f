/*
 * Runs the options overlay, whose switches write to the player's record or open and close the
 * Facebook session. The on or off state is not kept here: handlers change the record or the
 * session, and updateButtons() redraws the four pictures from those. The three record switches
 * finish within the tap, while a Facebook login ends in a callback, and canToggleFacebook_ turns
 * away further taps until then. The credits screen is made on first use and laid over this one.
 */
#include "game/screens/menus/OptionsViewController.h"

#include "core/NotificationCenter.h"
#include "core/Settings.h"
#include "game/multiplayer/SingletonRankingManager.h"
#include "game/records/RecordsManager.h"
#include "game/screens/menus/CreditsViewController.h"
#include "game/support/Edition.h"
#include "game/support/SoundManager.h"
#include "game/support/Utils.h"
#include "libs/social/BRMFacebookSessionWithCache.h"
#include "ui/Button.h"
#include "ui/ImageAsset.h"
#include "ui/LayoutBindings.h"

namespace qm {
namespace {

void forwardClick() { SoundManager::playSoundFileFormatInLoop("loading_8", "wav", false); }

// The switch's picture fills its button, so it grows with the form's button (twice the phone's on a tablet).
void showSwitch(Button& button, bool on) {
    button.setBackgroundImageForState(ImageAsset::named(on ? "bt_on.png" : "bt_off.png"), ControlStateNormal);
}

RecordsManager& record() { return RecordsManager::sharedRecordsManager(); }
BRMFacebookSessionWithCache& social() { return BRMFacebookSessionWithCache::instance(); }

}  // namespace

OptionsViewController::OptionsViewController(ViewController* parent) : SharedOverlay("OptionsViewController", parent) {}

const LayoutBindings& OptionsViewController::layoutBindings() const {
    using O = OptionsViewController;
    static const LayoutBindings bindings = LayoutBindings()
                                               .outlet("bt_music", &O::bt_music)
                                               .outlet("bt_soundFX", &O::bt_soundFX)
                                               .outlet("bt_invertControl", &O::bt_invertControl)
                                               .outlet("buttonFacebook", &O::buttonFacebook)
                                               .outlet("bt_credits", &O::bt_credits)
                                               .outlet("bt_back", &O::bt_back)
                                               .action("back", &O::back)
                                               .action("toggleMusic", &O::toggleMusic)
                                               .action("toggleSoundFX", &O::toggleSoundFX)
                                               .action("toggleInvertControl", &O::toggleInvertControl)
                                               .action("toggleFacebook", &O::toggleFacebook)
                                               .action("goCredits", &O::goCredits);
    return bindings;
}

void OptionsViewController::viewDidLoad() {
    updateButtons();
    canToggleFacebook_ = true;
}

bool OptionsViewController::pressBack() {
    back();
    return true;
}

void OptionsViewController::goOptionsViewAnimated(bool animated) {
    // Needed for later openings, when the view is already loaded and the record or session may
    // have changed. On a first opening with no view yet this does nothing, and viewDidLoad() draws
    // the switches.
    updateButtons();
    showSlidingInFromTheLeft(animated);
}

void OptionsViewController::removeOptionsViewAnimated(bool) { removePlainly(); }

void OptionsViewController::back(View*) {
    removeOptionsViewAnimated(true);
    SoundManager::playSoundFileFormatInLoop("loading_2", "wav", false);
}

void OptionsViewController::toggleMusic(View*) {
    // Two branches instead of a plain negation, because the menu music has to stop or start
    // together with the recorded flag.
    if (record().playMusic()) {
        record().setPlayMusic(false);
        SoundManager::stopMusic_Menu();
    } else {
        record().setPlayMusic(true);
        SoundManager::playMusic_Menu();
    }
    // back() writes nothing, so each of the record switches has to save its own change.
    record().save();
    forwardClick();
    updateButtons();
}

void OptionsViewController::toggleSoundFX(View*) {
    record().setPlaySoundFX(!record().playSoundFX());
    record().save();
    forwardClick();  // heard only when the effects are now on
    updateButtons();
}

void OptionsViewController::toggleInvertControl(View*) {
    record().setInvertControl(!record().invertControl());
    record().save();
    forwardClick();
    updateButtons();
}

void OptionsViewController::toggleFacebook(View*) {
    // A tap during a pending login is dropped whole, without even the click.
    if (!canToggleFacebook_) return;
    if (social().isSessionOpen()) {
        social().closeSession();
        updateButtons();
        // Contacts are cleared both on closing and on opening. On opening this happens before the
        // result is known, so a failed login leaves them cleared too.
        record().resetFacebookContacts();
    } else {
        // Locked before the call, not after it: if the handler ran at once, locking afterwards
        // would undo its release and leave the switch dead.
        canToggleFacebook_ = false;
        record().resetFacebookContacts();
        std::weak_ptr<ViewController> weak = weak_from_this();
        social().openSessionWithAllowLoginUIWithReadPermissionsFacebookAppIdSuffixCompletionHandler(
            true, {}, Settings::shared().getString("social.facebookAppId"), Edition::isPaid() ? "pro" : "",
            [weak](bool success, const BRMFacebookSession::Error&) {
                // The login can outlast this screen, so the handler holds it weakly. If the screen
                // is gone, nothing is posted and no id is requested, even after a success.
                auto self = std::static_pointer_cast<OptionsViewController>(weak.lock());
                if (!self) return;
                if (success) {
                    // Posted before the id below is requested, so an observer cannot count on the
                    // ranking side having received it.
                    NotificationCenter::defaultCenter().post(kFacebookGotUserInformation, self.get());
                    self->updateButtons();
                    // This inner handler captures nothing, so it still works when the screen goes
                    // away before the answer. An error or a missing id sends nothing.
                    social().requestCurrentUserNameAndIdWithCompletionHandler(
                        [](const std::optional<std::string>& id, const std::optional<std::string>&,
                           const BRMFacebookSession::Error& error) {
                            if (!error && id) SingletonRankingManager::getInstance().sendPlayerFacebookIDWithCompletionHandler(*id);
                        });
                }
                // Reached on failure as well; otherwise one refused login would leave the switch
                // locked.
                self->canToggleFacebook_ = true;
            });
    }
    // Sounds for the tap itself and does not wait for the login's result.
    forwardClick();
}

void OptionsViewController::updateButtons() {
    // The outlets are dereferenced below and are not bound until the view is loaded, while
    // goOptionsViewAnimated() can call this earlier.
    if (!isViewLoaded()) return;
    showSwitch(*bt_music, record().playMusic());
    showSwitch(*bt_soundFX, record().playSoundFX());
    showSwitch(*bt_invertControl, record().invertControl());
    showSwitch(*buttonFacebook, social().isSessionOpen());
}

// Created on the first call and then kept, so later openings reuse the same credits screen.
const std::shared_ptr<CreditsViewController>& OptionsViewController::controladorCreditos() {
    if (!credits_) credits_ = std::make_shared<CreditsViewController>();
    return credits_;
}

void OptionsViewController::goCredits(View*) {
    const std::shared_ptr<CreditsViewController>& credits = controladorCreditos();
    // The credits screen is kept between openings, so its frame is set again from the screen size
    // each time.
    credits->view()->setFrame({{0, 0}, {Utils::getScreenWidth(), Utils::getScreenHeight()}});
    view()->addSubview(credits->view());
    credits->startAnimationScroll();
    forwardClick();
}

}  // namespace qm
