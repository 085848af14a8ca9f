/*
 * Runs the free wheel on top of PrizeWheel, supplying the countdown, the choice of slots and the
 * steering. Opening counts the showing and arms the wheel; taps start and stop it; a finished
 * round, a declined offer or a completed purchase ends in finishBonusSession, which restarts the
 * countdown. The showing count and the last result live in the records, not in this object.
 */
#include "game/screens/shop/BonusSessionViewController.h"

#include <algorithm>

#include "core/Clock.h"
#include "core/Log.h"
#include "game/records/RecordsManager.h"
#include "game/shop/ShopManager.h"
#include "game/support/SoundManager.h"
#include "game/support/Utils.h"
#include "ui/AlertView.h"
#include "ui/LayoutBindings.h"
#include "ui/View.h"

namespace qm {
namespace {

RecordsManager& record() { return RecordsManager::sharedRecordsManager(); }
double nowSinceReferenceDate() { return Clock::shared().sinceReferenceDate(); }
void play(const char* sound) { SoundManager::playSoundFileFormatInLoop(sound, "wav", false); }

}  // namespace

BonusSessionViewController::BonusSessionViewController(ViewController* parent)
    : SharedOverlay("BonusSessionViewController", parent) {}

BonusSessionViewController::~BonusSessionViewController() = default;

// Clamped at zero: 30 s after the start 90 are left, after 500 s none.
double BonusSessionViewController::countdownRemaining() {
    const double elapsed = nowSinceReferenceDate() - record().startBonusSessionCountdown();
    return std::max(kCountdownSeconds - elapsed, 0.0);
}

void BonusSessionViewController::openFromButton(ViewController* parent) {
    // The last fraction of a second counts as over: 0.9 s left opens the wheel, 1.0 s does not.
    if (countdownRemaining() < 1) {
        play("loading_8");
        auto wheel = sharedBonusSessionViewController();
        wheel->setParent(parent);
        wheel->goBonusSessionViewAnimated(false);
        return;
    }
    play("loading_2");
    AlertView::create("Bonus Round", "Spin the wheel when the countdown is over!", nullptr, "OK")->show();
}

const LayoutBindings& BonusSessionViewController::layoutBindings() const {
    using B = BonusSessionViewController;
    static const LayoutBindings bindings =
        LayoutBindings().include(PrizeWheel::bindings()).action("clickedSpin", &B::clickedSpin);
    return bindings;
}

void BonusSessionViewController::viewWillAppear(bool) {
    finishWaitingState();
    // Counted before the wheel is armed, so steeringAtStop and preferredSlots see a number that
    // includes the current showing.
    record().setShowedBonusSession(record().showedBonusSession() + 1);
    armWheel();
    SoundManager::stopMusic_Menu();
    SoundManager::playMusic_Bonus();
}

void BonusSessionViewController::viewWillDisappear(bool) { stopTimers(); }

void BonusSessionViewController::goBonusSessionViewAnimated(bool) {
    if (!parent_) return;
    view()->setFrame({{0, 0}, {Utils::getScreenWidth(), Utils::getScreenHeight()}});
    showCentredFullScreen();
}

void BonusSessionViewController::removeBonusSessionViewAnimated(bool) {
    takeOffParent();
    SoundManager::stopMusic_Bonus();
    SoundManager::playMusic_Menu();
}

// The countdown runs from the closing of the screen, not from its opening.
void BonusSessionViewController::finishBonusSession() {
    record().setStartBonusSessionCountdown(nowSinceReferenceDate());
    removeBonusSessionViewAnimated(false);
}

// Taps while the wheel is already stopping, or is neither armed nor turning, are ignored.
void BonusSessionViewController::clickedSpin(View*) {
    if (isArmed()) {
        startWheel();
        return;
    }
    if (isTurning() && !isStopping()) stopWheel();
}

// The order of the tests matters: the first showing wins whatever the last result was, and on
// showing 3 a last result of 3 gives Lose, not NoHard. From showing 4 on, only that result steers.
wheel_rules::Steering BonusSessionViewController::steeringAtStop() const {
    const int v = record().showedBonusSession(), w = record().wonLastBonusSession();
    if (v == 1) return wheel_rules::Steering::Win;
    if (v == 2 || w == 3) return wheel_rules::Steering::Lose;
    if (v == 3) return wheel_rules::Steering::NoHard;
    return wheel_rules::Steering::None;
}

// The random bit moves one slot by one: showing 2 gives {0, 3, 5} or {0, 4, 5}, showing 3 gives
// {1, 2, 6} or {1, 2, 7}. Showing 1 ignores it.
std::array<int, 3> BonusSessionViewController::preferredSlots(bool randomBit) const {
    const int v = record().showedBonusSession(), r = randomBit ? 1 : 0;
    if (v % 2 == 0) return {0, 3 + r, 5};
    if (v == 1) return {0, 1, 5};
    return {1, 2, 6 + r};
}

void BonusSessionViewController::storeResult(int result) { record().setWonLastBonusSession(result); }

// Handed out as a weak pointer, so this reference does not keep the screen alive during a
// purchase.
std::weak_ptr<ShopEventListener> BonusSessionViewController::purchaseListener() {
    return std::dynamic_pointer_cast<BonusSessionViewController>(shared_from_this());
}

// A purchase ends the session and closes the screen; a failed one only ends the waiting state and
// leaves the wheel up.
void BonusSessionViewController::handleOnShopTransactionCompleted(const std::string&) {
    play("dinheiro");
    finishWaitingState();
    ShopManager::sharedShopManager().scheduleFutureOffer();
    finishBonusSession();
}

void BonusSessionViewController::handleOnShopTransactionFailed(const std::string&) { finishWaitingState(); }

}  // namespace qm
