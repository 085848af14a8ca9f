/*
 * Draws the kidnapper and hostage as one sprite sheet picked by the result number, with bursts and
 * pools of blood beneath it. The sheet and the blood all take their time from timer(), so they
 * stay in step and start over when the result is stamped. logic() kills the hostage once the
 * shooting has lasted long enough and stamps that moment; the result number itself comes from the
 * caller.
 */
#include "game/engine/CriminalAndHostageDrawer.h"

#include <string>

#include "game/engine/FrameRegistry.h"
#include "game/engine/GameLogic.h"
#include "game/engine/Human.h"
#include "game/engine/ImageManager.h"
#include "game/engine/MirroredSprites.h"

namespace qm {
namespace {

// One sprite sheet of the pair: its texture, its frames (from the sheet's
// atlas, "tc_" + name) and the seconds each frame shows.
struct Sheet {
    void (ImageManager::*bind)();
    const char* name;
    int frames;
    float secondsPerFrame;
};

constexpr Sheet kMenacing{&ImageManager::bind_menacing_hostage, "menacing_hostage", 40, 0.0458333f};
constexpr Sheet kDyingMenacer{&ImageManager::bind_dying_menacer, "dying_menacer", 49, 0.0583333f};
constexpr Sheet kHostageByPlayer{&ImageManager::bind_dying_hostage_by_player, "dying_hostage_by_player", 46,
                                 0.0458333f};
constexpr Sheet kHostageByMenacer{&ImageManager::bind_dying_hostage_by_menacer, "dying_hostage_by_menacer", 49,
                                  0.0458333f};
constexpr Sheet kBothDying{&ImageManager::bind_dying_hostage_and_menacer, "dying_hostage_and_menacer", 46,
                           0.0458333f};
constexpr Sheet kBloodGround{&ImageManager::bind_blood_ground, "blood_ground", 34, 0.0320833f};
constexpr Sheet kSkullCrush{&ImageManager::bind_hurt, "hurt_skull_crush", CriminalAndHostageDrawer::kSkullCrushFrames,
                            0.0458333f};

// The frame count matters only for a sheet without an atlas sequence, which the registry fills
// with grid cells up to that count; a sequence from an atlas keeps its own length.
const FrameSequence& framesOf(const Sheet& sheet) {
    return FrameRegistry::shared().sequence(std::string("tc_") + sheet.name, sheet.frames);
}

TimeTable timesOf(const Sheet& sheet) { return TimeTable(size_t(sheet.frames), sheet.secondsPerFrame); }

// Binds the sheet and plays it once at (x, y); the last frame holds.
void playOnce(const Sheet& sheet, float x, float y, bool flip, double t, float width) {
    (ImageManager::sharedImageManager().*sheet.bind)();
    drawAnimationOnce(framesOf(sheet), sheet.frames, timesOf(sheet), x, y, flip, t, width);
}

}  // namespace

// While the base constructor runs, dPosA and dPosB still resolve to the base's zero offsets, so
// both people first land on the pair's own position.
CriminalAndHostageDrawer::CriminalAndHostageDrawer(Point pos, float size, std::shared_ptr<Human> humanA,
                                                   std::shared_ptr<Human> humanB)
    : DoubleHumanDrawer(pos, size, std::move(humanA), std::move(humanB)) {
    // Again with this pair's offsets (the base placed them with its own).
    fixHumans();
}

void CriminalAndHostageDrawer::logic() {
    // The start time is -1 until someone sets it, so nothing happens before the shooting begins.
    if (!(timeShootingHostageStarted_ > 0)) return;
    // Exactly six seconds is not enough: with a start at 10, the hostage dies on the first call
    // after 16.
    if (GameLogic::getGameTime() - timeShootingHostageStarted_ <= 6) return;
    if (!humanB_ || !humanB_->isAlive()) return;
    humanB_->die();
    // Only the first stamp counts, so if the result had already changed, the animation clock runs
    // on undisturbed.
    resultDidChange();
}

void CriminalAndHostageDrawer::drawForGameResult(int32_t result) {
    // Before the result is stamped this is the whole game time, so a dying sheet drawn without
    // resultDidChange() would show from wherever that time falls, often its last frame.
    const double t = timer();
    switch (result) {
        case 0:
            timeKilledSomeone_ = 0;
            (ImageManager::sharedImageManager().*kMenacing.bind)();
            // Result 0 is the loop of the running mission, which needs no stamp and simply follows
            // the game time.
            drawAnimation(kMenacing.frames, timesOf(kMenacing), framesOf(kMenacing), pos_.x, pos_.y, false, t, size_);
            break;
        case 1:
            scheduleAnimationKidnapperKilled();
            playOnce(kDyingMenacer, pos_.x, pos_.y, false, t, size_);
            break;
        case 8:
            scheduleAnimationForHostageKilled();
            playOnce(kHostageByPlayer, pos_.x, pos_.y, false, t, size_);
            break;
        case 11:
            scheduleAnimationForHostageKilled();
            playOnce(kHostageByMenacer, pos_.x, pos_.y, false, t, size_);
            break;
        case 12:
            scheduleAnimationKidnapperKilled();
            scheduleAnimationForHostageKilled();
            playOnce(kBothDying, pos_.x, pos_.y, false, t, size_);
            break;
        // These share the sheet of result 11 but start the blood later, with the burst 0.45 s in,
        // about ten frames into the sheet.
        case 13:
        case 26:
            scheduleAnimationForHostageKilledByKidnapper();
            playOnce(kHostageByMenacer, pos_.x, pos_.y, false, t, size_);
            break;
        default:
            break;
    }
}

// The pool's y is a quarter of the size lower than the body's: y 0.1 with size 0.8 gives -0.1.
Point CriminalAndHostageDrawer::bloodGroundPoxXPosYSize(float x, float y, float size) {
    return {x, float(double(y) - 0.25 * double(size))};
}

// The time counts from the pool's own start, not from the result. The last frame holds, so the
// pool stays once it has spread.
void CriminalAndHostageDrawer::drawBlood_groundPoxXPosYSizeWithTime(float x, float y, float size, double time) {
    const Point at = bloodGroundPoxXPosYSize(x, y, size);
    playOnce(kBloodGround, at.x, at.y, true, time, size);
}

void CriminalAndHostageDrawer::drawBlood_skullCrushPoxXPosYSizeWithTime(float x, float y, float, double time) {
    const TimeTable times = timesOf(kSkullCrush);
    float length = 0;
    // Three frames of 0.0458333 s add up to about 0.1375 s.
    for (float seconds : times) length += seconds;
    // The burst is not held: once its frames have run it is gone.
    if (!(time < double(length))) return;
    playOnce(kSkullCrush, x, float(double(y) + 0.1), true, time, float(double(size_) * 0.5));
}

void CriminalAndHostageDrawer::drawBloodOnSkullForKidnapperWithTime(double t) {
    drawBlood_skullCrushPoxXPosYSizeWithTime(float(double(pos_.x) + 0.01), float(double(pos_.y) + 0.02), size_, t);
}

void CriminalAndHostageDrawer::drawBloodOnGrouldForKidnapperWithTime(double t) {
    drawBlood_groundPoxXPosYSizeWithTime(pos_.x, pos_.y, float(double(size_) * 0.8), t);
}

void CriminalAndHostageDrawer::drawBloodOnSkullForVictimWithTime(double t) {
    drawBlood_skullCrushPoxXPosYSizeWithTime(pos_.x, pos_.y, size_, t);
}

void CriminalAndHostageDrawer::drawBloodOnGrouldForVictimWithTime(double t) {
    drawBlood_groundPoxXPosYSizeWithTime(float(double(pos_.x) - 0.1), float(double(pos_.y) - 0.07),
                                         float(double(size_) * 0.8), t);
}

// Each effect gets the time since its own start, so it begins at its first frame. At t = 0.5 the
// burst is 0.05 s old and the pool has not begun; at t = 2.0 the burst is over and the pool is
// 0.05 s old.
void CriminalAndHostageDrawer::scheduleAnimationForHostageKilledByKidnapper() {
    const double t = timer();
    if (t > 0.45) drawBloodOnSkullForVictimWithTime(t - 0.45);
    if (t > 1.95) drawBloodOnGrouldForVictimWithTime(t - 1.95);
}

void CriminalAndHostageDrawer::scheduleAnimationForHostageKilled() {
    const double t = timer();
    drawBloodOnSkullForVictimWithTime(t);
    if (t > 1.8) drawBloodOnGrouldForVictimWithTime(t - 1.8);
}

// The burst starts with the result itself and the pool 0.9 s later, half the wait of the hostage's
// pool, so when both die the kidnapper's blood spreads first.
void CriminalAndHostageDrawer::scheduleAnimationKidnapperKilled() {
    const double t = timer();
    drawBloodOnSkullForKidnapperWithTime(t);
    if (t > 0.9) drawBloodOnGrouldForKidnapperWithTime(t - 0.9);
}

}  // namespace qm
