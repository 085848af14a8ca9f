/*
 * Runs a full-screen prize wheel paid for with coins, which the player's record stores as spins.
 * Each appearance re-arms the wheel or schedules the screen's closing, then starts a one-second
 * timer that grants the daily coins when due and refreshes the countdown. A press on the spin
 * control either pays for a round and starts the wheel, stops a turning wheel, or opens a popup
 * offering a video, a pack or waiting. The round counter and the last stored result, both kept in
 * the record, decide how the stop is steered. The ad and shop callbacks arrive later and update
 * the same balance label.
 */
#include "game/screens/shop/BonusDailyViewController.h"

#include <cstdio>

#include "core/Format.h"
#include "core/Log.h"
#include "core/NotificationCenter.h"
#include "game/config/ABTestManagerSniper.h"
#include "game/config/UserRetentionManager.h"
#include "game/records/RecordsManager.h"
#include "game/services/ChapterUnlockRules.h"
#include "game/shop/ShopManager.h"
#include "game/support/SoundManager.h"
#include "game/support/Utils.h"
#include "game/time/NetworkTime.h"
#include "libs/ads/AdsControllerRewardedVideo.h"
#include "ui/AlertView.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/LayoutBindings.h"
#include "ui/View.h"

namespace qm {
namespace {

RecordsManager& record() { return RecordsManager::sharedRecordsManager(); }
int group(const char* key) { return ABTestManagerSniper::sharedABTestManager().getTestForTestKey(key); }
void play(const char* sound) { SoundManager::playSoundFileFormatInLoop(sound, "wav", false); }

std::string format(const char* pattern, int value) { return formatString(pattern, value); }

std::string packProduct() { return ShopManager::productIdForWord("dailybonus"); }

}  // namespace

BonusDailyViewController::BonusDailyViewController(ViewController* parent)
    : SharedOverlay("BonusDailyViewController", parent) {}

// The timer's callback holds a raw this, so it must be cancelled before the object goes. The ad
// delegate is removed by plain pointer, since shared_from_this can't produce an owner during
// destruction.
BonusDailyViewController::~BonusDailyViewController() {
    if (timerToGiveDailyBonus_) RunLoop::main().cancel(timerToGiveDailyBonus_);
    AdsControllerRewardedVideo::instance().removeRewardedVideoDelegate(this);
}

const LayoutBindings& BonusDailyViewController::layoutBindings() const {
    using B = BonusDailyViewController;
    // Built on the first call and shared by every instance. That works because the entries are
    // member pointers, tied to no particular screen.
    static const LayoutBindings bindings = LayoutBindings()
                                               .include(PrizeWheel::bindings())
                                               .outlet("lb_spinsRemaining", &B::lb_spinsRemaining)
                                               .outlet("lb_spinsPerRound", &B::lb_spinsPerRound)
                                               .outlet("img_spinsPerRound", &B::img_spinsPerRound)
                                               .outlet("vi_popup", &B::vi_popup)
                                               .outlet("lb_video", &B::lb_video)
                                               .outlet("lb_pack", &B::lb_pack)
                                               .outlet("lb_wait", &B::lb_wait)
                                               .outlet("bt_exit", &B::bt_exit)
                                               .outlet("bt_popupVideo", &B::bt_popupVideo)
                                               .outlet("bt_popupPack", &B::bt_popupPack)
                                               .outlet("bt_popupWait", &B::bt_popupWait)
                                               .outlet("bt_closePopup", &B::bt_closePopup)
                                               .action("clickedExit", &B::clickedExit)
                                               .action("clickedSpin", &B::clickedSpin)
                                               .action("clickedClosePopup", &B::clickedClosePopup)
                                               .action("clickedPopupVideo", &B::clickedPopupVideo)
                                               .action("clickedPopupPack", &B::clickedPopupPack)
                                               .action("clickedPopupWait", &B::clickedPopupWait);
    return bindings;
}

void BonusDailyViewController::viewDidLoad() {
    // Keeps a repeated load from registering the same delegate twice, which could report one video
    // more than once.
    if (listening_) return;
    listening_ = true;
    auto self = std::dynamic_pointer_cast<BonusDailyViewController>(shared_from_this());
    AdsControllerRewardedVideo::instance().addRewardedVideoDelegate(self);
}

// Clears a waiting state left from an earlier visit before anything else is set up. When
// resetWheel finds nothing to offer, the rest still runs, because the closing is only queued for a
// later turn of the loop.
void BonusDailyViewController::viewWillAppear(bool) {
    finishWaitingState();
    resetWheel();
    vi_popup->setHidden(true);
    setTimerToGiveDailyBonus();
    updateSpins();
    SoundManager::stopMusic_Menu();
    SoundManager::playMusic_Bonus();
}

void BonusDailyViewController::viewWillDisappear(bool) {
    stopTimers();
    if (timerToGiveDailyBonus_) RunLoop::main().cancel(timerToGiveDailyBonus_);
    // Zero means no timer is running; the destructor and setTimerToGiveDailyBonus both test for it
    // before cancelling.
    timerToGiveDailyBonus_ = 0;
}

// An open popup takes the press first, so one press closes it and the next leaves the screen. The
// result is true even when clickedExit refuses because the wheel is turning.
bool BonusDailyViewController::pressBack() {
    if (!vi_popup->isHidden()) clickedClosePopup();
    else clickedExit();
    return true;
}

void BonusDailyViewController::goBonusDailyViewAnimated(bool) {
    if (!parent_) return;
    view()->setFrame({{0, 0}, {Utils::getScreenWidth(), Utils::getScreenHeight()}});
    showCentredFullScreen();  // the whole screen either way: centring moves nothing
}

void BonusDailyViewController::removeBonusDailyViewAnimated(bool) {
    videoAsked_ = false;  // a video left unfinished pays nothing later
    takeOffParent();
    SoundManager::stopMusic_Bonus();
    SoundManager::playMusic_Menu();
}

// Both test groups must match and alreadyPlayed_kaldo must hold before the prizes are counted. The
// count starts at 1 and must reach 3. With psycho or magic still locked, 1 + 2 is enough by
// itself; with both unlocked, two of the other three conditions are needed.
bool BonusDailyViewController::isWheelOffered() {
    const int returnRate = group(kABTest_returnRateTest), noSoftCurrency = group(kABTest_NoSoftCurrencyMode);
    if (!(returnRate == 2 || returnRate == 3) || !(noSoftCurrency == 1 || noSoftCurrency == 3) ||
        !record().alreadyPlayed_kaldo())
        return false;
    const int laterHolidays = group(kABTest_unlockHolidaysLater);
    const int starLimit = (laterHolidays == 4 || laterHolidays == 5) ? 45 : 36;
    int possible = 1;
    // The limit itself still counts: with a limit of 36, 36 stars add one and 37 add nothing.
    if (nEstrelas() <= starLimit) ++possible;
    if (canOfferUnlockChapters()) ++possible;
    if (!(record().unlocked_psycho() && record().unlocked_magic())) possible += 2;
    if (!record().wonFastReload()) ++possible;
    return possible >= 3;
}

// Called on each appearance and after any completed purchase, since either moment may find fewer
// prizes left to offer than before.
void BonusDailyViewController::resetWheel() {
    if (isWheelOffered()) {
        armWheel();
        if (lb_spinsPerRound) lb_spinsPerRound->setHidden(false);
        if (img_spinsPerRound) img_spinsPerRound->setHidden(false);
        return;
    }
    QM_LOG_INFO("daily bonus: nothing left to offer; the screen closes");
    NotificationCenter::defaultCenter().post("UpdateDailyBonus", this);
    // Closed on the loop's next turn: this may run while the screen is still being shown.
    std::weak_ptr<BonusDailyViewController> self =
        std::dynamic_pointer_cast<BonusDailyViewController>(shared_from_this());
    // The weak pointer lets the queued closing do nothing if the screen has been destroyed by
    // then; capturing this would leave it dangling.
    RunLoop::main().post([self] {
        if (auto screen = self.lock()) screen->finishBonusDaily();
    });
}

void BonusDailyViewController::clickedExit(View*) {
    if (isTurning()) return;  // the round runs to its result first
    play("loading_2");
    finishBonusDaily();
}

// One control has two jobs: an armed wheel starts, a turning one is told to stop. Presses while it
// is already stopping are ignored, so a stop is requested once per round.
void BonusDailyViewController::clickedSpin(View*) {
    if (isArmed()) {
        if (record().spins() < kSpinsPerRound) {
            showPopup();
            return;
        }
        // Payment and round number are saved before the wheel moves, so leaving mid-round doesn't
        // return the coins. The counter must also rise first, because steeringAtStop and
        // preferredSlots expect the first round to be 1, not 0.
        record().setSpins(record().spins() - kSpinsPerRound);
        record().setSpinDailyBonusThisSession(record().spinDailyBonusThisSession() + 1);
        record().save();
        startWheel();
        if (lb_spinsPerRound) lb_spinsPerRound->setHidden(true);
        if (img_spinsPerRound) img_spinsPerRound->setHidden(true);
        updateSpins();
        QM_LOG_INFO("daily bonus: round %d starts; %d coins left", record().spinDailyBonusThisSession(),
                    record().spins());
        return;
    }
    if (isTurning() && !isStopping()) stopWheel();
}

// Order matters where conditions overlap. Round 4 is a Win even if the last stored result was 3,
// while round 3 or 5 after a result of 3 becomes Lose instead of NoHard. From round 6 on, only a
// last result of 3 steers the wheel.
wheel_rules::Steering BonusDailyViewController::steeringAtStop() const {
    const int s = record().spinDailyBonusThisSession(), w = record().wonLastDailyBonus();
    if (s == 1 || s == 4) return wheel_rules::Steering::Win;
    if (s == 2 || w == 3) return wheel_rules::Steering::Lose;
    if (s == 3 || s == 5) return wheel_rules::Steering::NoHard;
    return wheel_rules::Steering::None;
}

// The random bit shifts some of the slots. Round 1 gives {0, 1, 5} or {1, 2, 5}, round 2 gives {0,
// 3, 5} or {0, 4, 5}, and round 3 gives {1, 2, 6} or {1, 2, 7}.
std::array<int, 3> BonusDailyViewController::preferredSlots(bool randomBit) const {
    const int s = record().spinDailyBonusThisSession(), r = randomBit ? 1 : 0;
    if (s <= 1) return {r, r + 1, 5};
    if (s % 2 == 1) return {1, 2, 6 + r};
    return {0, 3 + r, 5};
}

// The value kept here is what steeringAtStop reads as the previous result in a later round.
void BonusDailyViewController::storeResult(int result) { record().setWonLastDailyBonus(result); }

std::weak_ptr<ShopEventListener> BonusDailyViewController::purchaseListener() {
    return std::dynamic_pointer_cast<BonusDailyViewController>(shared_from_this());
}

void BonusDailyViewController::showPopup() {
    lb_video->setText(format("Watch a video and get %d coin", kSpinsPerVideo));
    if (lb_pack) {
        const auto price = ShopManager::sharedShopManager().priceStringForProductID(packProduct());
        char text[128];
        // The price may be absent, in which case the text leaves it out. snprintf cuts a long
        // price to fit the buffer and still terminates the string.
        if (price)
            std::snprintf(text, sizeof text, "Get a pack with %d coins for %s", kSpinsPerPack, price->c_str());
        else
            std::snprintf(text, sizeof text, "Get a huge pack with %d coins", kSpinsPerPack);
        lb_pack->setText(text);
    }
    vi_popup->setHidden(false);
}

void BonusDailyViewController::clickedClosePopup(View*) { vi_popup->setHidden(true); }

void BonusDailyViewController::clickedPopupWait(View*) { vi_popup->setHidden(true); }

void BonusDailyViewController::clickedPopupVideo(View*) {
    if (AdsControllerRewardedVideo::instance().showOneVideoOnTopOfController(this)) {
        // Set only when a video was really shown, so a refused request can't make a later,
        // unrelated video pay here.
        videoAsked_ = true;
        SoundManager::stopMusic_Bonus();
        return;
    }
    AlertView::create("No videos available", "It is not possible to show a video right now. Please try again later.",
                      nullptr, "OK")
        ->show();
}

void BonusDailyViewController::clickedPopupPack(View*) {
    // The waiting state lasts until a transaction callback ends it or the screen appears again.
    // The popup stays open meanwhile, so after a failed purchase the player still has the other
    // choices.
    enterWaitingState();
    ShopManager::sharedShopManager().buyProductFromExternalSourceWithListener(packProduct(), purchaseListener());
    play("loading_8");
}

void BonusDailyViewController::watchedFullVideo() {
    // Every listener hears every finished video: only the one asked for here pays, once.
    if (!videoAsked_) return;
    // Cleared before paying, so a second report of the same video finds the flag down and adds
    // nothing.
    videoAsked_ = false;
    record().setSpins(record().spins() + kSpinsPerVideo);
    updateSpins();
    record().save();
    QM_LOG_INFO("daily bonus: a watched video pays %d coin; %d now", kSpinsPerVideo, record().spins());
    if (isOnTopOfParent()) SoundManager::playMusic_Bonus();
}

// Runs for any product, not just the pack, because another purchase can also change what the wheel
// may offer. No coins are added here: for the pack, updateSpins simply shows the balance again.
void BonusDailyViewController::handleOnShopTransactionCompleted(const std::string& productId) {
    play("dinheiro");
    finishWaitingState();
    ShopManager::sharedShopManager().scheduleFutureOffer();
    resetWheel();
    if (productId == packProduct()) {
        vi_popup->setHidden(true);
        updateSpins();
    }
}

void BonusDailyViewController::handleOnShopTransactionFailed(const std::string&) { finishWaitingState(); }

void BonusDailyViewController::updateSpins() {
    lb_spinsPerRound->setText(format("-%d", kSpinsPerRound));
    lb_spinsRemaining->setText(format("%d", record().spins()));
}

void BonusDailyViewController::setTimerToGiveDailyBonus() {
    if (timerToGiveDailyBonus_) RunLoop::main().cancel(timerToGiveDailyBonus_);
    // Checked at once so the countdown is right immediately instead of after the first second. The
    // earlier timer is cancelled first, so repeated appearances don't stack timers.
    checkGiveDailyBonus();
    timerToGiveDailyBonus_ = RunLoop::main().every(1.0, [this] { checkGiveDailyBonus(); });
}

// Seconds until the next grant, negative once it is overdue. With the last grant 100 seconds ago,
// the result is kSecondsBetweenGrants minus 100. Without retention data the last grant is taken as
// now, so the full interval remains and no coins are given.
double BonusDailyViewController::timeRemainingToGiveDailyBonus() const {
    const auto& retention = UserRetentionManager::current();
    const double last = retention ? retention->lastTimeOfferedDailyBonus().sinceReferenceDate : networkNow();
    return last + kSecondsBetweenGrants - networkNow();
}

void BonusDailyViewController::checkGiveDailyBonus() {
    double remaining = timeRemainingToGiveDailyBonus();
    if (remaining < 0) {
        giveBonusDaily();
        // Measured again because the grant has just moved the date; the old negative value would
        // otherwise reach the countdown text.
        remaining = timeRemainingToGiveDailyBonus();
    }
    if (lb_wait) lb_wait->setText(wheel_rules::countdownText(remaining, kSpinsPerDay));
}

void BonusDailyViewController::giveBonusDaily() {
    // The spins are saved before the date that says they were given.
    record().setSpins(record().spins() + kSpinsPerDay);
    // If the app stops between the two saves, the old date remains and the grant can repeat; the
    // reverse order could lose the coins.
    record().save();
    updateSpins();
    if (const auto& retention = UserRetentionManager::current()) {
        // The date becomes the present moment, not the old date plus one interval, so a player
        // away for several intervals receives one grant, not one for each.
        retention->setLastTimeOfferedDailyBonus(Value::Date{networkNow()});
        retention->save();
    }
    QM_LOG_INFO("daily bonus: %d coins for the day; %d now", kSpinsPerDay, record().spins());
}

}  // namespace qm
