// The map's rocket-parts machine: the spin and stop button, the reel's frames,
// the result and the prize and remaining views.
#include <array>
#include <memory>

#include "core/Clock.h"
#include "core/Log.h"
#include "core/Random.h"
#include "core/RunLoop.h"
#include "game/records/RecordsManager.h"
#include "game/screens/map/JackpotMachine.h"
#include "game/screens/map/WorldViewController.h"
#include "game/support/SoundManager.h"
#include "game/support/Utils.h"
#include "libs/analytics/GameAnalytics.h"
#include "ui/Button.h"
#include "ui/Control.h"
#include "ui/ImageAsset.h"
#include "ui/ImageView.h"
#include "ui/Label.h"

namespace qm {

using namespace jackpot_rules;
using W = WorldViewController;

namespace {

// These three helpers fetch the shared object on every call rather than keep a copy, so the rules
// below work on the current record and clock. draw has the plain function form that chooseTarget
// and winningSpin take as their source of random numbers.
RecordsManager& record() { return RecordsManager::sharedRecordsManager(); }
double now() { return RunLoop::main().clock().monotonic(); }
uint32_t draw() { return Random::shared().next(); }

// The index is the part number used throughout: 0 body, 1 scope, 2 amno, 3 grip. setOwned and the
// arrays of part views below follow the same order, so a change here has to be made in them too.
std::array<bool, kParts> owned() {
    const RecordsManager& r = record();
    return {r.unlocked_rocket_body(), r.unlocked_rocket_scope(), r.unlocked_rocket_amno(), r.unlocked_rocket_grip()};
}

// Marks one part as owned but does not save; checkJackpot saves once after the counters are
// updated as well. Any number other than 0, 1 or 2 falls to the grip, so the caller must pass a
// valid part.
void setOwned(int part) {
    RecordsManager& r = record();
    switch (part) {
    case 0: r.setUnlocked_rocket_body(true); break;
    case 1: r.setUnlocked_rocket_scope(true); break;
    case 2: r.setUnlocked_rocket_amno(true); break;
    default: r.setUnlocked_rocket_grip(true); break;
    }
}

// A modal view is revealed through showPopUp instead of being unhidden directly, while hiding goes
// straight to setHidden for modal and plain views alike. A null view is ignored.
void show(const std::shared_ptr<View>& view, bool shown) {
    if (view && shown && view->isModal()) WorldViewController::showPopUp(view.get());
    else if (view) view->setHidden(!shown);
}

void picture(const std::shared_ptr<ImageView>& view, const char* name) {
    if (view) view->setImage(ImageAsset::named(name));
}

}  // namespace

void W::showJackpotMachine() {
    const auto have = owned();
    if (have[0] && have[1] && have[2] && have[3]) {
        // Nothing is left to win: the machine is not offered.
        if (!record().unlocked_rocket()) {
            // The rocket flag is derived from the four part flags. If the parts are complete but
            // the flag is unset, it is brought into line here, and the save happens only when
            // something changed.
            record().setUnlocked_rocket(true);
            if (!record().save()) QM_LOG_ERROR("map: the record could not be saved after completing the rocket");
        }
        QM_LOG_INFO("map: every rocket part is owned; no jackpot machine");
        return;
    }
    // The reel is reset before the views appear, so the machine opens with its tiles, pictures and
    // button already in the starting state.
    resetJackpot();
    show(vi_jackpot, true);
    show(vi_jackpot_machine, true);
    show(vi_jackpot_prize, false);
    show(vi_jackpot_remaining, false);
    QM_LOG_INFO("map: jackpot machine shown");
}

// Prepares a fresh spin: it clears what the last one left, assigns parts to sectors and settles
// which sectors this spin may stop on. Whether the spin wins is therefore decided here, before the
// player presses anything.
void W::resetJackpot() {
    // Steps still waiting from the last spin must go first, or a late toggle or result view would
    // land on the new reel.
    cancelJackpotLater();
    reel_ = Reel{};
    jackpotON = false;
    if (bt_spin) {
        bt_spin->setImageForState(ImageAsset::named("jackpot_spin.png"), ControlStateNormal);
        bt_spin->setUserInteractionEnabled(true);
    }
    for (auto* tile : {&img_jackpot_machine_tile1, &img_jackpot_machine_tile2, &img_jackpot_machine_tile3,
                       &img_jackpot_machine_tile4})
        picture(*tile, "jackpot_tile.png");
    const std::array<std::shared_ptr<ImageView>*, kParts> parts = {
        &img_jackpot_machine_body, &img_jackpot_machine_scope, &img_jackpot_machine_amno, &img_jackpot_machine_grip};
    const auto have = owned();
    // The flag is true for a part still missing. updateJackpotRemaining passes the opposite, so
    // the same part gets the other picture in the two views.
    for (int part = 0; part < kParts; ++part) picture(*parts[part], partPicture(part, !have[part]));

    // jackpotReward_ maps a sector to the part lying there. From here on isUnlocked_ and canGet_
    // are indexed by sector, whereas have is indexed by part; mixing the two up would allow the
    // wrong stops.
    const int target = chooseTarget(have, record().wonJackpot(), draw);
    jackpotReward_ = sectorLayout(target);
    for (int s = 0; s < kParts; ++s) isUnlocked_[s] = have[jackpotReward_[s]];
    // Draws the reel in its starting position. It needs the new sector layout, because
    // checkJackpot places each part's picture by jackpotReward_.
    checkJackpot();
    // The sum of won and lost spins is the number played so far. A winning spin permits the
    // sectors with missing parts, a losing one those with owned parts. With sectors holding parts
    // 2, 0, 1, 3 and only part 0 owned, a win permits the first, third and fourth sectors, and a
    // loss just the second.
    const bool win = winningSpin(record().wonJackpot() + record().lostJackpot(), draw);
    for (int s = 0; s < kParts; ++s) canGet_[s] = win ? !isUnlocked_[s] : isUnlocked_[s];
    currentJackpotReward = jackpotReward_[1];
}

// One button serves both presses: in Ready it starts the reel, in Spinning it asks for a stop. In
// any other state a press does nothing.
void W::clicked_jackpot_spin(View*) {
    if (reel_.status == Ready) {
        reel_.status = Spinning;
        // The state and start time are set before setTimerJackpot, since that runs a frame at once
        // and the reel is advanced from them.
        reel_.started = now();
        setTimerJackpot();
        if (bt_spin) bt_spin->setImageForState(ImageAsset::named("jackpot_stop.png"), ControlStateNormal);
        GameAnalytics::sendEvent("JACKPOT: Comecou a rodar");
    } else if (reel_.status == Spinning) {
        reel_.status = StopPressed;
        if (bt_spin) bt_spin->setUserInteractionEnabled(false);
        // The stop is worked out at the moment of the press from the time spun so far. The reward
        // is then read from the sector at that stop, so the part is already known while the reel
        // is still slowing down.
        checkNextAvailablePositionToStopSince(static_cast<float>(stopSearchStart(phaseAt(now() - reel_.started))));
        currentJackpotReward = jackpotReward_[sectorAt(reel_.stop)];
    }
}

// Stores where the reel will rest and when its stopping begins. The search gets canGet_, which
// resetJackpot filled before the spin, so win or loss is not drawn again here.
void W::checkNextAvailablePositionToStopSince(float start) {
    const Stop s = findStop(start, canGet_, reel_.stop);
    reel_.stop = s.stop;
    reel_.startStopping = s.startStopping;
}

// Runs one frame immediately and then one every 10 ms. A timer already running is cancelled first,
// so two never drive the reel together.
void W::setTimerJackpot() {
    checkJackpot();
    if (timerJackpot) RunLoop::main().cancel(timerJackpot);
    // The callback holds the map weakly: the timer does not keep it alive, and a tick after its
    // destruction does nothing.
    std::weak_ptr<ViewController> weak = weak_from_this();
    timerJackpot = RunLoop::main().every(0.01, [weak] {
        if (auto map = weak.lock()) static_cast<W&>(*map).checkJackpot();
    });
}

// One frame of the reel. It moves the reel on, settles the result when the reel has stopped, and
// then places tiles and parts, so the last frame shows the exact resting position. It is also
// called directly, outside the timer.
void W::checkJackpot() {
    const bool stoppedNow = reel_.advance(now());
    // A live timer means the result is still to be handled. Once the block has zeroed the handle,
    // a later direct call on a stopped reel skips it, so the part and the counters are not
    // credited twice.
    if (reel_.status >= Stopped && (stoppedNow || timerJackpot)) {
        // The result, once: the frame timer goes first.
        reel_.position = reel_.stop;
        if (timerJackpot) RunLoop::main().cancel(timerJackpot);
        timerJackpot = 0;
        const int part = currentJackpotReward;
        // Ownership has to be read before setOwned; afterwards the part would count as owned and
        // every landing would look like a loss.
        const bool had = owned()[part];
        setOwned(part);
        const auto have = owned();
        if (have[0] && have[1] && have[2] && have[3]) record().setUnlocked_rocket(true);
        std::weak_ptr<ViewController> weak = weak_from_this();
        // Cancelled with the map's timers when the map goes.
        auto later = [this, weak](double delay, void (W::*step)()) {
            // The handles are kept so that cancelJackpotLater can drop the steps, for instance
            // when finishJackpotNow skips the wait.
            jackpotLater_.push_back(RunLoop::main().after(delay, [weak, step] {
                if (auto map = weak.lock()) (static_cast<W&>(*map).*step)();
            }));
        };
        if (!had) {
            // Six toggles in total make the winning tile blink: lit at 0, off at 0.7, lit at 1.2,
            // off at 1.9, lit at 2.4 and off at 3.1 seconds. The even count leaves it unlit before
            // the prize view comes at 3.4.
            toggleJackpot();
            for (double t : {0.7, 1.2, 1.9, 2.4, 3.1}) later(t, &W::toggleJackpot);
            SoundManager::playSoundFileFormatInLoop("jackPotSuccess", "wav", false);
            later(3.4, &W::showJackpotPrize);
            // Remembers the same step that was just scheduled, so finishJackpotNow can run it
            // early.
            jackpotPending_ = &W::showJackpotPrize;
            record().setWonJackpot(record().wonJackpot() + 1);
        } else {
            SoundManager::playSoundFileFormatInLoop("jackPotLosing", "wav", false);
            // A landing on an owned part has no blinking and no prize view; it goes directly to
            // the remaining parts after 2.5 seconds.
            later(2.5, &W::showJackpotRemaining);
            jackpotPending_ = &W::showJackpotRemaining;
            record().setLostJackpot(record().lostJackpot() + 1);
        }
        QM_LOG_INFO("map: jackpot landed on %s (%s)", partName(part), had ? "owned" : "won");
        if (!record().save()) QM_LOG_ERROR("map: the record could not be saved after a jackpot spin");
    }
    // The reel.
    if (!img_jackpot_machine_tile1) return;
    // Tile 1 is the model for the reel: the other tiles take its width and height, and only their
    // own x is kept.
    const Rect frame1 = img_jackpot_machine_tile1->frame();
    const float h = frame1.size.height, w = frame1.size.width;
    const auto ys = tileYs(reel_.position, h, Utils::isIPad());
    const std::array<std::shared_ptr<ImageView>*, 4> tiles = {&img_jackpot_machine_tile1, &img_jackpot_machine_tile2,
                                                              &img_jackpot_machine_tile3, &img_jackpot_machine_tile4};
    // The four part pictures share the height of the amno picture and are centred on their tiles.
    // With a tile 100 high and a part 60 high the offset is 20; without that picture the tile
    // height is used and the offset is 0.
    const float partHeight = img_jackpot_machine_amno ? img_jackpot_machine_amno->frame().size.height : h;
    for (int i = 0; i < 4; ++i) {
        auto& tile = *tiles[i];
        if (!tile) continue;
        Rect f = tile->frame();
        f.origin.y = static_cast<float>(ys[i]);
        f.size.width = w;
        f.size.height = h;
        tile->setFrame(f);
        // Sector A sits beside tile 1, B beside tile 2 and so on.
        updatePositionOfRewardWithPosWithSizeYAndDifY(jackpotReward_[i], f.origin.y, partHeight,
                                                      (h - partHeight) / 2);
    }
}

// Changes just the y and height of a part's picture; x and width stay as laid out. An invalid part
// number or an absent view is skipped before the array is used.
void W::updatePositionOfRewardWithPosWithSizeYAndDifY(int part, float y, float height, float offset) {
    const std::array<std::shared_ptr<ImageView>*, kParts> parts = {
        &img_jackpot_machine_body, &img_jackpot_machine_scope, &img_jackpot_machine_amno, &img_jackpot_machine_grip};
    if (part < 0 || part >= kParts || !*parts[part]) return;
    auto& view = *parts[part];
    Rect f = view->frame();
    f.origin.y = y + offset;
    f.size.height = height;
    view->setFrame(f);
}

// Flips the blink, with jackpotON recording whether a tile is lit. Switching off repaints all four
// tiles, so it need not know which one was lit.
void W::toggleJackpot() {
    const std::array<std::shared_ptr<ImageView>*, 4> tiles = {&img_jackpot_machine_tile1, &img_jackpot_machine_tile2,
                                                              &img_jackpot_machine_tile3, &img_jackpot_machine_tile4};
    if (jackpotON) {
        for (auto* tile : tiles) picture(*tile, "jackpot_tile.png");
        jackpotON = false;
    } else {
        // Sector A is tile 1, B tile 2, C tile 3, D tile 4.
        picture(*tiles[sectorAt(reel_.stop)], "jackpot_tile_won.png");
        jackpotON = true;
    }
}

// Skips the wait after a spin by going straight to the result view. Without a pending result it
// shows nothing.
void W::finishJackpotNow() {
    // The pending step is copied first because cancelJackpotLater clears it.
    void (W::*pending)() = jackpotPending_;
    cancelJackpotLater();
    if (!pending) return;
    // The toggles that would have turned the tile off have just been cancelled, so a lit tile is
    // put out here.
    if (jackpotON) toggleJackpot();
    (this->*pending)();
}

// The list is not trimmed as timers fire, so it may still hold handles of steps that have already
// run.
void W::cancelJackpotLater() {
    for (TimerId timer : jackpotLater_) RunLoop::main().cancel(timer);
    jackpotLater_.clear();
    jackpotPending_ = nullptr;
}

// Clearing the pending step marks the result as shown, so a later finishJackpotNow does not open
// it again.
void W::showJackpotPrize() {
    jackpotPending_ = nullptr;
    updateJackpotPrize();
    show(vi_jackpot, true);
    show(vi_jackpot_machine, false);
    show(vi_jackpot_prize, true);
    show(vi_jackpot_remaining, false);
}

// Reached from the timer after a loss, from the collect button after a prize and from the map's
// badge, so it sets every view itself and relies on no earlier state.
void W::showJackpotRemaining() {
    jackpotPending_ = nullptr;
    updateJackpotRemaining();
    show(vi_jackpot, true);
    show(vi_jackpot_machine, false);
    show(vi_jackpot_prize, false);
    show(vi_jackpot_remaining, true);
    QM_LOG_INFO("map: jackpot remaining view shown");
}

void W::updateJackpotPrize() {
    const std::array<std::shared_ptr<ImageView>*, kParts> parts = {
        &img_jackpot_prize_body, &img_jackpot_prize_scope, &img_jackpot_prize_amno, &img_jackpot_prize_grip};
    // All pictures are hidden first, since the one from an earlier prize may still be visible.
    for (auto* view : parts)
        if (*view) (*view)->setHidden(true);
    if (auto& view = *parts[currentJackpotReward]) view->setHidden(false);
    if (lb_jackpot_prize_title) lb_jackpot_prize_title->setText(partName(currentJackpotReward));
}

void W::updateJackpotRemaining() {
    const std::array<std::shared_ptr<ImageView>*, kParts> parts = {&img_jackpot_remaining_body,
                                                                   &img_jackpot_remaining_scope,
                                                                   &img_jackpot_remaining_amno,
                                                                   &img_jackpot_remaining_grip};
    const auto have = owned();
    int remaining = 0;
    for (int part = 0; part < kParts; ++part) {
        // Here the flag is true for an owned part, the reverse of the reel's pictures in
        // resetJackpot.
        picture(*parts[part], partPicture(part, have[part]));
        if (!have[part]) ++remaining;
    }
    if (lb_jackpot_remaining_next) lb_jackpot_remaining_next->setHidden(remaining == 0);
    if (lb_jackpot_remaining_title) lb_jackpot_remaining_title->setText(remainingTitle(remaining));
}

void W::clicked_jackpot_collect(View*) { showJackpotRemaining(); }

// The badge is refreshed after closing because a spin may have added a part or completed the
// rocket, which changes its pictures or removes it.
void W::clicked_jackpot_close(View*) {
    hideJackpot();
    updateJackpotBadge();
}

void W::hideJackpot() {
    for (auto* view : {&vi_jackpot, &vi_jackpot_machine, &vi_jackpot_prize, &vi_jackpot_remaining}) show(*view, false);
}

}  // namespace qm
