/*
 * Runs a round of a six-sector prize wheel: picks three prizes, turns the wheel, ends it at a
 * steered position and hands out what lies there. The pure rules come first and touch no screen;
 * the class feeds them clock readings and applies their answers. A round goes armWheel,
 * startWheel, stopWheel, then the repeating checkWheel until the target is reached, then
 * handleSpinEnded, which branches to handleLost or handleWon. Positions exist in two forms: a
 * fraction of a turn that grows with time, and degrees that fall from 360 to 0 over the same turn.
 * Timers capture the object, so stopTimers has to run before it goes away.
 */
#include "game/screens/shop/PrizeWheel.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/Clock.h"
#include "core/Log.h"
#include "core/NotificationCenter.h"
#include "core/Random.h"
#include "game/records/Chapter.h"
#include "game/records/RecordsManager.h"
#include "game/screens/common/OverlayScreen.h"
#include "game/services/ChapterUnlockRules.h"
#include "game/shop/ShopManager.h"
#include "game/support/SoundManager.h"
#include "ui/AffineTransform.h"
#include "ui/AlertView.h"
#include "ui/Button.h"
#include "ui/Control.h"
#include "ui/ImageAsset.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/LayoutBindings.h"
#include "ui/View.h"
#include "ui/ViewAnimation.h"

namespace qm {
namespace wheel_rules {
namespace {

// Both bounds are excluded by inside(), so 23.5 itself is not a losing position and falls to the
// neighbouring prize.
struct Range {
    double low, high;
};
// The narrow losing sectors: 13 degrees centred on 30, 90, ..., 330.
constexpr Range kLosing[] = {{23.5, 36.5},   {83.5, 96.5},   {143.5, 156.5},
                             {203.5, 216.5}, {263.5, 276.5}, {323.5, 336.5}};

bool inside(double x, Range r) { return x > r.low && x < r.high; }
bool onLosingSector(double theta) {
    for (Range r : kLosing)
        if (inside(theta, r)) return true;
    return false;
}

}  // namespace

// The row number in the table is the prize kind, so rows must stay in the order of the cases in
// handleWon. A type outside 0 to 7 returns before the lookup and leaves the texts and images
// untouched.
void completeRewardInformation(WheelReward& reward) {
    struct Look {
        const char *description, *icon, *wheel, *selected;
    };
    static const Look looks[] = {
        {"Unlock next chapter", "bonus_icon02.png", "premio02.png", "premio02_g.png"},
        {"Get 3 new stars ", "bonus_icon04.png", "premio04.png", "premio04_g.png"},
        {"Get 1 'Play on' for Army missions", "bonus_icon03.png", "premio03.png", "premio03_g.png"},
        {"Psycho weapon with 50% OFF", "bonus_icon01.png", "premio01.png", "premio01_g.png"},
        {"Shotgun sniper with 50% OFF", "bonus_icon01.png", "premio01.png", "premio01_g.png"},
        {"Exclusive fast reload for all guns!", "bonus_icon05.png", "premio05.png", "premio05_g.png"},
        {"Get Psycho weapon FOR FREE!", "bonus_icon06.png", "premio06.png", "premio06_g.png"},
        {"Get Shotgun sniper FOR FREE!", "bonus_icon06.png", "premio06.png", "premio06_g.png"},
    };
    if (reward.type < 0 || reward.type > 7) return;
    const Look& look = looks[reward.type];
    reward.description = look.description;
    reward.icon = look.icon;
    reward.wheel = look.wheel;
    reward.selected = look.selected;
}

// Takes the whole turns off and scales the rest to 0 up to 1. With 0.8 s a turn, 2.0 s is two full
// turns (1.6 s) plus 0.4 s, giving 0.5.
double turnFraction(double elapsed) {
    return (elapsed - std::trunc(elapsed / kTurnSeconds) * kTurnSeconds) / kTurnSeconds;
}

// Does not clamp: an x outside the real range lands outside the shown range. realMin and realMax
// must differ, or the division has no useful result.
double linearMap(double x, double realMin, double realMax, double shownMin, double shownMax) {
    return shownMin + (x - realMin) * (shownMax - shownMin) / (realMax - realMin);
}

// Takes and returns degrees. Because degrees fall as the wheel turns, a smaller result lies ahead
// of the wheel and a larger one behind it. The result can drop below 0, which the later steps
// accept as a position just past the end of the turn.
double steer(double h, Steering mode) {
    switch (mode) {
    case Steering::Win:
        // Going 15 degrees on always clears a 13 degree losing sector: 30 becomes 15, which is the
        // easy sector 1.
        if (inside(h, {23.5, 36.5}) || inside(h, {83.5, 96.5}) || inside(h, {143.5, 156.5}) ||
            inside(h, {263.5, 276.5}) || inside(h, {323.5, 336.5}))
            return h - 15;
        // This losing sector borders the hard prize, and h - 15 would end up in it (210 would give
        // 195). Adding 13 goes to the other side instead, so 210 becomes 223 in the easy sector 5.
        if (inside(h, {203.5, 216.5})) return h + 13;
        // The hard sector moves one whole sector on, from 180 to 120, which is the easy sector 3.
        if (h >= 156.5 && h <= 203.5) return h - 60;
        // The nearer half of each medium sector is pushed past the losing sector into an easy one:
        // 50 becomes 12 and 290 becomes 252. At 36.5 the result is -1.5, which classify still
        // reads as sector 1. The other halves stay medium, so medium prizes remain possible but
        // rarer.
        if ((h >= 36.5 && h <= 60) || (h >= 276.5 && h <= 300)) return h - 38;
        return h;
    case Steering::Lose: {
        if (onLosingSector(h)) return h;
        struct Row {
            double below, inMin, inMax, outMin, outMax;
        };
        // Each row squeezes the gap between two losing sectors into the losing sector ahead of it,
        // kept half a degree or more inside its edges. For h = 60 the second row gives 24 + 23.5 *
        // 12 / 47 = 30. The first row wraps round zero, so 0 becomes 330. Rows are tried in order
        // of their upper limit, and the last limit catches everything left.
        static const Row rows[] = {{30, 0, 23.5, 330, 336},          {90, 36.5, 83.5, 24, 36},
                                   {150, 96.5, 143.5, 84, 96},        {210, 156.5, 203.5, 144, 156},
                                   {270, 216.5, 263.5, 204, 216},     {330, 276.5, 323.5, 264, 276},
                                   {1e9, 336.5, 360, 324, 330}};
        for (const Row& row : rows)
            if (h < row.below) return linearMap(h, row.inMin, row.inMax, row.outMin, row.outMax);
        return h;
    }
    case Steering::NoHard:
        return (h >= 156.5 && h <= 203.5) ? h - 60 : h;
    case Steering::None:
        break;
    }
    return h;
}

// The losing test has to come first, since the prize ranges below overlap the losing sectors.
// Sectors are 60 degrees wide and centred on 0, 60, 120 and so on; the later tests rely on the
// earlier ones, so 60 reaches sector 2 only after sectors 1 and 3 are ruled out. What remains
// around 180 is the hard sector 4. These sector numbers must agree with rewardOfSector.
Stop classify(double theta) {
    if (onLosingSector(theta)) return {0, 0};
    if (theta < 30 || theta > 330) return {1, 1};
    if (theta > 90 && theta < 150) return {1, 3};
    if (theta > 210 && theta < 270) return {1, 5};
    if (theta < 90) return {2, 2};
    if (theta > 270) return {2, 6};
    return {3, 4};
}

bool reachesTarget(double p, double t) {
    // The unset target is -1, so a wheel without a stop press never ends here. Real targets may be
    // slightly above 1 but not this far below 0.
    if (t <= -0.1) return false;
    // The first part is the plain case of having passed the target, except late in a turn with a
    // target early in the next: p = 0.95 and t = 0.08 must run on through zero. The second part
    // catches a target near the end of the turn that a tick stepped over, such as t = 0.99 seen at
    // p = 0.01. It also ends targets above 1, which p itself never reaches.
    return (p > t && (p < 0.7 || t > 0.2)) || (p < 0.2 && t > 0.7);
}

// Works on ladder slots and turns them into kinds only at the end, since slot order is value order
// and kind numbers are not. With everything available and preferred slots 4, 3, 2, slot 4 is taken
// and shuts out 3, the second pick falls back to slot 0, and the third takes 2. Sorted, that is 0,
// 2, 4, or kinds 0, 2 and 3.
std::array<int, 3> chooseKinds(std::array<bool, kLadderSlots> available, std::array<int, 3> preferred) {
    std::array<int, 3> slots = {-1, -1, -1};  // -1: no slot, the Play On prize
    auto slotOf = [](int kind) {
        for (int s = 0; s < kLadderSlots; ++s)
            if (kLadderKinds[size_t(s)] == kind) return s;
        return 2;
    };
    auto take = [&](int which) {
        int slot = preferred[size_t(which)];
        // A preferred slot that is out of range or no longer available falls back to the lowest
        // available one. When nothing is left the entry stays -1 and becomes the Play On prize.
        if (slot < 0 || slot >= kLadderSlots || !available[size_t(slot)]) {
            slot = -1;
            for (int s = 0; s < kLadderSlots; ++s)
                if (available[size_t(s)]) {
                    slot = s;
                    break;
                }
        }
        if (slot < 0) return;
        slots[size_t(which)] = slot;
        available[size_t(slot)] = false;
        // Slots 3 and 4 are the two discounts and 6 and 7 the two free weapons; one wheel carries
        // at most one of each pair.
        if (slot == 3 || slot == 4) available[3] = available[4] = false;
        if (slot == 6 || slot == 7) available[6] = available[7] = false;
    };
    // The prizes in ladder order: easy the lowest slot, hard the highest.
    auto reorder = [&](size_t count) {
        std::array<int, 3> order = slots;
        // Empty entries count as the Play On slot while sorting, so they land at that prize's
        // value instead of in front of everything.
        for (auto& s : order)
            if (s < 0) s = slotOf(2);
        std::sort(order.begin(), order.begin() + long(count));
        for (size_t i = 0; i < count; ++i) slots[i] = order[i];
    };
    take(0);
    take(1);
    reorder(2);
    take(2);
    reorder(3);
    std::array<int, 3> kinds{};
    for (size_t i = 0; i < 3; ++i) kinds[i] = slots[i] < 0 ? 2 : kLadderKinds[size_t(slots[i])];
    return kinds;
}

// At an hour or more the seconds are dropped: 11100 s reads 3h 05m. Below that, 3549 s reads 59m
// 09s. Fractions are cut off, not rounded, so 3599.9 s still shows 59m 59s.
std::string countdownText(double remaining, int coins) {
    const int hours = int(std::trunc(remaining / 3600));
    const int minutes = int(std::trunc((remaining - 3600.0 * hours) / 60));
    char text[96];
    if (hours >= 1) {
        std::snprintf(text, sizeof text, "Wait %dh %02dm to collect %d coins", hours, minutes, coins);
    } else {
        const int seconds = int(std::trunc(remaining - 3600.0 * hours - 60.0 * minutes));
        std::snprintf(text, sizeof text, "Wait %dm %02ds to collect %d coins", minutes, seconds, coins);
    }
    return text;
}

// Pulls the tap towards the inside of the sector it fell in, so the wheel does not rest near a
// border. Phases below 0.2 are lifted by a turn to join the sector that spans zero: 0.15 becomes
// 1.15 and maps to 0.125.
double bonusRoundTarget(double c) {
    if (c < 0.2) c += 1;
    struct Row {
        double upTo;
        bool inclusive;
        double a, b, c0, d0;
    };
    // The inclusive flag matters at 0.4, 0.7 and 0.9, where the two neighbouring rows lead to
    // different sectors: exactly 0.4 goes to 0.35, while a little more goes to about 0.55.
    static const Row rows[] = {{0.3, false, 0.2, 0.3, 0.25, 0.3}, {0.4, true, 0.3, 0.4, 0.3, 0.35},
                               {0.6, false, 0.4, 0.6, 0.55, 0.6}, {0.7, true, 0.6, 0.7, 0.6, 0.65},
                               {0.8, false, 0.7, 0.8, 0.75, 0.8}, {0.9, true, 0.8, 0.9, 0.8, 0.85},
                               {1.1, false, 0.9, 1.1, 0.05, 0.1}};
    for (const Row& row : rows)
        if (c < row.upTo || (row.inclusive && c == row.upTo)) return linearMap(c, row.a, row.b, row.c0, row.d0);
    return linearMap(c, 1.1, 1.2, 0.1, 0.15);
}

// The targets from bonusRoundTarget fall between 0.05 and 0.15, 0.25 and 0.35, 0.55 and 0.65, or
// 0.75 and 0.85, so none of them meets a bound of this test.
int bonusRoundDiscount(double p) { return ((p > 0.2 && p < 0.4) || (p > 0.7 && p < 0.9)) ? 40 : 50; }

const char* bonusRoundLitImage(double p) {
    if (p < 0.2) return "spin_wheel_50a.png";
    if (p < 0.4) return "spin_wheel_40a.png";
    if (p < 0.7) return "spin_wheel_50b.png";
    return "spin_wheel_40b.png";
}

}  // namespace wheel_rules

namespace {

RecordsManager& record() { return RecordsManager::sharedRecordsManager(); }
void play(const char* sound) { SoundManager::playSoundFileFormatInLoop(sound, "wav", false); }
bool tablet() { return overlayIsOnTablet(); }
// Font sizes come in pairs, tablet first, and a label that was not bound is skipped.
void setFont(const std::shared_ptr<Label>& label, const char* name, float tabletSize, float phoneSize) {
    if (label) label->setFont(Font{name, tablet() ? tabletSize : phoneSize});
}

}  // namespace

PrizeWheel::PrizeWheel() = default;

// The timer callbacks hold a plain this, so they must be cancelled before the object is gone.
PrizeWheel::~PrizeWheel() { stopTimers(); }

// The names are looked up in the layout, so each string has to match its outlet or action there.
// The table is built on the first call and shared by all wheels.
const LayoutBindings& PrizeWheel::bindings() {
    using W = PrizeWheel;
    static const LayoutBindings b = LayoutBindings()
                                        .outlet("wheel", &W::wheel)
                                        .outlet("reward1", &W::reward1)
                                        .outlet("reward2", &W::reward2)
                                        .outlet("reward3", &W::reward3)
                                        .outlet("reward4", &W::reward4)
                                        .outlet("reward5", &W::reward5)
                                        .outlet("reward6", &W::reward6)
                                        .outlet("bt_spin", &W::bt_spin)
                                        .outlet("bt_get", &W::bt_get)
                                        .outlet("bt_done", &W::bt_done)
                                        .outlet("rewardList", &W::rewardList)
                                        .outlet("lb_reward1", &W::lb_reward1)
                                        .outlet("lb_reward2", &W::lb_reward2)
                                        .outlet("lb_reward3", &W::lb_reward3)
                                        .outlet("icon_reward1", &W::icon_reward1)
                                        .outlet("icon_reward2", &W::icon_reward2)
                                        .outlet("icon_reward3", &W::icon_reward3)
                                        .outlet("rewardResult", &W::rewardResult)
                                        .outlet("lb_resultTitle", &W::lb_resultTitle)
                                        .outlet("lb_resultText", &W::lb_resultText)
                                        .outlet("rewardOffer", &W::rewardOffer)
                                        .outlet("lb_offerTitle", &W::lb_offerTitle)
                                        .outlet("lb_offerText", &W::lb_offerText)
                                        .outlet("vi_loading", &W::vi_loading)
                                        .action("clickedGet", &W::clickedGet)
                                        .action("clickedDone", &W::clickedDone);
    return b;
}

// Uses the monotonic clock, so changing the device's time does not move a turning wheel.
double PrizeWheel::now() const { return RunLoop::main().clock().monotonic(); }

// An id of 0 means no timer is pending. Clearing the ids makes repeated calls harmless.
void PrizeWheel::stopTimers() {
    RunLoop& loop = RunLoop::main();
    for (TimerId* id : {&timer_, &roundOverTimer_}) {
        if (*id) loop.cancel(*id);
        *id = 0;
    }
    for (TimerId& id : blinkTimers_) {
        if (id) loop.cancel(id);
        id = 0;
    }
}

// Resets a round completely. Timers go first, so that a blink or a delayed roundOver from the last
// round cannot touch the new one. The prizes must be chosen before the two update calls, which
// only display them.
void PrizeWheel::armWheel() {
    stopTimers();
    spinStarted = spinStopped = -1;
    porcentagemExibida = -1;
    resultShown_ = false;
    if (bt_spin) {
        bt_spin->setBackgroundImageForState(ImageAsset::named("spin_btn_start.png"), ControlStateNormal);
        bt_spin->setUserInteractionEnabled(true);
    }
    wheelON = false;
    choosePossibleRewards();
    updateIconsAndDescriptions();
    updateWheel();
}

// Finds the lowest chapter from 1 to 13 that has an unlock pass, exists in the record and is still
// locked. With none it stays -1, which takes the chapter prize off the ladder.
void PrizeWheel::updateChapterToBeUnlocked() {
    chapterToBeUnlocked = -1;
    const ChapterList& chapters = record().chapters();
    for (int c = 1; c <= 13; ++c) {
        if (!unlockPassForChapter(c)) continue;  // not in the record
        if (size_t(c) <= chapters.size() && chapters[size_t(c - 1)] && !chapters[size_t(c - 1)]->isUnlocked()) {
            chapterToBeUnlocked = c;
            return;
        }
    }
}

void PrizeWheel::choosePossibleRewards() {
    updateChapterToBeUnlocked();
    RecordsManager& r = record();
    const bool magicFree = !r.unlocked_magic(), psychoFree = !r.unlocked_psycho();
    // Listed in ladder slot order, not by kind: slot 3 is kind 4 and slot 4 is kind 3, hence
    // magicFree before psychoFree, and the same again for slots 6 and 7. Play On is always
    // available. The limit of 36 matches handleWon, which can fill 13 chapters to 3 stars, 39 in
    // all, less the 3 of the prize.
    const std::array<bool, wheel_rules::kLadderSlots> available = {
        chapterToBeUnlocked >= 1, nEstrelas() <= 36, true, magicFree, psychoFree, !r.wonFastReload(),
        magicFree, psychoFree};
    // A single random bit is passed on; the derived screen decides in preferredSlots what it
    // changes.
    const bool bit = (Random::shared().next() & 1u) != 0;
    const std::array<int, 3> kinds = wheel_rules::chooseKinds(available, preferredSlots(bit));
    rewardEasy = WheelReward{kinds[0], {}, {}, {}, {}};
    rewardMedium = WheelReward{kinds[1], {}, {}, {}, {}};
    rewardHard = WheelReward{kinds[2], {}, {}, {}, {}};
    for (WheelReward* reward : {&rewardEasy, &rewardMedium, &rewardHard}) wheel_rules::completeRewardInformation(*reward);
}

void PrizeWheel::updateIconsAndDescriptions() {
    const std::shared_ptr<Label> labels[] = {lb_reward1, lb_reward2, lb_reward3};
    const std::shared_ptr<ImageView> icons[] = {icon_reward1, icon_reward2, icon_reward3};
    const WheelReward* rewards[] = {&rewardEasy, &rewardMedium, &rewardHard};
    for (size_t i = 0; i < 3; ++i) {
        if (labels[i]) {
            labels[i]->setText(rewards[i]->description);
            setFont(labels[i], "Arvo-BoldItalic", 19, 11);
        }
        if (icons[i]) icons[i]->setImageNamed(rewards[i]->icon);
    }
    setFont(lb_resultText, "Arvo-Italic", 23, 13);
    setFont(lb_offerText, "Arvo-Italic", 23, 13);
    setFont(lb_resultTitle, "Arvo-BoldItalic", 28, 16);
    setFont(lb_offerTitle, "Arvo-BoldItalic", 28, 16);
    for (const auto& panel : {rewardList, rewardResult, rewardOffer}) {
        if (!panel) continue;
        // A fade from the last round may still be running, so it is removed before the opacity is
        // put back to 1.
        panel->removeAllAnimations();
        panel->setAlpha(1);
    }
    if (rewardList) rewardList->setHidden(false);
    if (rewardResult) rewardResult->setHidden(true);
    if (rewardOffer) rewardOffer->setHidden(true);
}

std::shared_ptr<ImageView> PrizeWheel::sectorView(int sector) const {
    const std::shared_ptr<ImageView> views[] = {reward1, reward2, reward3, reward4, reward5, reward6};
    return sector >= 1 && sector <= 6 ? views[sector - 1] : nullptr;
}

// Sector 4 is hard, 2 and 6 are medium, 1, 3 and 5 easy. A number outside 1 to 6 also gets the
// easy prize, so callers check sectorView first or stay in range.
const WheelReward& PrizeWheel::rewardOfSector(int sector) const {
    if (sector == 4) return rewardHard;
    if (sector == 2 || sector == 6) return rewardMedium;
    return rewardEasy;
}

void PrizeWheel::updateWheel() {
    for (int sector = 1; sector <= 6; ++sector)
        if (auto view = sectorView(sector)) view->setImageNamed(rewardOfSector(sector).wheel);
    drawWheel(0);
}

// The angle is in radians. Each sector image is turned with the wheel plus 60 degrees for each
// step, so sector 4 sits opposite sector 1.
void PrizeWheel::drawWheel(double angle) {
    lastAngle = angle;
    if (wheel) wheel->setTransform(AffineTransform::rotation(float(angle)));
    for (int k = 1; k <= 6; ++k)
        if (auto view = sectorView(k)) view->setTransform(AffineTransform::rotation(float(angle + (k - 1) * M_PI / 3)));
}

// Expects a wheel fresh from armWheel. With an old target left in porcentagemExibida the spin
// would end by itself, and with spinStopped still set the stop press would be ignored.
void PrizeWheel::startWheel() {
    spinStarted = now();
    resultShown_ = false;
    // Draws the first frame at once instead of waiting for the first tick.
    checkWheel();
    if (timer_) RunLoop::main().cancel(timer_);
    timer_ = RunLoop::main().every(0.01, [this] { checkWheel(); });
    if (bt_spin) bt_spin->setBackgroundImageForState(ImageAsset::named("spin_btn_stop.png"), ControlStateNormal);
}

// Only the first press during a spin counts. A press 0.2 s after the start gives g = 0.25 and h =
// 270; Steering::Win turns that into 255, stored as 1 - 255 / 360, about 0.29. The wheel keeps its
// speed and checkWheel ends it on passing that fraction.
void PrizeWheel::stopWheel() {
    if (!(spinStarted >= 0 && spinStopped < 0)) return;
    spinStopped = now();
    const double g = wheel_rules::turnFraction(spinStopped - spinStarted);
    const double h = (1 - g) * 360;
    const double target = wheel_rules::steer(h, steeringAtStop());
    porcentagemExibida = 1 - target / 360;
    QM_LOG_INFO("prize wheel: stop pressed at %.1f degrees, stops at %.1f", h, target);
}

// Runs on every tick and takes the position from the clock, so late or missed ticks do not slow
// the wheel down.
void PrizeWheel::checkWheel() {
    if (spinStarted < 0) return;
    const double p = wheel_rules::turnFraction(now() - spinStarted);
    const double t = porcentagemExibida;
    if (wheel_rules::reachesTarget(p, t)) {
        // The repeating timer is stopped before the result is handled, or the next tick would
        // award the prize again.
        if (timer_) RunLoop::main().cancel(timer_);
        timer_ = 0;
        if (bt_spin) bt_spin->setUserInteractionEnabled(false);
        handleSpinEnded(t * 2 * M_PI);
        // Draws the target and not p, which is already a little past it, so the picture agrees
        // with the sector that was judged.
        drawWheel(t * 2 * M_PI);
        return;
    }
    drawWheel(p * 2 * M_PI);
}

// Turns the drawing angle back into degrees, which recovers the steered target. selected must be
// set before handleWon logs it and performAnimation lights that sector.
void PrizeWheel::handleSpinEnded(double angle) {
    resultShown_ = true;
    const double theta = 360 * (1 - angle / (2 * M_PI));
    const wheel_rules::Stop stop = wheel_rules::classify(theta);
    if (stop.prize == 0) {
        handleLost();
        return;
    }
    selected = stop.sector;
    storeResult(stop.prize);
    handleWon(stop.prize == 1 ? rewardEasy.type : stop.prize == 2 ? rewardMedium.type : rewardHard.type);
    performAnimation();
}

// The list fades out over 0.4 s and is then hidden; the panel starts 0.2 s later, so the two
// overlap. The animations hold weak pointers and do nothing once the views are gone.
void PrizeWheel::fadeToPanel(const std::shared_ptr<View>& panel) {
    if (rewardList) {
        std::weak_ptr<View> list = rewardList;
        AnimationOptions out;
        out.duration = 0.4;
        out.curve = AnimationCurve::EaseIn;
        ViewAnimation::animate(out, [list] {
            if (auto l = list.lock()) l->setAlpha(0);
        }, [list](bool) {
            if (auto l = list.lock()) l->setHidden(true);
        });
    }
    if (panel) {
        panel->setAlpha(0);
        panel->setHidden(false);
        std::weak_ptr<View> shown = panel;
        AnimationOptions in;
        in.duration = 0.4;
        in.delay = 0.2;
        ViewAnimation::animate(in, [shown] {
            if (auto p = shown.lock()) p->setAlpha(1);
        });
    }
}

void PrizeWheel::scheduleRoundOver() {
    if (roundOverTimer_) RunLoop::main().cancel(roundOverTimer_);
    roundOverTimer_ = RunLoop::main().after(5.0, [this] {
        // The id is cleared first because roundOver may re-arm the wheel, and stopTimers should
        // not cancel a timer that has already fired.
        roundOverTimer_ = 0;
        roundOver();
    });
}

// lostText is asked before storeResult(0), so the screen composes the text from its state before
// this loss is stored.
void PrizeWheel::handleLost() {
    if (lb_resultTitle) lb_resultTitle->setText("Try again...");
    if (lb_resultText) lb_resultText->setText(lostText());
    fadeToPanel(rewardResult);
    play("jackPotLosing");
    storeResult(0);
    QM_LOG_INFO("prize wheel: lost");
    scheduleRoundOver();
}

// Grants the prize, saves the record, then tells the world screens and shows a panel. The two
// discounts, kinds 3 and 4, grant nothing yet: they show the offer and start no round-over timer,
// so the offer stays until the player buys or leaves.
void PrizeWheel::handleWon(int kind) {
    rewardSelected = kind;
    if (rewardResult) rewardResult->setAlpha(0);
    if (rewardOffer) rewardOffer->setAlpha(0);
    RecordsManager& r = record();
    std::string text;
    char line[96];
    switch (kind) {
    case 0:
        // chapterToBeUnlocked is at least 1 here, since the kind is only available when a locked
        // chapter was found.
        r.setUnlocked_chapter_forced(chapterToBeUnlocked);
        std::snprintf(line, sizeof line, "You've just unlocked chapter %d!", chapterToBeUnlocked);
        text = line;
        break;
    case 1: {
        int added = 0;
        ChapterList& chapters = r.chapters();
        // Fills the earliest chapters first, up to 3 stars each. Chapters holding 2, 1 and 3 stars
        // end as 3, 3 and 3, which uses up the prize.
        for (size_t c = 0; c < 13 && c < chapters.size() && added < 3; ++c) {
            if (!chapters[c]) continue;
            while (chapters[c]->nStars() < 3 && added < 3) {
                chapters[c]->setNStars(chapters[c]->nStars() + 1);
                ++added;
            }
        }
        text = "You've just got 3 stars for free!";
        break;
    }
    case 2:
        // The prize is given by counting one Play On less as used.
        r.setPlayOnUsed(r.playOnUsed() - 1);
        text = "You got 1 Play On for army missions";
        break;
    case 3:
        text = "Get Psycho gun now";
        break;
    case 4:
        text = "Get Shotgun now";
        break;
    case 5:
        r.setWonFastReload(true);
        text = "Now all weapons have fast reload!";
        break;
    case 6:
        r.setUnlocked_psycho(true);
        r.setAim(5);
        text = "You unlocked Psycho gun for free!";
        break;
    case 7:
        r.setUnlocked_magic(true);
        r.setAim(4);
        text = "You unlocked Shotgun sniper for free!";
        break;
    default:
        break;
    }
    std::shared_ptr<View> panel;
    if (kind == 3 || kind == 4) {
        if (lb_offerTitle) lb_offerTitle->setText("50% OFF!!");
        if (lb_offerText) lb_offerText->setText(text);
        panel = rewardOffer;
    } else {
        if (lb_resultTitle) lb_resultTitle->setText("Congratulations");
        if (lb_resultText) lb_resultText->setText(text);
        panel = rewardResult;
        scheduleRoundOver();
    }
    r.save();
    QM_LOG_INFO("prize wheel: won prize kind %d (sector %d)", kind, selected);
    // Posted after the save and only for prizes that change chapters or stars.
    if (kind == 0 || kind == 1) NotificationCenter::defaultCenter().post("UpdateWorlds", this);
    fadeToPanel(panel);
}

// One toggle at once and four timed ones make five, an odd number, so the winning sector is left
// showing its selected image.
void PrizeWheel::performAnimation() {
    play("jackPotSuccess");
    toggleWheel();
    const double at[] = {0.8, 1.4, 2.2, 2.8};
    for (size_t i = 0; i < 4; ++i) {
        if (blinkTimers_[i]) RunLoop::main().cancel(blinkTimers_[i]);
        blinkTimers_[i] = RunLoop::main().after(at[i], [this, i] {
            blinkTimers_[i] = 0;
            toggleWheel();
        });
    }
}

// wheelON tells whether the selected image is showing now. Without a valid sector it returns
// before flipping the flag, so flag and picture stay in step.
void PrizeWheel::toggleWheel() {
    auto view = sectorView(selected);
    if (!view) return;
    const WheelReward& reward = rewardOfSector(selected);
    view->setImageNamed(wheelON ? reward.wheel : reward.selected);
    wheelON = !wheelON;
}

// Does something only for the two discount kinds, with the ownership of that same weapon passed
// along.
void PrizeWheel::clickedGet(View*) {
    if (rewardSelected == 3)
        buyProductWithUnlocked(ShopManager::productIdForWord("psychosniper50"), record().unlocked_psycho());
    else if (rewardSelected == 4)
        buyProductWithUnlocked(ShopManager::productIdForWord("magicsniper50"), record().unlocked_magic());
}

void PrizeWheel::buyProductWithUnlocked(const std::string& productId, bool owned) {
    if (owned) {
        play("loading_2");
        return;
    }
    // The waiting view is shown before the purchase starts, so an answer that arrives during the
    // call can still hide it.
    enterWaitingState();
    ShopManager::sharedShopManager().buyProductFromExternalSourceWithListener(productId, purchaseListener());
    play("loading_8");
}

void PrizeWheel::clickedDone(View*) {
    play("loading_2");
    AlertView::create("Are you sure?", "If you leave this screen, the offer won't be valid anymore!", this,
                      "Back to offer", {"Leave screen"})
        ->show();
}

void PrizeWheel::alertViewClickedButtonAtIndex(AlertView&, int buttonIndex) {
    // Index 1 is the leave button; any other answer keeps the offer open.
    if (buttonIndex != 1) return;
    play("loading_2");
    offerLeft();
}

void PrizeWheel::enterWaitingState() {
    if (vi_loading) vi_loading->setHidden(false);
}

void PrizeWheel::finishWaitingState() {
    if (vi_loading) vi_loading->setHidden(true);
}

}  // namespace qm
