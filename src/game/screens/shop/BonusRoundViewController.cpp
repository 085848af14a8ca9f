/*
 * Turns the wheel by the clock, one turn a second, and hands the discount it stops on to the game
 * screen. The first tap notes the start and sets a repeating timer; the second fixes the target,
 * and checkWheel goes on turning until the wheel gets there, then starts the blinking and the
 * delayed move to the shop. The phase of the round lies in spinStarted, spinStopped and
 * porcentagemExibida, where -1 means "not yet".
 */
#include "game/screens/shop/BonusRoundViewController.h"

#include <cmath>

#include "core/Clock.h"
#include "core/Log.h"
#include "game/engine/GameScreen.h"
#include "game/screens/shop/PrizeWheel.h"
#include "libs/analytics/GameAnalytics.h"
#include "game/support/SoundManager.h"
#include "game/support/Utils.h"
#include "ui/AffineTransform.h"
#include "ui/Button.h"
#include "ui/Control.h"
#include "ui/ImageAsset.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/LayoutBindings.h"
#include "ui/View.h"

namespace qm {
namespace {

double now() { return RunLoop::main().clock().monotonic(); }
// The fraction of a turn reached after so many seconds: 3.25 s is three full turns and 0.25.
double phase(double seconds) { return seconds - std::floor(seconds); }

}  // namespace

BonusRoundViewController::~BonusRoundViewController() { stopTimers(); }

const LayoutBindings& BonusRoundViewController::layoutBindings() const {
    using B = BonusRoundViewController;
    static const LayoutBindings bindings = LayoutBindings()
                                               .outlet("lb_spinToWin", &B::lb_spinToWin)
                                               .outlet("wheel", &B::wheel)
                                               .outlet("bt_spin", &B::bt_spin)
                                               .action("clickedSpin", &B::clickedSpin);
    return bindings;
}

// The timer callbacks capture this, so they must be cancelled before the screen goes. An id of 0
// means no timer, which makes repeated calls harmless.
void BonusRoundViewController::stopTimers() {
    RunLoop& loop = RunLoop::main();
    for (TimerId* id : {&timer_, &shopTimer_}) {
        if (*id) loop.cancel(*id);
        *id = 0;
    }
    for (TimerId& id : blinkTimers_) {
        if (id) loop.cancel(id);
        id = 0;
    }
}

// The instance is reused between rounds. Without the reset to -1 both tests in clickedSpin would
// fail and the wheel would ignore taps.
void BonusRoundViewController::viewWillAppear(bool) {
    stopTimers();
    spinStarted = spinStopped = porcentagemExibida = -1;
    angle = 0;
    lb_spinToWin->setFont(Font{"Arvo-BoldItalic", overlayIsOnTablet() ? 23.0f : 13.0f});
    bt_spin->setBackgroundImageForState(ImageAsset::named("spin_btn_start.png"), ControlStateNormal);
    bt_spin->setUserInteractionEnabled(true);
    wheel->setImageNamed("spin_wheel.png");
    wheel->setTransform(AffineTransform::identity());
    wheelON = false;
    SoundManager::playMusic_Bonus();
}

void BonusRoundViewController::viewWillDisappear(bool) { stopTimers(); }

void BonusRoundViewController::goBonusRoundViewAnimated(bool) {
    if (!parent_) return;
    view()->setFrame({{0, 0}, {Utils::getScreenWidth(), Utils::getScreenHeight()}});
    showCentredFullScreen();
}

void BonusRoundViewController::removeBonusRoundViewAnimated(bool) {
    stopTimers();
    takeOffParent();
    SoundManager::stopMusic_Bonus();
}

// A third tap matches neither case and changes nothing. Started at 10.0 and stopped at 12.3, the
// wheel passes a phase of 0.3 to bonusRoundTarget.
void BonusRoundViewController::clickedSpin(View*) {
    if (spinStarted < 0 && spinStopped < 0) {
        spinStarted = now();
        setTimer();
        bt_spin->setBackgroundImageForState(ImageAsset::named("spin_btn_stop.png"), ControlStateNormal);
        GameAnalytics::sendEvent("BONUS_ROUND: Comecou a rodar");
        return;
    }
    if (spinStarted >= 0 && spinStopped < 0) {
        spinStopped = now();
        porcentagemExibida = wheel_rules::bonusRoundTarget(phase(spinStopped - spinStarted));
        QM_LOG_INFO("bonus round: stop tapped; the wheel stops at %.4f of a turn", porcentagemExibida);
    }
}

void BonusRoundViewController::setTimer() {
    checkWheel();
    if (timer_) RunLoop::main().cancel(timer_);
    timer_ = RunLoop::main().every(0.01, [this] { checkWheel(); });
}

// The angle comes from elapsed time, not from counting ticks, so a late tick does not slow the
// wheel: a phase of 0.25 is a quarter turn. Before the stop tap p is -1, and the turning lasts
// only while reachesTarget refuses it.
void BonusRoundViewController::checkWheel() {
    if (spinStarted < 0) return;
    const double c = phase(now() - spinStarted), p = porcentagemExibida;
    angle = 2 * M_PI * c;
    if (wheel_rules::reachesTarget(c, p)) {
        if (timer_) RunLoop::main().cancel(timer_);
        timer_ = 0;
        bt_spin->setUserInteractionEnabled(false);
        toggleWheel();
        // The wheel is lit at once, then goes off at 0.8, on at 1.4, off at 2.2 and on at 2.8, so
        // it is still lit when the shop opens at 3.6.
        const double at[] = {0.8, 1.4, 2.2, 2.8};
        for (size_t i = 0; i < 4; ++i)
            blinkTimers_[i] = RunLoop::main().after(at[i], [this, i] {
                blinkTimers_[i] = 0;
                toggleWheel();
            });
        shopTimer_ = RunLoop::main().after(3.6, [this] {
            shopTimer_ = 0;
            goToShop();
        });
        SoundManager::playSoundFileFormatInLoop("jackPotSuccess", "wav", false);
        // Snaps to the exact target, since a 10 ms tick covers about 3.6 degrees and may land
        // beside it.
        angle = 2 * M_PI * p;
        QM_LOG_INFO("bonus round: the wheel stopped on %d%% off", wheel_rules::bonusRoundDiscount(p));
    }
    wheel->setTransform(AffineTransform::rotation(float(angle)));
}

void BonusRoundViewController::toggleWheel() {
    if (wheelON) {
        wheel->setImageNamed("spin_wheel.png");
        wheelON = false;
    } else {
        wheel->setImageNamed(wheel_rules::bonusRoundLitImage(porcentagemExibida));
        wheelON = true;
    }
}

// Works the discount out from the same target that chose the lit picture. The event is sent even
// when the parent is not a GameScreen and no shop opens.
void BonusRoundViewController::goToShop() {
    const int discount = wheel_rules::bonusRoundDiscount(porcentagemExibida);
    if (auto* game = dynamic_cast<GameScreen*>(parent_)) game->goBonusRoundShopViewAnimatedWithDiscount(false, discount);
    char event[96];
    std::snprintf(event, sizeof event, "BONUS_ROUND: Mostrou loja apos gahar oferta de %d", discount);
    GameAnalytics::sendEvent(event);
}

}  // namespace qm
