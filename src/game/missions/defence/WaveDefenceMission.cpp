/*
 * Runs a defence mission in which waves of intruders walk toward the fortress line and the player
 * has to shoot them. The constructor reads how many were killed before a continue, and
 * missionDidStart then builds the waves, with the first k slots counted as already down. Each
 * frame logic updates sizes, targets, the kill counter and the breach warning, while the draw
 * methods layer the scene around the intruders. After a defeat goFimDaFaseAfterResult offers a
 * continue; playOnMission stores the kill count in the RecordsManager and starts a new attempt,
 * whose constructor picks it up.
 */
#include "game/missions/defence/WaveDefenceMission.h"

#include <algorithm>
#include <cstdio>

#include "core/Log.h"
#include "core/Random.h"
#include "game/behaviors/Behavior.h"
#include "game/behaviors/Behavior_Death.h"
#include "game/behaviors/Behavior_Shooting_AK47.h"
#include "game/behaviors/Behavior_Walking.h"
#include "game/engine/Aim.h"
#include "game/engine/FrameRegistry.h"
#include "game/engine/GameLogic.h"
#include "game/engine/GameScreen.h"
#include "game/engine/ImageManager.h"
#include "game/engine/LevelManager.h"
#include "game/engine/SpriteQuads.h"
#include "game/records/Chapter.h"
#include "game/records/RecordsManager.h"
#include "game/support/RandomHelper.h"
#include "game/support/SoundManager.h"
#include "platform/Graphics.h"
#include "platform/Platform.h"
#include "ui/AlertView.h"

namespace qm {
namespace {

// This size only serves to create the intruder and its behaviours; logic replaces it each frame
// with one that depends on y.
constexpr float kIntruderSize = 0.16f;
constexpr float kFirstWalkSpeed = 0.1f;
// Marks a path point as absent. newIntruder tests x > -100, so real points must stay above that.
constexpr float kNone = -200.0f;
constexpr int32_t kSouth = 6;
constexpr int kPuffFrames = 27, kPuffFrames2 = 25;

RecordsManager& theRecord() { return RecordsManager::sharedRecordsManager(); }
double now() { return GameLogic::getGameTime(); }
GameScreen& hud() { return GameLogic::gameScreen(); }

// The mission being played, as the carry-over's key knows it; 0 without a chapter.
int32_t currentMissionKey() {
    // The constructor and playOnMission must form the key the same way, or a continue would be
    // taken for another mission's and its kills dropped.
    LevelManager& levels = LevelManager::sharedLevelManager();
    auto chapter = levels.curChapter();
    return chapter ? WaveDefenceMission::missionKey(chapter->number(), levels.level()) : 0;
}

// The path points of a side's four members: first point (before the delay), turn, third, fourth.
struct PathRow {
    // A member starts at first, moved sideways by the delay, walks to turn and then to third. Only
    // the RightTop rows have a real fourth point; the others hold kNo and go straight from third
    // to the fortress line.
    Point first, turn, third, fourth;
};
using SidePaths = std::array<PathRow, 4>;
constexpr Point kNo{kNone, 0};

// The tables are built once and returned by reference, so the reference stays valid for the whole
// run. LeftTop is also the answer for any value outside the enum.
const SidePaths& pathsOf(WaveSide side) {
    static const SidePaths rightMiddle = {{{{0.55f, 0.90f}, {0.55f, 0.90f}, {0.40f, 0.75f}, kNo},
                                           {{0.52f, 0.95f}, {0.50f, 0.95f}, {0.35f, 0.80f}, kNo},
                                           {{0.46f, 0.90f}, {0.45f, 0.90f}, {0.30f, 0.75f}, kNo},
                                           {{0.41f, 0.95f}, {0.40f, 0.95f}, {0.25f, 0.80f}, kNo}}};
    static const SidePaths leftMiddle = {{{{-0.10f, 0.90f}, {-0.10f, 0.90f}, {0.05f, 0.65f}, kNo},
                                          {{-0.03f, 0.95f}, {-0.05f, 0.95f}, {0.10f, 0.70f}, kNo},
                                          {{0.01f, 0.90f}, {0.00f, 0.90f}, {0.15f, 0.65f}, kNo},
                                          {{0.06f, 0.95f}, {0.05f, 0.95f}, {0.20f, 0.70f}, kNo}}};
    static const SidePaths rightBottom = {{{{0.95f, -0.01f}, {0.70f, -0.01f}, {0.35f, -0.50f}, kNo},
                                           {{0.87f, 0.04f}, {0.65f, 0.04f}, {0.30f, -0.45f}, kNo},
                                           {{0.83f, -0.01f}, {0.60f, -0.01f}, {0.25f, -0.50f}, kNo},
                                           {{0.78f, 0.04f}, {0.55f, 0.04f}, {0.20f, -0.45f}, kNo}}};
    static const SidePaths leftBottom = {{{{-0.55f, 0.10f}, {-0.30f, 0.10f}, {0.00f, -0.45f}, kNo},
                                          {{-0.47f, 0.15f}, {-0.25f, 0.15f}, {0.05f, -0.40f}, kNo},
                                          {{-0.43f, 0.10f}, {-0.20f, 0.10f}, {0.10f, -0.45f}, kNo},
                                          {{-0.38f, 0.15f}, {-0.15f, 0.15f}, {0.15f, -0.40f}, kNo}}};
    static const SidePaths rightTop = {{{{0.25f, 1.50f}, {0.25f, 1.50f}, {0.00f, 1.00f}, {0.30f, 0.70f}},
                                        {{0.18f, 1.55f}, {0.20f, 1.55f}, {-0.05f, 1.05f}, {0.25f, 0.75f}},
                                        {{0.14f, 1.50f}, {0.15f, 1.50f}, {-0.10f, 1.00f}, {0.20f, 0.70f}},
                                        {{0.09f, 1.55f}, {0.10f, 1.55f}, {-0.15f, 1.05f}, {0.15f, 0.75f}}}};
    static const SidePaths leftTop = {{{{-0.15f, 1.50f}, {-0.15f, 1.50f}, {0.15f, 0.95f}, kNo},
                                       {{-0.08f, 1.55f}, {-0.10f, 1.55f}, {0.20f, 1.00f}, kNo},
                                       {{-0.04f, 1.50f}, {-0.05f, 1.50f}, {0.25f, 0.95f}, kNo},
                                       {{0.01f, 1.55f}, {0.00f, 1.55f}, {0.30f, 1.00f}, kNo}}};
    switch (side) {
        case WaveSide::RightMiddle: return rightMiddle;
        case WaveSide::LeftMiddle: return leftMiddle;
        case WaveSide::RightBottom: return rightBottom;
        case WaveSide::LeftBottom: return leftBottom;
        case WaveSide::RightTop: return rightTop;
        case WaveSide::LeftTop: break;
    }
    return leftTop;
}

bool fromTheRight(WaveSide side) {
    return side == WaveSide::RightMiddle || side == WaveSide::RightBottom || side == WaveSide::RightTop;
}

void setColor(Color color) {
    if (Graphics* g = Platform::shared().graphics.get()) g->setColor(color);
}

}  // namespace

// ---- the store hook -------------------------------------------------------

DefenceStore& DefenceStore::shared() {
    // One store object lives for the whole run. A callback that was never set stays empty, which
    // is why both are tested before they are called.
    static DefenceStore store;
    return store;
}

// Replaces the whole store, so callbacks left out of the new one are gone, not kept.
void DefenceStore::set(DefenceStore store) { shared() = std::move(store); }

// ---- start-up ---------------------------------------------------------------

WaveDefenceMission::WaveDefenceMission(DefenceSchedule schedule)
    : schedule_(std::move(schedule)), form_(schedule_.info) {
    const int32_t n = schedule_.n;
    wind_ = 0;
    distance_ = 0;
    jaOfereceuSave_ = false;

    // The carry-over: kept only for the mission that left it, within the table.
    RecordsManager& record = theRecord();
    int32_t k = record.intrudersKilled();
    // A count that covers all n slots would leave nobody to fight, so it is erased and the mission
    // starts from the beginning.
    if (k >= n) {
        record.setIntrudersKilled(0);
        k = 0;
    }
    const int32_t owner = record.intrudersKilledMission();
    // A count whose owner is 0 is accepted by whichever mission reads it. One owned by another
    // mission is ignored here but left in the record.
    if (k > 0 && owner != 0 && owner != currentMissionKey()) k = 0;  // another mission's continue
    // Keeps k between 0 and n - 1, so at least one intruder remains; the inner max keeps the range
    // valid when n is 0.
    k = std::clamp(k, 0, std::max(0, n - 1));
    killedLastTime_ = k;
    // Earlier kills count as one shot each toward the limit: with 12 kills carried over and a
    // limit of 50, 38 shots are left.
    nShots_ = k;
    lateShift_ = schedule_.lateShift ? schedule_.lateShift(k) : 0;

    hud().hideCommentWarning();
    isWarning_ = false;
    warningSouth_ = warningSouthEast_ = warningSouthWest_ = false;
    shotCounter_ = 0;
    // A negative time marks an empty place in the ring, which drawBackGround skips.
    timeOfShot_.fill(-1.0);

    intruder_.assign(size_t(std::max(0, n)), nullptr);
    jaAumentouTarget_.assign(size_t(std::max(0, n)), 0);
    nAlive_ = n - k;
}

// The waves are built when play begins: the achievement lists and the unlock rules make scripts only to
// read them, and those must not take draws from the seeded random sequence.
void WaveDefenceMission::buildWaves() {
    // Makes a second call harmless: building again would restart the random stream and add the
    // intruders twice.
    if (wavesBuilt_) return;
    wavesBuilt_ = true;
    // The waves draw from a stream of this mission's own, restarted from the run's seed: what the
    // chapter's other missions drew while they were made never moves an Army mission's intruders.
    uint64_t salt = 0xcbf29ce484222325ull;  // FNV-1a of the class name: the same on every build
    for (unsigned char c : className()) salt = (salt ^ c) * 0x100000001b3ull;
    Random::restartShared(salt);
    const int32_t n = schedule_.n;
    const int32_t k = killedLastTime_;
    if (k > 0)
        QM_LOG_INFO("defence: %s continues with %d of %d intruders down; its late waves start %d steps later",
                    className().c_str(), k, n, lateShift_);
    // Waves below slot k are built as well, although only slots from k on join the fight below.
    // This way the later slots find the random stream at the same place whatever k is.
    for (const DefenceWave& wave : schedule_.waves)
        newWave(wave.side, wave.first, waveDelay(wave), wave.velocity, wave.number);

    for (int32_t i = k; i < n; ++i) {
        const auto& who = intruder_[size_t(i)];
        if (!who) {
            QM_LOG_ERROR("defence: %s has no intruder in slot %d", className().c_str(), i);
            continue;
        }
        addCriminal(who);
        who->growTarget(0.8f);
        jaAumentouTarget_[size_t(i)] = 0;
    }
    nAlive_ = int32_t(charactersList_.size());
}

// Clears the flag that a pending purchase callback checks and detaches the alert, since both hold
// a plain pointer to this mission.
WaveDefenceMission::~WaveDefenceMission() {
    *alive_ = false;
    if (alert_) alert_->setDelegate(nullptr);
}

void WaveDefenceMission::missionDidStart() {
    buildWaves();
    form_.sendFirstPlayEvent(*this);
    RecordsManager& record = theRecord();
    // The record is saved only when the flag was still set, so later starts of the mission write
    // nothing.
    if (schedule_.newFlag && schedule_.clearNewFlag && schedule_.newFlag(record)) {
        schedule_.clearNewFlag(record);
        record.save();
    }
}

// Returns a distance, not a time: how far out along x the wave begins. Outside the first form
// everyone walks the first leg at the same speed, so whole steps are enough: with k = 20 a wave at
// step 22 gets 0.2 * (22 - 20) = 0.4 and one at step 30 gets 2.0.
float WaveDefenceMission::waveDelay(const DefenceWave& wave) const {
    const int32_t k = killedLastTime_;
    if (!schedule_.firstForm) return float(0.2 * double(wave.step + (wave.late ? lateShift_ : 0) - k));
    // The velocity of the wave that holds slot k.
    const double x = k <= 9 ? 0.07 : k <= 18 ? 0.09 : k <= 26 ? 0.11 : 0.13;
    // In the first form the first leg is walked at the wave's own speed, so the distance taken off
    // is scaled by it to keep the time between waves. With k = 10, x is 0.09: step 12 at 0.09
    // gives 0.4, and step 22 at 0.11 gives 0.2 * (22 - 12.22) = 1.96.
    return float(0.2 * (double(wave.step) - double(k) * double(wave.velocity) / x));
}

float WaveDefenceMission::zoom0() { return GameLogic::getGameMode() == 1 ? 1.5f : 1.0f; }

// ---- the waves ----------------------------------------------------------------

void WaveDefenceMission::newWave(WaveSide side, int32_t first, float delay, float velocity, int32_t number) {
    // Moves each member's start outward by the delay: with 0.4, the second RightMiddle member
    // starts at 0.52 + 0.4 = 0.92 and the second LeftMiddle one at -0.03 - 0.4 = -0.43. The y
    // stays as in the table. A side has four rows, so a number above 4 adds nobody, and the first
    // member is made whatever the number is.
    const SidePaths& paths = pathsOf(side);
    const double sign = fromTheRight(side) ? 1.0 : -1.0;
    for (int32_t j = 0; j < 4; ++j) {
        if (j > 0 && number <= j) break;
        const PathRow& row = paths[size_t(j)];
        const Point p1{float(double(row.first.x) + sign * double(delay)), row.first.y};
        const Point p4 = schedule_.firstForm ? kNo : row.fourth;
        newIntruder(first + j, p1, row.turn, row.third, p4, velocity);
    }
}

// Slows the intruders by 4% for each loss on this level, down to 0.8: three losses give 0.88, five
// or more give 0.8. Without a chapter the factor is 1.
float WaveDefenceMission::lossesFactor() const {
    auto chapter = LevelManager::sharedLevelManager().curChapter();
    const int32_t losses = chapter ? chapter->getLossesForLevel(LevelManager::sharedLevelManager().level()) : 0;
    return std::max(float(1.0 - 0.04 * losses), 0.8f);
}

float WaveDefenceMission::carryOverRamp() const {
    if (schedule_.rampDivisor > 0) {
        // Integer division drops the fraction and the result can be negative: offset 45 and
        // divisor 7 with k = 0 give -6 and a factor of 0.82, which the outer max lifts back to
        // 1.0.
        const int32_t q = (killedLastTime_ - schedule_.rampOffset) / schedule_.rampDivisor;  // toward zero
        return std::max(std::min(float(1.0 + 0.03 * double(q)), 1.15f), 1.0f);
    }
    // The other schedules gain 3% for every ten kills carried over: 25 give 1.06, and 50 or more
    // stay at 1.15.
    return std::min(float(1.0 + 0.03 * double(killedLastTime_ / 10)), 1.15f);
}

// Chains the behaviours of one intruder: the first leg, one or two more legs, the walk to a random
// x on the fortress line, then shooting. Example: velocity 0.105 with two losses and 25 kills
// carried over walks at 0.92 * 0.105 * 1.06, about 0.102. The draws for e and for the style come
// from the seeded stream, so changing their order or number changes all later intruders.
void WaveDefenceMission::newIntruder(int32_t slot, Point p1, Point p2, Point p3, Point p4, float v) {
    if (slot < 0 || slot >= schedule_.n) {
        QM_LOG_ERROR("defence: %s refuses a wave member in slot %d of %d", className().c_str(), slot, schedule_.n);
        return;
    }
    const float L = lossesFactor();
    const float R = carryOverRamp();
    const float e = RandomHelper::randomFloatBetweenAnd(-0.2f, 0.0f);
    const float s = L * v * R;
    // Outside the first form the first leg ignores losses and the ramp, so the spacing at the turn
    // depends on the delay alone.
    auto who = Human::walkingFromToSpeedDirSize(p1, p2, schedule_.firstForm ? s : kFirstWalkSpeed, kSouth,
                                                kIntruderSize);
    intruder_[size_t(slot)] = who;
    who->appendBehavior(Behavior_Walking::atDirSizeSpeedOriginDestination(kSouth, kIntruderSize, s, p2, p3));
    Point last = p3;
    if (p4.x > -100) {
        who->appendBehavior(Behavior_Walking::atDirSizeSpeedOriginDestination(kSouth, kIntruderSize, s, p3, p4));
        last = p4;
    }
    who->appendBehavior(
        Behavior_Walking::atDirSizeSpeedOriginDestination(kSouth, kIntruderSize, s, last, {e, kFortressLine}));
    who->appendBehavior(Behavior_Shooting_AK47::atDirSizeVictimNShotsToKill(kSouth, kIntruderSize, nullptr, 1));
    if (auto death = std::dynamic_pointer_cast<Behavior_Death>(who->deathBehavior()))
        death->setMode(Behavior_Death::kModeFallback);
    const bool night = schedule_.night;
    who->setStyle(night ? 35 : 33);
    // One draw in five gives the second style of the same time of day.
    if (Random::shared().next() % 5 == 0) who->setStyle(night ? 34 : 32);
}

// ---- each frame ---------------------------------------------------------------

void WaveDefenceMission::logic(double) {
    const int32_t n = schedule_.n;
    for (int32_t i = killedLastTime_; i < n; ++i) {
        const auto& who = intruder_[size_t(i)];
        if (!who) continue;
        const float y = who->pos().y;
        // Makes an intruder grow as it comes nearer: y = 1.5 gives 0.05 and y = -1 gives 0.1.
        who->setSize(float((0.25 - 0.05 * (double(y) + 1.0)) * 0.4));
        // The stage makes each enlargement of the target happen once per intruder. The tests
        // follow each other without else, so one that starts low, such as on the LeftBottom path
        // at y = 0.10, passes all three in its first frame.
        int32_t& stage = jaAumentouTarget_[size_t(i)];
        if (y < 1.4f && stage == 0) {
            who->growTarget(1.3f);
            stage = 1;
        }
        if (y < 0.8f && stage == 1) {
            who->growTarget(1.3f);
            stage = 2;
        }
        if (y < 0.2f && stage == 2) {
            who->growTarget(1.3f);
            stage = 3;
        }
    }

    nAlive_ = int32_t(std::count_if(charactersList_.begin(), charactersList_.end(),
                                    [](const auto& c) { return c && c->isAlive(); }));
    char text[48];
    // n - nAlive_ includes the kills carried over: a continue with 12 of 40 down opens with 12/40.
    std::snprintf(text, sizeof text, "killed: %i/%i", n - nAlive_, n);
    hud().setHidden(HudOutlet::lb_streak, false);
    hud().setText(HudOutlet::lb_streak, text);

    RecordsManager& record = theRecord();
    // After this time the continue counts as used and leaves the record. The comparison with
    // killedLastTime_ stops matching once the count is 0, so the save is not repeated each frame.
    if (killedLastTime_ > 0 && now() > kCarryOverSpentAfter && record.intrudersKilled() == killedLastTime_) {
        record.setIntrudersKilled(0);
        record.setIntrudersKilledMission(0);
        record.save();
    }
    warningSouth_ = checkWarningSouth();
}

// True while a living intruder is below the breach line and the mission has no result. isWarning_
// keeps the sound to one start per alarm, and it is reset only when nobody is left there, so the
// next breach sounds again.
bool WaveDefenceMission::checkWarningSouth() {
    for (const auto& c : charactersList_) {
        if (!c || c->pos().y >= kBreachLine || !c->isAlive() || myResult != 0) continue;
        if (!isWarning_) {
            SoundManager::playSoundFileFormatInLoop("warning", "wav", false);
            isWarning_ = true;
        }
        return true;
    }
    isWarning_ = false;
    return false;
}

void WaveDefenceMission::willShootAt(Point p) {
    ++nShots_;
    // The ring reuses its oldest place, so a new shot can replace the mark of one fired kRing
    // shots earlier.
    const int j = shotCounter_ % kRing;
    timeOfShot_[size_t(j)] = now();
    posOfShot_[size_t(j)] = p;
    ++shotCounter_;
}

Text WaveDefenceMission::tutorCommentWarning() {
    if (warningSouth_ && myResult == 0) return std::string("WARNING: Breach Imminent!!");
    return std::nullopt;
}

void WaveDefenceMission::checkAchievement() {
    if (myResult == 1 && nShots_ <= schedule_.shotLimit) provideAchievementReward();
    StoryMissionForm::dismissAchievementViewAfter(timeOfAchievement_);
}

// ---- drawing ------------------------------------------------------------------

std::vector<std::string> WaveDefenceMission::texturesArray() const {
    using IM = ImageManager;
    // The two lists name the same pictures in their night and day versions; only the night one
    // adds the lights layer, which drawMasks binds at night alone.
    if (schedule_.night)
        return StoryMissionForm::textures(
            {&IM::mountains_sky_green, &IM::mountains_bg_green, &IM::mountains_layer1_green,
             &IM::mountains_layer2_green, &IM::mountains_layer3_green, &IM::mountains_layer4_green,
             &IM::mountains_muro_green, &IM::mountains_lights_green, StoryMissionForm::kAimTexture,
             &IM::aim_massive_target, &IM::aim_massive_target_hor, &IM::aim_massive_warning, &IM::blood_ground,
             &IM::rocket_explosion, &IM::hurt, &IM::fx_sand_shots_green, &IM::windowFrameMassive_green,
             &IM::dying_fallback_ak47_south_green, &IM::dying_fallback_ak47_southB_green,
             &IM::walking_ak47_south_green, &IM::walking_ak47_southB_green, &IM::shooting_ak47_south_green});
    return StoryMissionForm::textures(
        {&IM::mountains_sky, &IM::mountains_bg, &IM::mountains_layer1, &IM::mountains_layer2, &IM::mountains_layer3,
         &IM::mountains_layer4, &IM::mountains_muro, StoryMissionForm::kAimTexture, &IM::aim_massive_target,
         &IM::aim_massive_target_hor, &IM::aim_massive_warning, &IM::blood_ground, &IM::rocket_explosion, &IM::hurt,
         &IM::fx_sand_shots, &IM::windowFrameMassive, &IM::dying_fallback_ak47_south, &IM::dying_fallback_ak47_southB,
         &IM::walking_ak47_south, &IM::walking_ak47_southB, &IM::shooting_ak47_south});
}

void WaveDefenceMission::drawBackGround() {
    using IM = ImageManager;
    const bool night = schedule_.night;
    const float size = bg_size() * 1.42f;
    StoryMissionForm::drawSceneQuad(night ? &IM::bind_mountains_bg_green : &IM::bind_mountains_bg, bg_origin(), size);
    FrameRegistry& registry = FrameRegistry::shared();
    // One sequence holds two puffs: frames 0 to 26 for even places of the ring and 27 to 51 for
    // odd ones, so successive shots look different.
    const FrameSequence& frames = registry.sequence("tc_fx_sand_shots", kPuffFrames + kPuffFrames2);
    const TimeTable& times = registry.timeTable("tpf_fx_sand_shots", kPuffFrames + kPuffFrames2);
    bool bound = false;
    for (int j = 0; j < kRing; ++j) {
        const double age = now() - timeOfShot_[size_t(j)];
        if (timeOfShot_[size_t(j)] < 0 || !(age < 1.0)) continue;
        // The texture is bound at the first puff that is still running, so a frame without recent
        // shots does not bind it.
        if (!bound) {
            IM& images = IM::sharedImageManager();
            night ? images.bind_fx_sand_shots_green() : images.bind_fx_sand_shots();
            bound = true;
        }
        const bool even = j % 2 == 0;
        const size_t from = even ? 0 : size_t(kPuffFrames);
        const int count = even ? kPuffFrames : kPuffFrames2;
        if (frames.size() < from + size_t(count) || times.size() < from + size_t(count)) continue;
        drawAnimationOnce(std::span(frames).subspan(from, size_t(count)), std::span(times).subspan(from, size_t(count)),
                          count, age, posOfShot_[size_t(j)].x, posOfShot_[size_t(j)].y, 0.07f);
    }
}

std::pair<int32_t, int32_t> WaveDefenceMission::drawWindowSlots() const {
    const int32_t n = schedule_.n;
    const int32_t k = killedLastTime_;
    int32_t m = k;
    // Counting down leaves m at the lowest living slot, or at k when nobody is alive. The window
    // begins kWindowBehind slots before it, but never below k, and its end is cut off at n.
    for (int32_t i = n - 1; i >= k; --i) {
        const auto& who = intruder_[size_t(i)];
        if (who && who->isAlive()) m = i;
    }
    const int32_t first = std::max(std::min(m - kWindowBehind, n - kWindow), k);
    return {first, std::min(first + kWindow, n)};
}

std::vector<std::shared_ptr<Human>> WaveDefenceMission::drawnIntruders() const {
    std::vector<std::shared_ptr<Human>> drawn;
    if (drawList_.empty()) return drawn;
    const auto [first, end] = drawWindowSlots();
    // Every living intruder is drawn wherever it is: one walking unseen could still take the fortress.
    for (int32_t i = killedLastTime_; i < schedule_.n; ++i) {
        const auto& who = intruder_[size_t(i)];
        if (who && (who->isAlive() || (i >= first && i < end))) drawn.push_back(who);
    }
    return drawn;
}

// The order makes the layers: the masks come after the intruders and cover them, then the window
// frame and the aim. The colour must return to white before drawMasks, or the scene would be drawn
// black as well.
void WaveDefenceMission::draw() {
    if (!schedule_.night) {
        Level::draw();
        return;
    }
    // At night the intruders and their bodies are black shapes against the scene.
    drawBackGround();
    setColor({0, 0, 0, 1});
    if (schedule_.drawWindow) {
        for (const auto& who : drawnIntruders()) who->draw();
    } else {
        drawDrawList();
    }
    setColor({1, 1, 1, 1});
    drawMasks();
    drawWindowFrame();
    if (auto aim = GameLogic::getAim()) aim->drawAtLevel();
    drawPlayerDeath();
    drawWindDistanceHelper();
}

void WaveDefenceMission::drawMasks() {
    using IM = ImageManager;
    const bool night = schedule_.night;
    const float size = bg_size() * 1.42f;
    const Point o = bg_origin();
    StoryMissionForm::drawSceneQuad(night ? &IM::bind_mountains_layer1_green : &IM::bind_mountains_layer1, o, size);
    StoryMissionForm::drawSceneQuad(night ? &IM::bind_mountains_layer2_green : &IM::bind_mountains_layer2, o, size);
    StoryMissionForm::drawSceneQuad(night ? &IM::bind_mountains_layer3_green : &IM::bind_mountains_layer3, o, size);
    StoryMissionForm::drawSceneQuad(night ? &IM::bind_mountains_layer4_green : &IM::bind_mountains_layer4, o, size);
    if (night) StoryMissionForm::drawSceneQuad(&IM::bind_mountains_lights_green, o, size);
    // This layer is placed 0.4 higher than the others, which share the background's origin and
    // size.
    StoryMissionForm::drawSceneQuad(night ? &IM::bind_mountains_muro_green : &IM::bind_mountains_muro,
                                    {o.x, o.y + 0.4f}, size);
    StoryMissionForm::drawSceneQuad(night ? &IM::bind_mountains_sky_green : &IM::bind_mountains_sky, o, size);
}

void WaveDefenceMission::drawWindowFrame() {
    ImageManager& images = ImageManager::sharedImageManager();
    schedule_.night ? images.bind_windowFrameMassive_green() : images.bind_windowFrameMassive();
    drawRectangle2(0, 0, bg_size() * 1.42f, bg_size() * 1.45f);
    // The four marks around the scope exist only while zoomed in. Their centres lie 0.05 outside
    // the range, half their length of 0.1, so they begin at its edge.
    if (!GameLogic::getZoomedIn()) return;
    const float r = GameLogic::getRange();
    const Point c = GameLogic::getPosicaoCamera();
    images.bind_aim_massive_target();
    drawRectangle2(c.x, c.y + r + 0.05f, 0.025f, 0.1f);
    drawRectangle2(c.x, c.y - r - 0.05f, 0.025f, 0.1f);
    images.bind_aim_massive_target_hor();
    drawRectangle2(c.x + r + 0.05f, c.y, 0.1f, 0.025f);
    drawRectangle2(c.x - r - 0.05f, c.y, 0.1f, 0.025f);
}

// ---- the end and the continue -------------------------------------------------

void WaveDefenceMission::goFimDaFaseAfterResult() {
    if (myResult == 0) return;
    // A mission that reached a result leaves no carry-over behind: written once, not every frame.
    RecordsManager& record = theRecord();
    if (record.intrudersKilled() != 0 || record.intrudersKilledMission() != 0) {
        record.setIntrudersKilled(0);
        record.setIntrudersKilledMission(0);
        record.save();
    }
    if (myResult == 1) {
        if (now() - timeOfResult_ > DT()) GameLogic::fimDaFase(1);
        return;
    }
    if (jaOfereceuSave_ || !(now() - timeOfResult_ > DT() * 0.5)) return;
    jaOfereceuSave_ = true;
    hud().setHidden(HudOutlet::lb_streak, true);
    char message[96];
    std::snprintf(message, sizeof message, "There are still %d/%d intruders remaining to clear this stage.", nAlive_,
                  schedule_.n);
    alert_ = AlertView::create("Almost there!", message, this, "Play On", {"End Mission"});
    alert_->show();
}

void WaveDefenceMission::alertViewClickedButtonAtIndex(AlertView&, int index) { clickedButtonAtIndex(index); }

// Button 1 ends the mission with its result and button 0 continues; other indexes do nothing.
// While playOnUsed is 0 the continue goes ahead without the store, later ones have to be bought.
// The loading view opened here is closed by playOnMission or by the failure handler, so a new way
// out must close it too.
void WaveDefenceMission::clickedButtonAtIndex(int index) {
    if (index == 1) {
        GameLogic::fimDaFase(myResult);
        return;
    }
    if (index != 0) return;
    hud().goLoadingViewAnimated(false);
    if (theRecord().playOnUsed() < 1) {
        playOnMission();
        return;
    }
    DefenceStore& store = DefenceStore::shared();
    if (!store.buyContinue) {
        QM_LOG_WARN("defence: no store to buy a continue from; the mission ends as a loss");
        handleOnShopTransactionFailed();
        return;
    }
    purchasing_ = true;
    // The answer may come after the mission is gone, and the callback holds a plain this. The weak
    // pointer shows whether it still exists, and must be checked before any member is touched.
    std::weak_ptr<bool> alive = alive_;
    store.buyContinue([this, alive](bool bought) {
        auto still = alive.lock();
        if (!still || !*still) return;  // the mission has gone meanwhile
        if (bought)
            handleOnShopTransactionCompleted();
        else
            handleOnShopTransactionFailed();
    });
}

void WaveDefenceMission::handleOnShopTransactionCompleted() {
    purchasing_ = false;
    playOnMission();
}

void WaveDefenceMission::handleOnShopTransactionFailed() {
    purchasing_ = false;
    hud().dismissLoadingView(false);
    GameLogic::fimDaFase(myResult);
}

// The record has to be written before the LevelManager starts the new attempt, because the new
// mission's constructor reads the count and its owner from there. With 3 of 40 still alive it
// stores 37, and the next attempt begins at slot 37.
void WaveDefenceMission::playOnMission() {
    hud().dismissLoadingView(false);
    RecordsManager& record = theRecord();
    record.setIntrudersKilled(schedule_.n - nAlive_);
    record.setIntrudersKilledMission(currentMissionKey());
    record.setPlayOnUsed(record.playOnUsed() + 1);
    record.save();
    // This script is replaced by the new attempt's: keep it alive until the call returns.
    auto self = LevelManager::sharedLevelManager().curLevel();
    LevelManager::sharedLevelManager().playOnMission();
    if (DefenceStore::shared().scheduleFutureOffer) DefenceStore::shared().scheduleFutureOffer();
}

}  // namespace qm
